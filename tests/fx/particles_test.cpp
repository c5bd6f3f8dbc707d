/*
 * Tests the life of particles: spawning into a list, the per-frame update that moves, scales and
 * fades them, drawing, and removal once a fade or path has ended. Spawners use the list they are
 * given or fall back to the global particles list, while sparks, shards and banners go to the
 * lists of mainGame when it exists. Updates depend on the clock for delays and holds and on
 * frameDelta for step sizes, so tests set both by hand. The switch particlesOn, the image table
 * and mainGame are shared globals, which the fixture sets up and restores.
 */
#include "fx/particles.h"

#include "core/frame_timer.h"
#include "gui/gui_object.h"
#include "match3/main_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int FRAME_MS = 16;

class ParticlesTest : public ::testing::Test {
protected:
    // A list of the test's own, so that what a spawner puts in the global list can be told apart
    // from what it puts in the list it was given.
    ParticleList list = std::make_shared<TParticleList>();
    // Taken when the fixture is built, before SetUp changes any slot; TearDown copies it back so
    // later tests see the table as it was.
    std::array<plat::Image, 50> savedImages = particleImages;

    void SetUp() override
    {
        plat::headless::setClock(100000);
        // A fixed seed makes the random speeds, sizes and image numbers the same in each run.
        plat::seedRnd(7);
        frameDelta = 1;
        particlesOn = 1;
        particles->clear();
        auxParticles->clear();
        // Without a level screen, sparks and shards land in the global list. Tests that need the
        // screen's lists create mainGame themselves.
        mainGame.reset();
        for (int slot : {2, 3, 19, 21})
            particleImages[slot] = plat::createImage(8, 8);
        particleImages[5] = nullptr; // a file that failed to load
        plat::headless::clearDrawLog();
    }
    void TearDown() override
    {
        particleImages = savedImages;
        particlesOn = 1;
        frameDelta = 1;
        particles->clear();
        mainGame.reset();
    }

    // One frame of the clock, then the list's update.
    void frame(const ParticleList& l)
    {
        plat::headless::advanceClock(FRAME_MS);
        updateParticles(l);
    }

    static bool contains(const ParticleList& l, const std::shared_ptr<TParticle>& p)
    {
        return std::find(l->begin(), l->end(), p) != l->end();
    }
};

TEST_F(ParticlesTest, PointsPopupFadesInHoldsFadesOutAndLeaves)
{
    auto p = spawnPointsPopup(11, 50, 60, list, 0);
    ASSERT_TRUE(contains(list, p));
    EXPECT_EQ(p->startTime, 100000);
    EXPECT_FLOAT_EQ(p->a, 0);
    EXPECT_FLOAT_EQ(p->ay, -0.2f);

    int frames = 0;
    // Alpha is not seen at 1 from outside, because the frame that reaches it also steps down to
    // 0.93. The loop therefore ends on da, the fade target, which turns from 1 to 0 in that frame.
    while (p->a < 1 && p->da == 1 && frames < 100) {
        frame(list);
        ++frames;
    }
    EXPECT_EQ(frames, 15); // 0.07 a frame reaches 1 in the fifteenth
    // The frame that starts the hold already takes one step down.
    EXPECT_FLOAT_EQ(p->da, 0);
    EXPECT_NEAR(p->a, 1 - 0.07f, 1e-5);
    const float held = p->a;
    const int holdEnds = p->opoznienie;
    EXPECT_EQ(holdEnds, plat::millisecs() + 300);
    // Runs only frames whose time is still within the hold: 18 frames make 288 ms, and a 19th
    // would stand at 304, past the 300.
    while (plat::millisecs() + FRAME_MS <= holdEnds) {
        frame(list);
        EXPECT_FLOAT_EQ(p->a, held);
    }
    int fading = 0;
    while (contains(list, p) && fading < 100) {
        frame(list);
        ++fading;
    }
    EXPECT_FLOAT_EQ(p->a, 0);
    // 13 steps take 0.93 down to 0.02, and the 14th would go below zero, so alpha is held at 0.
    EXPECT_EQ(fading, 14); // 0.93 in steps of 0.07, removed with the step that reaches 0
    // The sum counts 48 frames, which puts y at 50.4. The tolerance of 0.5 leaves room for two
    // frames more or less.
    EXPECT_NEAR(p->y, 60 - 0.2f * (15 + 300 / FRAME_MS + 1 + 14), 0.5f);
}

TEST_F(ParticlesTest, SpawnerPresets)
{
    // Must exist before the table is built, since the rows read mainGame's list pointers while
    // they are being filled.
    mainGame = std::make_shared<TMainGame>();
    using Spawn = std::function<std::shared_ptr<TParticle>()>;
    // Both ends are allowed. Equal ends, as in {0.5f, 0.5f}, demand exactly that value.
    struct Range {
        float lo, hi;
    };
    // One row holds the starting values a spawner must give. An n of -1 means the image number is
    // not checked, and a delay of 0 means the particle may start at once.
    struct Case {
        const char* name;
        Spawn spawn;
        ParticleList in;
        int n;
        Range s;
        float ds, sSpeed;
        Range a;
        float da, aSpeed;
        int fade, hold;
        float rSpeed;
        int blend, delay;
        Range ax, ay;
    };
    const auto tint = createRGB(1, 2, 3);
    // The lambdas refer to list and tint by reference, so both must outlive the table. The list
    // column copies the shared pointer and so names the same list the spawner fills.
    const Case cases[] = {
        {"star burst", [&] { return spawnStarBurst(0, 0, list); }, list, 2, {0.5f, 0.5f}, 1, 0.02f, {0.2f, 0.2f},
         0.5f, 0.03f, 1, 800, 0, plat::LIGHTBLEND, 0, {-0.05f, 0.05f}, {0.5f, 1}},
        {"smoke", [&] { return spawnSmoke(0, 0, list); }, list, 18, {0.2f, 0.4f}, 1, 0.004f, {0, 0.1f}, 0.4f,
         0.0025f, 1, 800, 0, plat::ALPHABLEND, 0, {0, 0.01f}, {-0.4f, -0.2f}},
        {"sparkle", [&] { return spawnSparkle(0, 0, 40, list, 5, 5); }, list, -1, {1, 1}, 2, 0.01f, {1, 1}, 0, 0.03f,
         1, 800, 0, plat::LIGHTBLEND, 40, {-0.5f, 0.5f}, {-0.5f, 0.5f}},
        {"points", [&] { return spawnPointsPopup(12, 0, 0, list, 40); }, list, 12, {1, 1}, 1, 0, {0, 0}, 1, 0.07f, 1,
         300, 0, plat::ALPHABLEND, 40, {0, 0}, {-0.2f, -0.2f}},
        {"vanish ring", [&] { return spawnVanishRing(20, 0, 0, list); }, list, 20, {1.5f, 1.5f}, 0.5f, 0.005f,
         {0, 0}, 1, 0.03f, 1, 800, 8, plat::ALPHABLEND, 0, {0, 0}, {0, 0}},
        {"colour dust", [&] { return spawnColorDust(0, 0, tint); }, particles, 2, {1, 1}, 3, 0.02f, {1, 1}, 0, 0.03f,
         0, 800, 0, plat::LIGHTBLEND, 0, {-0.5f, 0.5f}, {-0.5f, 0.5f}},
        {"cash star", [&] { return spawnCashStar(0, 0, list, 40); }, list, 19, {1, 1}, 1, 0, {0.2f, 0.2f}, 1, 0.04f,
         1, 800, 2, plat::ALPHABLEND, 40, {0, 0}, {0, 0}},
        {"particle", [&] { return spawnParticle(4, 0, 0, 40, tint, plat::SHADEBLEND, list); }, list, 4, {1, 1}, 3,
         0.02f, {1, 1}, 0, 0.03f, 0, 800, 0, plat::SHADEBLEND, 40, {-0.5f, 0.5f}, {-0.5f, 0.5f}},
        {"chain spark", [&] { return spawnChainSpark(0, 0, 40); }, mainGame->chainParticles, 21, {1, 1}, 1, 0.03f,
         {1, 1}, 0, 0.008f, 1, 800, 8, plat::ALPHABLEND, 40, {-1, 1}, {-2, -1}},
        {"plate shard", [&] { return spawnPlateShard(31, 0, 0, 40); }, mainGame->chainParticles, 31, {1, 1}, 1, 0.03f,
         {1, 1}, 0, 0.008f, 1, 800, 8, plat::ALPHABLEND, 40, {-1, 1}, {-2, -1}},
        {"banner", [&] { return spawnLongBanner(9, 0, 0, 40); }, mainGame->textParticles, 9, {1, 1}, 3, 0.003f,
         {0, 0}, 1, 0.03f, 1, 800, 0, plat::ALPHABLEND, 40, {0, 0}, {-0.1f, -0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Twenty spawns sample the random ranges more widely than one would. No frame runs in
        // between, so the values are still those the spawner set.
        for (int i = 0; i < 20; ++i) {
            const auto p = c.spawn();
            EXPECT_TRUE(contains(c.in, p));
            if (c.n >= 0) {
                EXPECT_EQ(p->n, c.n);
            }
            EXPECT_GE(p->s, c.s.lo);
            EXPECT_LE(p->s, c.s.hi);
            EXPECT_FLOAT_EQ(p->ds, c.ds);
            EXPECT_FLOAT_EQ(p->sSpeed, c.sSpeed);
            EXPECT_GE(p->a, c.a.lo);
            EXPECT_LE(p->a, c.a.hi);
            EXPECT_FLOAT_EQ(p->da, c.da);
            EXPECT_FLOAT_EQ(p->aSpeed, c.aSpeed);
            EXPECT_EQ(p->fadeInAndOut, c.fade);
            EXPECT_EQ(p->opoznienieFadeInAndOut, c.hold);
            EXPECT_FLOAT_EQ(p->rSpeed, c.rSpeed);
            EXPECT_EQ(p->b, c.blend);
            // The clock stands still during the loop, so a delayed start can be compared exactly.
            // Without a delay it is enough that the start time has already come.
            if (c.delay > 0) {
                EXPECT_EQ(p->startTime, plat::millisecs() + c.delay);
            } else {
                EXPECT_LE(p->startTime, plat::millisecs()); // at once
            }
            EXPECT_GE(p->ax, c.ax.lo);
            EXPECT_LE(p->ax, c.ax.hi);
            EXPECT_GE(p->ay, c.ay.lo);
            EXPECT_LE(p->ay, c.ay.hi);
        }
    }
    // Sparks fly off to one side, never straight up.
    for (const auto& p : *mainGame->chainParticles)
        EXPECT_GE(std::abs(p->ax), 0.5f);
}

TEST_F(ParticlesTest, FadeInThatLandsOnItsTargetStillHoldsAndFades)
{
    // 0.2 in steps of 0.03 lands exactly on 0.5 in the tenth frame.
    auto p = spawnStarBurst(0, 0, list);
    for (int i = 0; i < 10; ++i)
        frame(list);
    // The target must flip to 0 even when alpha equals it instead of passing it; otherwise the
    // particle would stay lit for good.
    EXPECT_FLOAT_EQ(p->da, 0);
    EXPECT_EQ(p->opoznienie, plat::millisecs() + 800);
    int frames = 0;
    // The 800 ms hold takes 50 frames and the fade from 0.5 in steps of 0.03 about 17, well below
    // the cap of 200.
    while (contains(list, p) && frames < 200) {
        frame(list);
        ++frames;
    }
    EXPECT_FALSE(contains(list, p));
}

TEST_F(ParticlesTest, StepsScaleWithFrameDelta)
{
    for (float delta : {0.5f, 1.f, 2.f}) {
        SCOPED_TRACE(delta);
        frameDelta = delta;
        auto p = spawnParticleWithSpeed(2, 0, 0, 0, 1, 2, nullptr, plat::LIGHTBLEND, list);
        frame(list);
        // With a speed of (1, 2), one frame moves the particle by exactly delta and twice delta;
        // at 0.5 that is 0.5 and 1.
        EXPECT_FLOAT_EQ(p->x, delta);
        EXPECT_FLOAT_EQ(p->y, 2 * delta);
        EXPECT_NEAR(p->a, 1 - 0.03f * delta, 1e-6);
        EXPECT_NEAR(p->s, 1 + 0.02f * delta, 1e-6);
        list->clear();
    }
}

TEST_F(ParticlesTest, RemovalDuringTheWalkLeavesTheRestUpdated)
{
    // Every second particle is on its last frame: alpha one step from 0.
    std::vector<std::shared_ptr<TParticle>> all;
    for (int i = 0; i < 6; ++i) {
        auto p = spawnParticleWithSpeed(2, 0, 0, 0, 0, 1, nullptr, plat::ALPHABLEND, list);
        if (i % 2 == 0)
            p->a = 0.01f;
        // The extra reference keeps removed particles alive, so their last values can still be
        // read after the list has dropped them.
        all.push_back(p);
    }
    frame(list);
    // An alpha of 0.01 is less than one step of 0.03, so particles 0, 2 and 4 leave in this single
    // frame.
    ASSERT_EQ(list->size(), 3u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(all[i]->y, 1) << i; // the removed ones still finish their update
        EXPECT_EQ(contains(list, all[i]), i % 2 == 1) << i;
    }
}

TEST_F(ParticlesTest, LeavingTheListKeepsTheOthersInOrder)
{
    std::vector<std::shared_ptr<TParticle>> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(spawnParticleWithSpeed(2, i, 0, 0, 0, 0, nullptr, plat::ALPHABLEND, list));
    // The second destroy of particle 2 finds it already gone and must do nothing; taking out
    // whatever now stands in its place would break the order checked below.
    for (int i : {2, 0, 4, 2}) // the middle, the front, the back, and the middle again
        all[static_cast<size_t>(i)]->destroy();
    using Order = std::vector<std::shared_ptr<TParticle>>;
    EXPECT_EQ(Order(list->begin(), list->end()), (Order{all[1], all[3]}));
    // The particle refers to its list weakly, and leaving the list drops that link, so an expired
    // pointer marks a particle that is in no list.
    EXPECT_TRUE(all[2]->list.expired());

    // A cleared list leaves its particles in no list; they may still go and come.
    list->clear();
    all[1]->destroy();
    auto later = spawnParticleWithSpeed(2, 9, 0, 0, 0, 0, nullptr, plat::ALPHABLEND, list);
    // Particle 3 was in the list before it was cleared. Its late destroy must not take out the
    // newcomer, which is now the only entry.
    all[3]->destroy();
    ASSERT_EQ(list->size(), 1u);
    later->destroy();
    EXPECT_TRUE(list->empty());
}

TEST_F(ParticlesTest, WaitingParticleNeitherMovesNorShows)
{
    auto p = spawnParticleWithSpeed(2, 10, 10, 500, 1, 1, nullptr, plat::ALPHABLEND, list);
    frame(list);
    drawParticles(list);
    EXPECT_FLOAT_EQ(p->x, 10);
    EXPECT_FLOAT_EQ(p->a, 1);
    EXPECT_TRUE(plat::headless::drawLog().empty());
    // With the two frames the clock is now 532 ms on, past the 500 ms delay. The expected x of 11
    // shows that waiting time is not made up for: the particle takes one ordinary step.
    plat::headless::advanceClock(500);
    frame(list);
    EXPECT_FLOAT_EQ(p->x, 11);
}

TEST_F(ParticlesTest, SwitchedOffFreezesListsAndUnlistsNewParticles)
{
    auto p = spawnParticleWithSpeed(2, 10, 10, 0, 1, 0, nullptr, plat::ALPHABLEND, list);
    particlesOn = 0;
    // With particles off, a spawner still returns an object, so callers can use the result without
    // a null check; it just belongs to no list.
    auto off = spawnPointsPopup(11, 0, 0, list, 0);
    auto banner = spawnTextBanner(0, 0, 0, 0, 0.5f);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_TRUE(off->list.expired());
    EXPECT_EQ(off->n, 0); // a default particle
    EXPECT_EQ(banner->state, u"START");
    frame(list);
    EXPECT_FLOAT_EQ(p->x, 10);
    // An unusual alpha works as a marker: drawParticles ends by resetting alpha to 1, so 0.3
    // survives only if it returns before touching any state.
    plat::setAlpha(0.3f);
    drawParticles(list);
    EXPECT_TRUE(plat::headless::drawLog().empty());
    EXPECT_FLOAT_EQ(plat::getAlpha(), 0.3f); // no reset either

    // This variant ignores the switch, so a list can go on moving while the others stand still.
    updateParticlesAlways(list);
    EXPECT_FLOAT_EQ(p->x, 11);
    particlesOn = 1;
    frame(list);
    // One step on from 11: the frame that passed while the switch was off is not caught up.
    EXPECT_FLOAT_EQ(p->x, 12);
}

TEST_F(ParticlesTest, DrawSetsEachParticleThenResetsTheState)
{
    spawnParticle(2, 10, 20, 0, createRGB(10, 20, 30), plat::LIGHTBLEND, list);
    // Sits between two drawable particles, so the check on the log's size shows that a missing
    // image skips one particle and does not end the walk.
    spawnParticle(5, 30, 40, 0, nullptr, plat::ALPHABLEND, list); // its image is missing
    spawnParticle(3, 50, 60, 0, nullptr, plat::ALPHABLEND, list);
    list->back()->r = 45;
    drawParticles(list);
    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].image, particleImages[2].get());
    EXPECT_EQ(std::tie(log[0].r, log[0].g, log[0].b), std::make_tuple(10, 20, 30));
    EXPECT_EQ(log[0].blend, plat::LIGHTBLEND);
    EXPECT_EQ(log[1].image, particleImages[3].get());
    // A null colour means white. The first particle was tinted, so the colour has to be set anew
    // for each one or the tint would carry over.
    EXPECT_EQ(std::tie(log[1].r, log[1].g, log[1].b), std::make_tuple(255, 255, 255));
    EXPECT_FLOAT_EQ(log[1].rotation, 45);
    int r = 0, g = 0, b = 0;
    plat::getColor(r, g, b);
    float sx = 0, sy = 0;
    plat::getScale(sx, sy);
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(255, 255, 255));
    EXPECT_FLOAT_EQ(plat::getAlpha(), 1);
    EXPECT_EQ(plat::getBlend(), plat::ALPHABLEND);
    EXPECT_FLOAT_EQ(plat::getRotation(), 0);
    EXPECT_EQ(std::tie(sx, sy), std::make_tuple(1.f, 1.f));
}

TEST_F(ParticlesTest, GravityParticleGainsTheSameSpeedAtAnyFrameRate)
{
    for (float delta : {0.5f, 1.f, 3.f}) {
        SCOPED_TRACE(delta);
        frameDelta = delta;
        auto p = spawnChainSpark(0, 0, 0);
        ASSERT_TRUE(contains(particles, p));
        const float ay = p->ay;
        EXPECT_LE(ay, -1);
        EXPECT_GE(ay, -2);
        EXPECT_GE(std::abs(p->ax), 0.5f);
        frame(particles);
        frame(particles);
        // Two frames add 0.2 at each tested delta, so gravity is 0.1 a frame and not scaled by
        // frameDelta, unlike the movement steps.
        EXPECT_NEAR(p->ay, ay + 0.2f, 1e-5);
        particles->clear();
    }
}

TEST_F(ParticlesTest, SparksAndBannersGoToTheLevelScreensLists)
{
    auto spark = spawnChainSpark(0, 0, 0);
    auto shard = spawnPlateShard(23, 0, 0, 0);
    // A null list sends the star to the default list, which makes the third entry there.
    auto star = spawnCashStar(0, 0, nullptr, 0);
    EXPECT_EQ(particles->size(), 3u);
    particles->clear();

    mainGame = std::make_shared<TMainGame>();
    spark = spawnChainSpark(0, 0, 0);
    shard = spawnPlateShard(23, 0, 0, 0);
    auto banner = spawnBigBanner(1, 400, 300, 0);
    EXPECT_EQ(mainGame->chainParticles->size(), 2u);
    EXPECT_EQ(mainGame->textParticles->size(), 1u);
    EXPECT_EQ(shard->n, 23);
    // The big banner differs from a plain text banner in these values, which spawnBigBanner sets
    // itself and the caller does not pass.
    EXPECT_FLOAT_EQ(banner->sc, 0.4f);
    EXPECT_FLOAT_EQ(banner->perSpeed, 0.05f);
    EXPECT_TRUE(particles->empty());
}

TEST_F(ParticlesTest, CashStarTravelsFromCreationAndEndsAtTheCounter)
{
    auto p = spawnCashStar(100, 300, list, 1000);
    auto star = std::dynamic_pointer_cast<TCurveParticle>(p);
    ASSERT_NE(star, nullptr);
    frameDelta = 2;
    frame(list);
    // Progress is 0.015 per unit of frameDelta, so 0.03 here. The delay of 1000 ms holds back the
    // drawing but not the travel.
    EXPECT_NEAR(star->per, 0.03f, 1e-6); // already on its way while hidden
    EXPECT_FLOAT_EQ(star->r, 2);        // the spin ignores the frame delta
    drawParticles(list);
    EXPECT_TRUE(plat::headless::drawLog().empty());
    // Back to 1 before the steps below, which set per exactly one step of 0.015 short of the
    // wanted point.
    frameDelta = 1;

    // At the midpoint of the curve over (100, 10).
    star->per = 0.5f - 0.015f;
    frame(list);
    // The curve runs from (100, 300) over (100, 10) to (400, 10). Halfway, that gives x = 175 and
    // y = 82.5.
    EXPECT_NEAR(star->x, 100 + 0.25f * 300, 1e-3);
    EXPECT_NEAR(star->y, 300 + 2 * 0.5f * -290 + 0.25f * 290, 1e-3);

    star->per = 1 - 0.015f;
    frame(list);
    EXPECT_NEAR(star->x, 400, 1e-3);
    EXPECT_NEAR(star->y, 10, 1e-3);
    // The star is shown once at its goal; the removal comes with the next update.
    EXPECT_TRUE(contains(list, p));
    frame(list);
    EXPECT_FALSE(contains(list, p));
}

TEST_F(ParticlesTest, CashStarLeavesDustInTheDefaultList)
{
    auto p = spawnCashStar(100, 300, list, 0);
    // Forty steps of 0.015 bring the star to 0.6 of its path, so it is still travelling. Only list
    // is updated, so the dust in the global list does not age and can be counted.
    for (int i = 0; i < 40; ++i)
        frame(list);
    EXPECT_GT(particles->size(), 5u);
    for (const auto& dust : *particles) {
        EXPECT_EQ(dust->n, 2);
        EXPECT_EQ(dust->b, plat::LIGHTBLEND);
        ASSERT_NE(dust->rgb, nullptr);
        EXPECT_EQ(dust->rgb->b, 0);
        EXPECT_EQ(dust->fadeInAndOut, 0);
    }
}

TEST_F(ParticlesTest, BannerWobblesThenFadesAndLeaves)
{
    mainGame = std::make_shared<TMainGame>();
    auto banner = spawnTextBanner(1, 400, 300, 0, 0.5f);
    // A shared copy of the pointer, so the loops work on the same list that the spawner filled.
    const ParticleList texts = mainGame->textParticles;
    frameDelta = 2;
    int frames = 0;
    bool wobbled = false;
    while (banner->state == u"START" && frames < 1000) {
        frame(texts);
        // Remembered across frames because the scale is back at 1 by the end, when it would no
        // longer show that the banner had moved.
        wobbled = wobbled || banner->sx != 1;
        ++frames;
    }
    EXPECT_TRUE(wobbled);
    // The change of state also sets the progress back to 0 and the scale to 1, so the fade starts
    // from an undistorted banner at full alpha.
    EXPECT_EQ(banner->state, u"NEXT");
    EXPECT_FLOAT_EQ(banner->per, 0);
    EXPECT_FLOAT_EQ(banner->sx, 1);
    EXPECT_FLOAT_EQ(banner->sy, 1);
    EXPECT_FLOAT_EQ(banner->a, 1);
    // The frame count carries on from the first loop, so 2000 is the limit for both phases
    // together.
    while (contains(texts, banner) && frames < 2000) {
        frame(texts);
        ++frames;
    }
    EXPECT_FALSE(contains(texts, banner));
    EXPECT_FLOAT_EQ(banner->a, 0);
}

TEST_F(ParticlesTest, GlowLeavesTheDrawingStateReset)
{
    glowImages[0] = plat::createImage(4, 4);
    glowImages[1] = plat::createImage(4, 4);
    // Set to something other than the default, so the later check shows that draw leaves
    // ALPHABLEND behind and does not put the caller's mode back.
    plat::setBlend(plat::SHADEBLEND);
    Poswiata::draw(10, 20, 30, 1);
    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 4u);
    // An angle of 30 gives turns of -30 in the second draw and half of that in the fourth.
    EXPECT_FLOAT_EQ(log[1].rotation, -30);
    EXPECT_FLOAT_EQ(log[3].rotation, -15);
    EXPECT_FLOAT_EQ(log[0].alpha, 0.5f);
    EXPECT_EQ(log[0].blend, plat::LIGHTBLEND);
    EXPECT_EQ(plat::getBlend(), plat::ALPHABLEND);
    EXPECT_FLOAT_EQ(plat::getRotation(), 0);
    EXPECT_FLOAT_EQ(plat::getAlpha(), 1);
    glowImages = {};
}

TEST_F(ParticlesTest, ImageTableLoadsWhatExistsAndSkipsTheRest)
{
    particleImages = {};
    // Setup must get through absent files without stopping, leaving null in their slots; drawing
    // relies on that null to skip a particle.
    TParticle::setup(); // the test data folder may hold none of the files
    for (int slot : {15, 16, 17, 40, 49})
        EXPECT_EQ(particleImages[slot], nullptr) << slot;
    spawnParticle(7, 0, 0, 0, nullptr, plat::ALPHABLEND, list);
    // 49 is the last index of the 50 slots, so the lookup stays inside the table and meets an
    // empty entry.
    list->front()->n = 49;
    drawParticles(list);
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

} // namespace
