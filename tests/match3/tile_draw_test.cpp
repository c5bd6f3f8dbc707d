// How a cell draws: its tile and shadow, the selection wobble, the breaking
// plate over its new back, the chain overlays, and nothing while a flight
// carries its tile. Read from the headless draw log.
#include "match3/board_test_support.h"

#include "match3/flying_tile.h"

#include <cmath>

namespace boardtest {
namespace {

class TileDrawing : public BoardTest {
protected:
    void SetUp() override
    {
        // Pictures of the drawn size for the kinds and backs the boards use.
        for (const auto& kind : tilesCatalog)
            kind->img[2] = plat::createImage(42, 42);
        for (const auto& back : tileBacksCatalog)
            back->img[2] = plat::createImage(42, 42);
        chain1Images[2] = plat::createImage(42, 42);
        chain2Images[2] = plat::createImage(42, 42);
        ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 c4 5 cc4 5 #",
                                    u"# 1 ccc2 p3 1 3 #"})));
    }
    void TearDown() override { loadCatalogues(fixtureFolder()); }

    std::vector<plat::headless::DrawCall> drawCell(TTile& cell, bool back = false)
    {
        plat::headless::clearDrawLog();
        if (back)
            cell._drawBack();
        else
            cell.draw();
        return plat::headless::drawLog();
    }

    static const plat::TImage* picture(const plat::Image& img) { return img.get(); }

    BoardRun run{1};
};

TEST_F(TileDrawing, IdleTileDrawsItsShadowItselfAndItsHoverLight)
{
    TTile& cell = run.cell(1, 1);
    const auto calls = drawCell(cell);
    ASSERT_EQ(calls.size(), 3u);
    const auto& shadow = calls[0];
    EXPECT_EQ(shadow.image, picture(cell.td->img[2]));
    EXPECT_EQ(shadow.x, cell.x + 3.f);
    EXPECT_EQ(shadow.y, cell.y + 2.f);
    EXPECT_EQ(shadow.r + shadow.g + shadow.b, 0);
    EXPECT_EQ(shadow.alpha, 0.5f);
    const auto& tile = calls[1];
    EXPECT_EQ(tile.x, cell.x);
    EXPECT_EQ(tile.r, 255);
    EXPECT_EQ(tile.alpha, 1.f);
    EXPECT_EQ(tile.blend, plat::ALPHABLEND);
    // The brightening copy shows as far as the hover glow has risen, and
    // stays faint at its full height: a hover is weaker than a selection.
    const auto& light = calls[2];
    EXPECT_EQ(light.blend, plat::LIGHTBLEND);
    EXPECT_EQ(light.alpha, 0.f);
    cell.overA = 0.6f;
    EXPECT_NEAR(drawCell(cell)[2].alpha, 0.18f * 0.6f, 1e-6f);
    cell.overA = 1.f;
    EXPECT_LE(drawCell(cell)[2].alpha, 0.2f);
}

TEST_F(TileDrawing, ChainOverlayFollowsTheLayerCount)
{
    struct Case {
        int r, c;
        const plat::TImage* overlay;
    };
    for (const Case& k : {Case{2, 2, picture(chain1Images[2])}, Case{2, 4, picture(chain2Images[2])},
                          Case{3, 2, nullptr}, Case{1, 1, nullptr}}) {
        const auto calls = drawCell(run.cell(k.r, k.c));
        const bool chained = calls.size() == 4;
        EXPECT_EQ(chained, k.overlay != nullptr) << k.r << ", " << k.c;
        if (chained) {
            EXPECT_EQ(calls.back().image, k.overlay);
        }
    }
}

TEST_F(TileDrawing, SelectedTileRocksAtFullScale)
{
    run.click(1, 3);
    run.step(20);
    TTile& cell = run.cell(1, 3);
    ASSERT_EQ(cell._isClicked, 1);
    const auto calls = drawCell(cell);
    ASSERT_EQ(calls.size(), 3u);
    const float angle = cell.wobbleAngle();
    EXPECT_NE(angle, 0.f);
    EXPECT_EQ(calls[0].rotation, static_cast<float>(static_cast<int>(angle)));
    EXPECT_EQ(calls[1].rotation, angle);
    EXPECT_EQ(calls[1].scaleX, 1.f);
    EXPECT_EQ(calls[2].rotation, angle);
}

TEST_F(TileDrawing, FlyingTileIsDrawnByItsFlightOnly)
{
    ASSERT_TRUE(run.swap(1, 1, 1, 2));
    run.step(3);
    EXPECT_TRUE(drawCell(run.cell(1, 1)).empty());
    plat::headless::clearDrawLog();
    flyingTiles.front()->draw();
    const auto& calls = plat::headless::drawLog();
    ASSERT_EQ(calls.size(), 4u); // shadow and tile of each half
    EXPECT_EQ(calls[1].alpha, 1.f);
    EXPECT_EQ(calls[1].rotation, 0.f);
    EXPECT_GT(calls[1].x, run.cell(1, 1).x);
    EXPECT_LT(calls[1].x, run.cell(1, 2).x);
}

TEST_F(TileDrawing, BreakingPlateSpinsAwayOverTheNewBack)
{
    TTile& cell = run.cell(3, 3);
    const TileBackPtr plate = cell.tileBack;
    cell.backS = 1.f;
    cell.destroy(0);
    run.step(5);
    ASSERT_EQ(cell.state, u"DESTROY");
    const auto calls = drawCell(cell, true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].image, picture(findTileBack(1)->img[2]));
    EXPECT_EQ(calls[1].image, picture(plate->img[2]));
    EXPECT_NEAR(calls[1].rotation, 360.f * cell.alpha, 1e-3f);
    EXPECT_NEAR(calls[1].scaleX, cell.alpha, 1e-6f);
    EXPECT_LT(cell.alpha, 1.f);
}

TEST_F(TileDrawing, DelayedIntroDrawsNothingYet)
{
    TTile& cell = run.cell(1, 1);
    cell.startDrawing1(500);
    run.step();
    EXPECT_TRUE(drawCell(cell, true).empty());
    const auto calls = drawCell(cell);
    ASSERT_EQ(calls.size(), 1u); // the shadow only, at alpha 0
    EXPECT_EQ(calls[0].alpha, 0.f);
}

} // namespace
} // namespace boardtest
