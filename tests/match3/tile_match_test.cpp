// The move hint: its 5-second wait, 15-second showing, fade, pulse and the
// two pictures it draws, driven by the fake clock.
#include "match3/tile_match.h"

#include "quest_support.h"

#include <gtest/gtest.h>

namespace {

using namespace quest_test;

// The hint under test is the game's own TTileMatch, so calls through mainGame->setMatch and
// through hint act on the same object. The destructor puts the global picture back while world and
// board still exist, because members are destroyed after its body.
class TileMatchTest : public ::testing::Test {
protected:
    TileMatchTest()
    {
        saved_ = tileMatchImage;
        tileMatchImage = plat::createImage(10, 20);
        plat::midHandleImage(tileMatchImage);
        // The # border takes row 0 and column 0, so the first playable cell is (1, 1), with (1, 2)
        // to its right and (2, 1) below it.
        board = makeBoard({{"#####", "#123#", "#456#", "#####"}});
        hint = mainGame->tileMatch;
        plat::headless::setClock(T0);
    }
    ~TileMatchTest() override { tileMatchImage = saved_; }

    // One level-screen frame of the hint at frameDelta 1.
    void frame(int n = 1)
    {
        // The clock moves before each update, so every step sees a new time. Fades count frame
        // units while waits count milliseconds, and a frame advances both: 1 unit and 16 ms.
        for (int i = 0; i < n; ++i) {
            plat::headless::advanceClock(16);
            hint->update();
        }
    }

    std::vector<plat::headless::DrawCall> hintDraws()
    {
        plat::headless::clearDrawLog();
        hint->draw();
        std::vector<plat::headless::DrawCall> out;
        // Other kinds of log entry are left out, so the sizes checked by the tests count pictures
        // alone.
        for (const auto& call : plat::headless::drawLog())
            if (call.kind == plat::headless::DrawCall::ImageDraw)
                out.push_back(call);
        return out;
    }

    static constexpr int T0 = 50000;
    QuestWorld world;
    LevelPtr board;
    std::shared_ptr<TTileMatch> hint;
    plat::Image saved_;
};

TEST_F(TileMatchTest, SetMatchIsTakenOnlyWhileNoHintRuns)
{
    mainGame->setMatch(1, 1, 1, 2, u"PRAWO");
    EXPECT_EQ(hint->tile1, board->cellPtr(1, 1));
    EXPECT_EQ(hint->tile2, board->cellPtr(1, 2));
    EXPECT_EQ(hint->kier, u"PRAWO");
    EXPECT_EQ(hint->start, 1);
    EXPECT_EQ(hint->time, T0 + 5000);

    mainGame->setMatch(1, 1, 2, 1, u"DOL"); // armed: ignored
    EXPECT_EQ(hint->tile2, board->cellPtr(1, 2));
    // One second past the 5000 ms wait, this update turns the armed hint into a visible one, the
    // second state that must refuse a new match.
    plat::headless::setClock(T0 + 6000);
    hint->update();
    mainGame->setMatch(1, 1, 2, 1, u"DOL"); // visible: ignored
    EXPECT_EQ(hint->kier, u"PRAWO");

    hint->resetFull();
    EXPECT_FALSE(hint->tile1);
    EXPECT_EQ(hint->start, 0);
    mainGame->setMatch(1, 1, 2, 1, u"DOL");
    EXPECT_EQ(hint->tile2, board->cellPtr(2, 1));
    EXPECT_EQ(hint->kier, u"DOL");
}

TEST_F(TileMatchTest, ShowsAfterFiveSecondsFadesInAndEndsAfterFifteenMore)
{
    mainGame->setMatch(1, 1, 1, 2, u"PRAWO");
    // The limit is strict: at exactly 5000 ms the hint is still hidden, and 1 ms later it shows.
    plat::headless::setClock(T0 + 5000);
    hint->update();
    EXPECT_EQ(hint->visible, 0);
    EXPECT_TRUE(hintDraws().empty());

    plat::headless::setClock(T0 + 5001);
    hint->update();
    EXPECT_EQ(hint->visible, 1);
    // The update that reveals the hint also takes the first fade step of 0.05. Eighteen more give
    // 0.95 and the nineteenth reaches 1.
    EXPECT_FLOAT_EQ(hint->a, 0.05f);
    frame(18);
    EXPECT_LT(hint->a, 1.f);
    frame(1);
    EXPECT_FLOAT_EQ(hint->a, 1.f); // 20 frame units to full alpha
    EXPECT_EQ(hintDraws().size(), 2u);

    plat::headless::setClock(T0 + 20000);
    hint->update();
    EXPECT_FLOAT_EQ(hint->a, 1.f);
    frame(1); // past T + 20000: the fade out starts with the next step
    EXPECT_FLOAT_EQ(hint->dA, 0.f);
    int frames = 0;
    // The cap of 30 ends the loop even if the hint never finishes, so a failure shows up as a
    // wrong count instead of a hang.
    while (hint->start != 0 && frames < 30) {
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 20, 1);
    EXPECT_EQ(hint->a, 0.f);
    EXPECT_EQ(hint->start, 0);
    EXPECT_EQ(hint->visible, 0);
    EXPECT_TRUE(hintDraws().empty());
}

TEST_F(TileMatchTest, WithoutCellsNothingIsDrawn)
{
    hint->resetFull();
    plat::headless::setClock(T0 + 6000);
    hint->update();
    // The wait runs out without cells too, so draw itself has to cope with empty tile pointers.
    EXPECT_EQ(hint->visible, 1);
    EXPECT_TRUE(hintDraws().empty());

    hint->reset(); // as after a win: armed, but no cells
    plat::headless::setClock(T0 + 12000);
    // Thirty frames outlast the 20-unit fade in, so an empty log can't be put down to zero alpha.
    frame(30);
    EXPECT_TRUE(hintDraws().empty());
}

TEST_F(TileMatchTest, PulseSwingsBetweenZeroAndOne)
{
    mainGame->setMatch(1, 1, 2, 1, u"DOL");
    plat::headless::setClock(T0 + 5001);
    // dPer flips each time per passes an end: after about 25 frame units each.
    std::vector<int> flips;
    float last = hint->dPer;
    // Sixty frames cover two flips and stop well short of a third, due near 75.
    for (int n = 1; n <= 60; ++n) {
        frame();
        EXPECT_GE(hint->per, 0.f);
        EXPECT_LE(hint->per, 1.f);
        if (hint->dPer != last)
            flips.push_back(n);
        last = hint->dPer;
    }
    ASSERT_EQ(flips.size(), 2u);
    EXPECT_NEAR(flips[0], 25, 1);
    EXPECT_NEAR(flips[1], 50, 1);
}

TEST_F(TileMatchTest, CopiesSitOnTheSharedEdgeAtThePulseStart)
{
    const TTile& a = *board->at(1, 1);
    const TTile& right = *board->at(1, 2);
    const TTile& below = *board->at(2, 1);
    mainGame->setMatch(1, 1, 1, 2, u"PRAWO");
    plat::headless::setClock(T0 + 5001);
    hint->update();
    // per is set after update, which would otherwise move it on before the draw.
    hint->per = 0.f; // s = 1
    auto draws = hintDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].x, a.x + cellW / 2.f);
    EXPECT_FLOAT_EQ(draws[0].y, a.y - cellH / 4.f);
    EXPECT_FLOAT_EQ(draws[0].rotation, 90.f);
    EXPECT_FLOAT_EQ(draws[1].x, right.x - cellW / 2.f);
    EXPECT_FLOAT_EQ(draws[1].y, right.y + cellH / 4.f);
    EXPECT_FLOAT_EQ(draws[1].rotation, 270.f);
    // draw must put the global rotation back, or later pictures would come out turned.
    EXPECT_FLOAT_EQ(plat::getRotation(), 0.f);

    // A running hint ignores setMatch, so it has to be cleared before the second direction is
    // tried.
    hint->resetFull();
    mainGame->setMatch(1, 1, 2, 1, u"DOL");
    plat::headless::setClock(T0 + 20000);
    hint->update();
    hint->per = 1.f; // s = 0: back at the cell centres
    draws = hintDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NEAR(draws[0].x, a.x - cellW / 4.f, 1e-3);
    EXPECT_NEAR(draws[0].y, a.y, 1e-3);
    EXPECT_FLOAT_EQ(draws[0].rotation, 180.f);
    EXPECT_NEAR(draws[1].x, below.x + cellW / 4.f, 1e-3);
    EXPECT_NEAR(draws[1].y, below.y, 1e-3);
    EXPECT_FLOAT_EQ(draws[1].rotation, 0.f);

    // The hint is still visible and has both cells; only the case of the direction differs.
    hint->kier = u"prawo"; // directions compare exactly
    EXPECT_TRUE(hintDraws().empty());
}

} // namespace
