/*
 * Runs the tree screen on the shipped data, with headless input and a draw log in place of a
 * player and a display. The flow test lets mainLoop() run by itself while a callback on each flip
 * presses and releases the play button; the others call single steps and look at the state or the
 * drawings they leave. setup() fills the global catalogues, so they are emptied again after each
 * test.
 */
#include "tree_fixture.h"

#include "core/frame_timer.h"
#include "gui/bmfont.h"
#include "gui/gui.h"

#include <gtest/gtest.h>

namespace {

// The screen as the game runs it: set up from the shipped data, entered, and
// left with the play button pressed by scripted input.
class TreeScreenFlow : public tree_test::TreeFixture {
protected:
    // Static because the flip callback captures nothing and has to find its start and press frames
    // here.
    static inline long long startFlip = 0;
    static inline int pressAt = 0;

    void SetUp() override
    {
        TreeFixture::SetUp();
        frameTimer = std::make_shared<TDeltaTime>();
        frameTimer->SetFPS(60.f);
        treeScreen->setup();
        plat::headless::setMouse(400, 300);
    }
    void TearDown() override
    {
        // The callback uses treeScreen, which the base TearDown destroys, so it is removed first.
        // The button is released too, in case a test ended between press and release.
        plat::headless::onFlip(nullptr);
        plat::headless::releaseButton(1);
        for (auto* c : {&bombkiCatalog, &ozdobkiCatalog, &lampkiCatalog, &lancuchyCatalog, &dekoracjeCatalog})
            c->clear();
        frameTimer.reset();
        TreeFixture::TearDown();
    }
    // Presses play at frame `at` after entering; gives up after 2000 frames.
    static void scriptPlay(int at)
    {
        // Frames are counted from this call, since the flip counter keeps running across tests.
        startFlip = plat::headless::flipCount();
        pressAt = at;
        plat::headless::onFlip([] {
            const long long n = plat::headless::flipCount() - startFlip;
            if (n == pressAt) {
                plat::headless::setMouse(730, 548);
                plat::headless::pressButton(1);
            } else if (n == pressAt + 1) {
                // Released one frame after the press, so the screen gets a single click.
                plat::headless::releaseButton(1);
            } else if (n > 2000) {
                // Ends a loop that the button did not end; the flip count is then past 2000 and
                // the test's check on it fails.
                treeScreen->_exit = 1;
            }
        });
    }
};

TEST_F(TreeScreenFlow, SetupReadsTheShopAndTheScenePictures)
{
    EXPECT_EQ(treeScreen->kategorie.size(), 5u);
    EXPECT_EQ(treeScreen->pickedCat, treeScreen->kategorie.front());
    EXPECT_EQ(treeScreen->czubekX, 458);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(treeScreen->choinkaDay[i]);
        // After setup the night pictures are the ones in use, until prepare() chooses by level.
        EXPECT_EQ(treeScreen->choinka[i], treeScreen->choinkaNight[i]);
    }
    EXPECT_EQ(treeScreen->gfx, treeScreen->gfxNight);
    for (const auto& img : {treeScreen->gfxDay, treeScreen->kosz, treeScreen->sign[0], treeScreen->sign[1],
                            treeScreen->panelL, treeScreen->panelK, treeScreen->panelOko, treeScreen->panelP,
                            treeScreen->inactiveImg[4], treeScreen->activeImg[4], treeScreen->sun[2]})
        EXPECT_TRUE(img);
    for (const char16_t* id : {u"play", u"next", u"prev", u"eye"})
        EXPECT_TRUE(treeScreen->Gui->findItem(id)) << toUtf8(id);
}

TEST_F(TreeScreenFlow, PlayLeavesForTheNextLevelAndTheHeldProductStaysHeld)
{
    const auto held = treeScreen->kategorie.front()->produkty.front();
    scriptPlay(90);
    EXPECT_EQ(treeScreen->mainLoop(), u"MAIN-GAME");
    EXPECT_LT(plat::headless::flipCount() - startFlip, 2000);
    EXPECT_EQ(treeScreen->fade, 1.f);
    // Leaving puts the fade back to full and the panels back to their start, ready for the next
    // visit.
    EXPECT_EQ(treeScreen->_per, 0.f);
    // A product held when the screen is left is still held on the next visit.
    treeScreen->picked = held;
    // prepare() lets go of a product that costs more than the profile's stars, so this only holds
    // because the first shipped product costs no more than the fixture's 50.
    treeScreen->prepare();
    EXPECT_EQ(treeScreen->picked, held);
    EXPECT_EQ(treeScreen->wynik, u"PLAY");
}

TEST_F(TreeScreenFlow, PanelsSlideInOnlyAfterTheFadeAndEventsClearWhenFullyIn)
{
    treeScreen->prepare();
    treeScreen->EVENT_TREE_PUT = 1;
    frameDelta = 1.f;
    treeScreen->_updatePer();
    EXPECT_EQ(treeScreen->_per, 0.f); // still black
    treeScreen->fade = 0.f;
    // After 49 updates the panels are still short of their place and after 51 they are exactly
    // there. The event survives until the update that follows, so it is not lost during the slide.
    for (int i = 0; i < 49; ++i)
        treeScreen->_updatePer();
    EXPECT_LT(treeScreen->per, 1.f);
    EXPECT_EQ(treeScreen->EVENT_TREE_PUT, 1);
    treeScreen->_updatePer();
    treeScreen->_updatePer();
    EXPECT_EQ(treeScreen->per, 1.f);
    treeScreen->_updatePer();
    EXPECT_EQ(treeScreen->EVENT_TREE_PUT, 0);
}

TEST_F(TreeScreenFlow, StarCountShrinksForBigNumbers)
{
    // The stars, the expected text scale and the least y of the text: 999 is still drawn full
    // size, 1000 at 0.7 and 10000 at 0.5, each smaller size starting lower.
    const std::tuple<int, float, float> cases[] = {{999, 1.f, 0.f}, {1000, 0.7f, 5.f}, {10000, 0.5f, 10.f}};
    for (const auto& [stars, scale, y] : cases) {
        profile->stars = stars;
        ASSERT_FALSE(treeScreen->font->Image.empty());
        // The log is emptied first so that the first drawing of the font's page 0 found below
        // comes from this call; only that one is checked.
        plat::headless::clearDrawLog();
        treeScreen->_drawPanels();
        bool seen = false;
        for (const auto& call : plat::headless::drawLog()) {
            if (call.kind == plat::headless::DrawCall::ImageDraw && call.image == treeScreen->font->Image[0].get()) {
                EXPECT_FLOAT_EQ(call.scaleX, scale) << stars;
                EXPECT_GE(call.y, y) << stars;
                seen = true;
                break;
            }
        }
        EXPECT_TRUE(seen) << stars;
    }
}

} // namespace
