/*
 * Plays the shop's rules through scripted frames on the global tree screen: taking products,
 * putting them on the tree, moving them, throwing them away, and what entering or leaving does to
 * something still held. Each frame sets the mouse and runs the update steps in a fixed order; the
 * tests then compare the profile's stars and its list of placed elements. Two states matter
 * throughout: picked is a product record in hand, pickedOb an element of the tree being moved. A
 * second group covers the tree as a backdrop for the menus and the drawing of the scene and the
 * held product.
 */
#include "tree_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tree_test::record;

// The shop rules on the fixture tree: squares at x 100..599, y 250..349.
class TreeShopTest : public tree_test::TreeFixture {
protected:
    // Adds a category of baubles with ids from 1 up, all at one price, and makes it the open one.
    // A second call leaves the first category in the list but switches to the new one.
    std::shared_ptr<TKategoria> category(int products, int cena = 1)
    {
        auto cat = std::make_shared<TKategoria>();
        for (int i = 0; i < products; ++i)
            cat->produkty.push_back(record<TBombkaData>(i + 1, cena));
        treeScreen->kategorie.push_back(cat);
        treeScreen->pickedCat = cat;
        return cat;
    }
    // One frame of the shop's steps with this frame's mouse.
    void frame(int x, int y, int left = 0, int right = 0)
    {
        treeScreen->koszPer = 1.f; // the can stands in view at (750, 560)
        // The press lasts for this frame only, since the next call overwrites it. One press passes
        // through all the steps below, and a press that picks something up must not also put it
        // down in the same frame.
        mouseAt(x, y, left, right);
        treeScreen->_updateProdukty();
        treeScreen->_updateChoinka(1);
        treeScreen->_updatePicked();
        treeScreen->_updateKosz();
        treeScreen->_controlMOUSE();
    }
    // The shop slot i of the page, by its hover rectangle's centre.
    void takeFromSlot(int i) { frame(50, 127 + i * 64, 1); }
};

TEST_F(TreeShopTest, ABaubleIsPaidWhenPutOnTheTree)
{
    // The price equals the profile's 50 stars, the dearest product that can still be taken.
    auto cat = category(1, 50);
    takeFromSlot(0);
    ASSERT_EQ(treeScreen->picked, cat->produkty.front());
    EXPECT_EQ(treeScreen->EVENT_PLAYER_PICKED, 1);
    // Cleared by hand, so the 1 checked below must come from the frame in which the product is
    // held.
    treeScreen->dKoszPer = 0.f;
    frame(650, 300);                  // holding hides the panels and brings the can
    EXPECT_EQ(treeScreen->dHidePer, 0.f);
    EXPECT_EQ(treeScreen->dKoszPer, 1.f);
    frame(650, 300, 1);               // off the tree: refused
    EXPECT_TRUE(profile->all.empty());
    EXPECT_EQ(profile->stars, 50);
    // A point inside one of the tree squares. Only here are the stars taken: the refused click at
    // x 650, beyond the last square, cost nothing.
    frame(300, 300, 1);
    ASSERT_EQ(profile->all.size(), 1u);
    EXPECT_EQ(profile->stars, 0);     // exactly the price
    EXPECT_EQ(profile->all.front()->x, 300.f);
    EXPECT_EQ(treeScreen->picked, nullptr);
    EXPECT_EQ(treeScreen->dHidePer, 1.f);
    EXPECT_EQ(treeScreen->EVENT_TREE_PUT, 1);
}

TEST_F(TreeShopTest, UnaffordableOrSwitchedOffProductsCannotBeTaken)
{
    // One star more than the profile has. Such a product does not even count as hovered.
    category(1, 51);
    takeFromSlot(0);
    EXPECT_EQ(treeScreen->picked, nullptr);
    EXPECT_EQ(treeScreen->over, nullptr);
    profile->stars = 51;
    treeScreen->productsActive = 0;
    takeFromSlot(0);
    EXPECT_EQ(treeScreen->picked, nullptr);
    treeScreen->productsActive = 1;
    takeFromSlot(0);
    EXPECT_NE(treeScreen->picked, nullptr);
}

TEST_F(TreeShopTest, PagingShowsSixProductsAndMovesByOne)
{
    auto cat = category(6);
    EXPECT_EQ(treeScreen->getVisibleProductsList(cat->produkty).size(), 6u);
    EXPECT_EQ(treeScreen->canBeNext(), 0);
    // Seven products are one more than a page holds, so there is exactly one step forward: the
    // page then shows ids 2 to 7.
    auto more = category(7);
    EXPECT_EQ(treeScreen->canBeNext(), 1);
    EXPECT_EQ(treeScreen->canBePrev(), 0);
    treeScreen->goNext();
    EXPECT_EQ(treeScreen->canBeNext(), 0);
    EXPECT_EQ(treeScreen->canBePrev(), 1);
    const auto page = treeScreen->getVisibleProductsList(more->produkty);
    ASSERT_EQ(page.size(), 6u);
    EXPECT_EQ(page.front()->id, 2);
    EXPECT_EQ(page.back()->id, 7);
    // The last slot, at y 127 + 5 * 64 = 447, must follow the paging and give id 7, not 6.
    takeFromSlot(5);
    EXPECT_EQ(treeScreen->picked->id, 7);
    treeScreen->pickCategory(cat);
    // Opening another category goes back to its first product; a start left over from a longer
    // list would hide some of a shorter one.
    EXPECT_EQ(treeScreen->startowy, 0);
}

TEST_F(TreeShopTest, AChainIsPaidAtItsSecondEndWithinReach)
{
    auto chain = record<TLancuchData>(1, 10, 6, 6, 0, 0);
    treeScreen->pickProduct(chain);
    // chainStep is 1 while the first end is awaited and 0 while the second is.
    EXPECT_EQ(treeScreen->chainStep, 1);
    frame(200, 300, 1);
    EXPECT_EQ(treeScreen->chainStep, 0);
    EXPECT_EQ(profile->stars, 50);     // the first end is free
    EXPECT_EQ(treeScreen->EVENT_TREE_PUT, 1);
    // The reach is 100 px from the first end, with 100 itself allowed. A refused second end keeps
    // the chain in hand and the first end in place.
    frame(301, 300, 1);                // 101 px away
    EXPECT_TRUE(profile->all.empty());
    frame(300, 300, 1);                // exactly 100
    ASSERT_EQ(profile->all.size(), 1u);
    EXPECT_EQ(profile->stars, 40);
    EXPECT_EQ(profile->all.front()->getPosString(), u"200.000000 300.000000 300.000000 300.000000");
    EXPECT_EQ(treeScreen->picked, nullptr);
}

TEST_F(TreeShopTest, AChainFromTheTreeIsHungAgainFreeOrRefunded)
{
    auto data = record<TLancuchData>(1, 10, 6, 6, 0, 0);
    auto placed = createLancuch(data, 200, 300, 260, 300);
    profile->addObject(placed);
    frame(200, 300, 1);                // pick it up: it leaves the tree at once
    EXPECT_TRUE(profile->all.empty());
    // A chain taken off the tree is held as its record, like one from the shop. Only
    // przesuwamLancuch tells the two apart, and with it whether hanging is free and the can
    // refunds.
    EXPECT_EQ(treeScreen->picked, data);
    EXPECT_EQ(treeScreen->przesuwamLancuch, 1);
    frame(220, 300, 1);
    frame(280, 310, 1);
    ASSERT_EQ(profile->all.size(), 1u);
    EXPECT_EQ(profile->stars, 50);
    // Thrown into the can it gives its price back; a fresh one from the shop does not.
    frame(220, 300, 1);
    EXPECT_TRUE(profile->all.empty());
    frame(750, 560);                   // over the can
    frame(750, 560, 1);
    EXPECT_EQ(treeScreen->picked, nullptr);
    EXPECT_EQ(profile->stars, 60);
    treeScreen->pickProduct(data);
    // The same record is held again but marked as fresh from the shop. It was never paid for, so
    // the can must not pay for it: the stars stay at 60.
    treeScreen->przesuwamLancuch = 0;
    frame(750, 560, 1);
    EXPECT_EQ(profile->stars, 60);
}

TEST_F(TreeShopTest, ARightPressDropsTheHeldProduct)
{
    auto chain = record<TLancuchData>(1, 10, 6, 6, 0, 0);
    profile->addObject(createLancuch(chain, 200, 300, 260, 300));
    frame(200, 300, 1);
    frame(400, 400, 0, 1);
    EXPECT_EQ(treeScreen->picked, nullptr);
    EXPECT_EQ(treeScreen->dHidePer, 1.f);
    EXPECT_EQ(profile->stars, 60); // the chain had left the tree: its price comes back
    auto bauble = createBombka(record<TBombkaData>(2, 5), 300, 300);
    profile->addObject(bauble);
    frame(300, 300, 1);
    // A bauble is moved as the placed object itself, unlike a chain, and stays in the profile's
    // list while held. Dropping it by right press would therefore have nothing to give back.
    ASSERT_EQ(treeScreen->pickedOb, bauble);
    frame(350, 300, 0, 1);             // a right press while moving does nothing
    EXPECT_EQ(treeScreen->pickedOb, bauble);
}

TEST_F(TreeShopTest, MovingIsFreeAndThrowingAwayRefunds)
{
    auto bauble = createBombka(record<TBombkaData>(2, 7), 300, 300);
    profile->addObject(bauble);
    frame(300, 300, 1);
    ASSERT_EQ(treeScreen->pickedOb, bauble);
    frame(650, 300, 1);                // off the tree: stays held, follows the mouse
    EXPECT_EQ(treeScreen->pickedOb, bauble);
    frame(450, 320, 1);
    EXPECT_EQ(treeScreen->pickedOb, nullptr);
    // The same object gets the new position; nothing is created or paid.
    EXPECT_EQ(bauble->x, 450.f);
    EXPECT_EQ(profile->stars, 50);
    EXPECT_EQ(profile->all.size(), 1u);
    frame(450, 320, 1);
    frame(750, 560);
    frame(750, 560, 1);
    EXPECT_TRUE(profile->all.empty());
    // The price of 7 comes back: 50 + 7.
    EXPECT_EQ(profile->stars, 57);
}

TEST_F(TreeShopTest, ANewTreeTopStarReplacesTheOldOne)
{
    auto oldStar = record<TOzdobkaData>(1, 12);
    oldStar->opis = u"GWIAZDA";
    auto newStar = record<TOzdobkaData>(2, 20);
    newStar->opis = u"GWIAZDA";
    profile->addObject(createOzdobka(oldStar, 458, 100));
    // A bauble beside the old star shows that the replacement removes the star and nothing else.
    profile->addObject(createBombka(record<TBombkaData>(3, 1), 300, 300));
    treeScreen->pickProduct(newStar);
    frame(458 + 25, 100, 1);           // 25 px off: refused
    EXPECT_EQ(profile->all.size(), 2u);
    // 24 px off on both axes is accepted though the straight distance is about 34, so the limit
    // below 25 applies to each axis by itself.
    frame(458 - 24, 100 + 24, 1);
    ASSERT_EQ(profile->all.size(), 2u);
    // The old star's price is returned and the new one's taken: 50 + 12 - 20 = 42.
    EXPECT_EQ(profile->stars, 50 + 12 - 20);
    const auto& star = profile->all.back();
    EXPECT_EQ(star->data, newStar);
    // The star snaps to the tree top, not to the point of the click.
    EXPECT_EQ(star->x, 458.f);
    EXPECT_EQ(star->y, 100.f);
}

TEST_F(TreeShopTest, FloorDecorationsGoAnywhereOnTheFloorBand)
{
    auto gift = record<TDekorData>(1, 3);
    // Both borders belong to the band, y 490 to 580. The x of 40 lies left of the tree squares, so
    // the tree itself plays no part in the answer.
    const std::pair<int, bool> cases[] = {{489, false}, {490, true}, {580, true}, {581, false}};
    for (const auto& [y, valid] : cases) {
        treeScreen->pickProduct(gift);
        EXPECT_EQ(treeScreen->getChoinkaOVer(40, y), valid ? 1 : 0) << y;
    }
    frame(20, 500, 1);
    ASSERT_EQ(profile->all.size(), 1u);
    EXPECT_EQ(profile->stars, 47);
}

TEST_F(TreeShopTest, ClickingAwayFromTheButtonsBringsTheHiddenPanelsBack)
{
    treeScreen->goEye();
    EXPECT_EQ(treeScreen->dHidePer, 0.f);
    // Nothing is held, so hiding the panels must not call up the can.
    EXPECT_EQ(treeScreen->dKoszPer, 0.f);
    frame(700, 100, 1);
    EXPECT_EQ(treeScreen->dHidePer, 1.f);
}

TEST_F(TreeShopTest, AClickWhereTheHiddenProductsWereBuysNothing)
{
    auto cat = category(1, 5);
    treeScreen->goEye();
    // The click lands on the slot's place while the panels are hidden: it may only bring them
    // back. The same click one frame later takes the product.
    takeFromSlot(0);
    EXPECT_EQ(treeScreen->picked, nullptr);
    EXPECT_EQ(treeScreen->over, nullptr);
    EXPECT_EQ(treeScreen->dHidePer, 1.f); // the panels come back
    takeFromSlot(0);                      // now in view: taken
    EXPECT_EQ(treeScreen->picked, cat->produkty.front());
    // Taking a product costs nothing yet; the stars go when it is put on the tree.
    EXPECT_EQ(profile->stars, 50);
}

TEST_F(TreeShopTest, AMovedElementOfAnotherTreeIsLetGoOnEntering)
{
    auto bauble = createBombka(record<TBombkaData>(2, 7), 300, 300);
    profile->addObject(bauble);
    frame(300, 300, 1);
    ASSERT_EQ(treeScreen->pickedOb, bauble);
    treeScreen->prepare();
    EXPECT_EQ(treeScreen->pickedOb, bauble); // still on this tree: still held
    // The held element is no longer in the profile's list. Kept in hand, it would be an element of
    // no tree that could still be moved or refunded.
    profile->all.clear();                   // a new quest emptied the tree
    treeScreen->prepare();
    EXPECT_EQ(treeScreen->pickedOb, nullptr);
}

TEST_F(TreeShopTest, AHeldProductTheEnteringPlayerCannotPayForIsLetGo)
{
    auto bauble = record<TBombkaData>(1, 40);
    treeScreen->pickProduct(bauble);
    treeScreen->prepare();
    EXPECT_EQ(treeScreen->picked, bauble);  // still affordable: still held
    // One star short of the price of 40. Affordability is checked when a product is taken, so
    // prepare() has to check it again for whoever enters.
    profile->stars = 39;                    // another profile, or a new quest
    treeScreen->prepare();
    EXPECT_EQ(treeScreen->picked, nullptr);
    frame(300, 300, 1);
    EXPECT_TRUE(profile->all.empty());
    EXPECT_EQ(profile->stars, 39);
}

TEST_F(TreeShopTest, AChainFromTheTreeHeldOnLeavingIsRefundedAndHeldAsFromTheShop)
{
    auto data = record<TLancuchData>(1, 10, 6, 6, 0, 0);
    profile->addObject(createLancuch(data, 200, 300, 260, 300));
    frame(200, 300, 1);
    ASSERT_EQ(treeScreen->przesuwamLancuch, 1);
    // Leaving pays the 10 stars back at once, to the profile that owned the chain, and clears the
    // flag so that the price cannot be returned a second time.
    treeScreen->goExit();                   // the saved tree no longer has it
    EXPECT_EQ(profile->stars, 60);
    EXPECT_EQ(treeScreen->przesuwamLancuch, 0);
    EXPECT_EQ(treeScreen->picked, data);
    // Another profile entering gets no refund from the can and pays to hang it.
    auto other = std::make_shared<TProfile>();
    other->stars = 10;
    profileManager->profile = other;
    // prepare() replaces the tree images with the day or night set, which the fixture leaves
    // empty; without this line there would be no tree to hang the chain on.
    treeScreen->choinkaDay = treeScreen->choinkaNight = treeScreen->choinka;
    treeScreen->prepare();
    frame(220, 300, 1);
    frame(280, 310, 1);
    ASSERT_EQ(other->all.size(), 1u);
    // The second profile had exactly the price of 10 and pays all of it, because the chain now
    // counts as bought from the shop.
    EXPECT_EQ(other->stars, 0);
}

TEST_F(TreeShopTest, DayEveryFourthLevelNightOtherwise)
{
    // The tiny pictures only have to be distinct objects, as the checks below compare which image
    // is in use.
    treeScreen->choinkaDay[0] = tree_test::solidImage(2, 2);
    treeScreen->choinkaNight[0] = tree_test::solidImage(2, 2);
    treeScreen->gfxDay = tree_test::solidImage(2, 2);
    treeScreen->gfxNight = tree_test::solidImage(2, 2);
    // Levels 4 and 8, the multiples of four, get the day pictures; 1, 3 and 5 get the night ones.
    const std::pair<int, bool> cases[] = {{1, false}, {3, false}, {4, true}, {5, false}, {8, true}};
    for (const auto& [level, day] : cases) {
        profile->nrLeveluQuest = level;
        treeScreen->prepare();
        EXPECT_EQ(treeScreen->gfx, day ? treeScreen->gfxDay : treeScreen->gfxNight) << level;
        EXPECT_EQ(treeScreen->choinka[0], day ? treeScreen->choinkaDay[0] : treeScreen->choinkaNight[0]);
    }
}

} // namespace

namespace {

class TreeBackdropTest : public tree_test::TreeFixture {};

TEST_F(TreeBackdropTest, TheMenusViewWobblesElementsButNeverPicksThemUp)
{
    auto bauble = createBombka(record<TBombkaData>(2, 7), 300, 300);
    profile->addObject(bauble);
    // The left button is down right on the bauble: as a backdrop the tree may react with hover and
    // swing, but the press must have no effect.
    mouseAt(300, 300, 1);
    treeScreen->updateFromOther();
    EXPECT_EQ(treeScreen->pickedOb, nullptr);
    EXPECT_EQ(treeScreen->overOb, bauble);
    EXPECT_GT(bauble->per, 0.f);
    mouseAt(300, 300, 1);
    treeScreen->_updateChoinka(1);
    EXPECT_EQ(treeScreen->pickedOb, bauble);
}

TEST_F(TreeBackdropTest, TheMenusSnowAndSmokeLevelOff)
{
    // Snow fills the scene while its slowest flakes (about 39 s from the top
    // to their end line) are still on the way down; from then on as many
    // flakes end as begin. The smoke settles within seconds.
    snowFlakes->clear();
    // A fixed seed makes the random flakes and smoke the same on every run, so the limits below
    // are stable.
    plat::seedRnd(11);
    const int fps = 30;
    // At 30 updates a second each one stands for two frames of 1/60 s, hence a delta of 2.
    frameDelta = 60.f / fps;
    std::vector<size_t> snow, smoke;
    for (int frame = 1; frame <= 120 * fps; ++frame) {
        // The clock is moved by hand in step with the updates. Multiplying before dividing keeps
        // the whole milliseconds from drifting: frame 3 is at 100, not 99.
        plat::headless::setClock(500000 + frame * 1000 / fps);
        treeScreen->updateFromOther();
        if (frame % fps == 0) {
            snow.push_back(snowFlakes->size());
            smoke.push_back(treeScreen->smokeList->size());
        }
    }
    // There is one sample a second and the first is taken after one second, so index 45 is second
    // 46, when even the slowest flakes have had time to reach their end. From there the highest
    // count must stay within a quarter of the lowest.
    const auto [snowLow, snowHigh] = std::minmax_element(snow.begin() + 45, snow.end());
    EXPECT_GT(*snowLow, 600u);
    EXPECT_LT(*snowHigh, *snowLow + *snowLow / 4);
    EXPECT_LT(snow[5], *snowLow / 2); // still filling after five seconds
    const auto [smokeLow, smokeHigh] = std::minmax_element(smoke.begin() + 10, smoke.end());
    EXPECT_LT(*smokeHigh - *smokeLow, 10u);
    snowFlakes->clear();
}

TEST_F(TreeBackdropTest, HalosPulseAndTurnPastAFullCircle)
{
    treeScreen->sunA = {0.f, 1.f, 0.f};
    treeScreen->sunDa = {1.f, 0.f, 1.f};
    treeScreen->rot = {360.f, 0.f, 0.f};
    treeScreen->_updateEnviroment();
    // The full circle is taken off along with the step: 360 - 0.2 - 360 = -0.2.
    EXPECT_NEAR(treeScreen->rot[0], -0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(treeScreen->sunA[0], 0.02f);
    EXPECT_FLOAT_EQ(treeScreen->sunA[1], 0.98f);
    // The update above counts as the first. Going from 0 to 1 in steps of 0.02 takes 50, and the
    // limit of 51 leaves one for float rounding.
    int frames = 1;
    while (treeScreen->sunDa[0] == 1.f && frames < 60) {
        treeScreen->_updateEnviroment();
        ++frames;
    }
    EXPECT_LE(frames, 51);
    EXPECT_EQ(treeScreen->sunA[0], 1.f); // reached: set to the target, and the target flips
    EXPECT_EQ(treeScreen->sunDa[0], 0.f);
    EXPECT_EQ(treeScreen->sunA[1], 0.f);
    EXPECT_EQ(treeScreen->sunDa[1], 1.f);
}

TEST_F(TreeBackdropTest, SunByDaySleighByNight)
{
    treeScreen->gfxDay = tree_test::solidImage(8, 8, false);
    treeScreen->gfxNight = tree_test::solidImage(8, 8, false);
    for (auto& s : treeScreen->sun)
        s = tree_test::solidImage(8, 8);
    auto drawn = [](const plat::Image& img) {
        for (const auto& call : plat::headless::drawLog())
            if (call.image == img.get())
                return true;
        return false;
    };
    treeScreen->setDayTree();
    // Emptied before each pair of drawings, otherwise the sun drawn by day would still be found in
    // the night check.
    plat::headless::clearDrawLog();
    treeScreen->_drawBack();
    treeScreen->_drawSun();
    EXPECT_TRUE(drawn(treeScreen->gfxDay));
    EXPECT_TRUE(drawn(treeScreen->sun[0]));
    EXPECT_TRUE(drawn(treeScreen->sun[2]));
    treeScreen->setNightTree();
    plat::headless::clearDrawLog();
    treeScreen->_drawBack();
    treeScreen->_drawSun();
    EXPECT_TRUE(drawn(treeScreen->gfxNight));
    EXPECT_FALSE(drawn(treeScreen->sun[0]));
}

TEST_F(TreeBackdropTest, TheHeldProductShowsTheSignOffValidSpotsAndTheStarsPreview)
{
    treeScreen->sign = {tree_test::solidImage(8, 8), tree_test::solidImage(8, 8)};
    auto bauble = record<TBombkaData>(1, 1);
    // When the image is not in the log, x and y keep their old values, so they mean something only
    // after a true result.
    auto drawnAt = [](const plat::Image& img, float& x, float& y) { // the last drawing of img
        bool found = false;
        for (const auto& call : plat::headless::drawLog())
            if (call.image == img.get()) {
                x = call.x;
                y = call.y;
                found = true;
            }
        return found;
    };
    // Counts what waits in the z-buffer's layers; 0 shows that the held picture was drawn
    // directly.
    auto queued = [] {
        size_t n = 0;
        for (const auto& layer : zBuffer->layers)
            n += layer.size();
        return n;
    };
    float x = 0, y = 0;
    treeScreen->pickProduct(bauble);
    mouseAt(700, 100);
    plat::headless::clearDrawLog();
    treeScreen->_drawPicked();
    ASSERT_TRUE(drawnAt(treeScreen->sign[0], x, y));
    EXPECT_EQ(x, 700.f);
    EXPECT_EQ(y, 100.f);
    // Drawn at once above the scene, not left in a branch layer behind the tree.
    EXPECT_TRUE(drawnAt(bauble->gfx, x, y));
    EXPECT_EQ(queued(), 0u);
    mouseAt(300, 300);
    plat::headless::clearDrawLog();
    treeScreen->_drawPicked();
    EXPECT_FALSE(drawnAt(treeScreen->sign[0], x, y));
    auto star = record<TOzdobkaData>(2, 1);
    star->opis = u"GWIAZDA";
    treeScreen->pickProduct(star);
    // 8 and 10 px from the tree top, near enough to snap, so the preview appears at (458, 100) and
    // not under the mouse.
    mouseAt(450, 110);
    plat::headless::clearDrawLog();
    treeScreen->_drawPicked();
    ASSERT_TRUE(drawnAt(star->gfx, x, y));
    EXPECT_EQ(x, 458.f);
    EXPECT_EQ(y, 100.f);
    auto gift = record<TDekorData>(3, 1);
    treeScreen->pickProduct(gift);
    // Well above the floor band, so the spot is refused; floor decorations show the second sign.
    mouseAt(300, 100);
    plat::headless::clearDrawLog();
    treeScreen->_drawPicked();
    EXPECT_TRUE(drawnAt(treeScreen->sign[1], x, y));
    zBuffer->clearAllLayers();
}

} // namespace
