// Board input by drag: a press on a cell, held, then moved far enough along
// one axis swaps the pressed cell with its neighbour that way, once.
#include "match3/board_test_support.h"

#include "gui/mouse.h"

namespace boardtest {
namespace {

struct DragCase {
    const char* name;
    int r, c;   // the pressed cell
    int dx, dy; // the pointer's move after the hold
    int tr, tc; // the swap target; -1 for no swap
    bool stillHeld; // the drag is still pending (the button was not flushed)
};

// (2, 3) is chained; column 1 and row 1 border the ring.
const std::vector<String> dragBoard = {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 c5 4 5 #", u"# 1 2 1 3 1 #"};

TEST_F(BoardTest, DragSwapsWithTheNeighbourItPointsAt)
{
    const DragCase cases[] = {
        {"seven pixels are not enough", 2, 2, 7, 0, -1, -1, true},
        {"eight to the left", 2, 2, -8, 0, 2, 1, false},
        {"eight up", 2, 2, 0, -8, 1, 2, false},
        {"eight down", 2, 2, 0, 8, 3, 2, false},
        {"a tie is vertical", 2, 2, 8, -8, 1, 2, false},
        {"the ring is never a target", 2, 1, -8, 0, -1, -1, true},
        {"the top row cannot go up", 1, 3, 0, -8, -1, -1, true},
        {"a chained neighbour consumes the drag", 2, 2, 8, 0, -1, -1, false},
    };
    for (const DragCase& d : cases) {
        SCOPED_TRACE(d.name);
        BoardRun run(4);
        ASSERT_TRUE(run.load(board(dragBoard)));
        const TTile& pressed = run.cell(d.r, d.c);
        const int x = static_cast<int>(pressed.constX);
        const int y = static_cast<int>(pressed.constY);
        plat::headless::setMouse(x, y);
        plat::headless::pressButton(1);
        run.step(8); // held for more than 100 ms
        ASSERT_TRUE(flyingTiles.empty());
        plat::headless::setMouse(x + d.dx, y + d.dy);
        run.step();
        if (d.tr < 0) {
            EXPECT_TRUE(flyingTiles.empty());
        } else {
            ASSERT_EQ(flyingTiles.size(), 1u);
            const FlightPtr& pair = flyingTiles.front();
            ASSERT_TRUE(pair->fly1);
            EXPECT_EQ(pair->fly1->tile.get(), &pressed);
            EXPECT_EQ(pair->fly1->dTile.get(), &run.cell(d.tr, d.tc));
            EXPECT_EQ(run.input->clicked, nullptr);
        }
        EXPECT_EQ(plat::mouseDown(1), d.stillHeld);
        if (!d.stillHeld) {
            // Moving on makes no further swap: the button counts as released.
            plat::headless::setMouse(x + 2 * d.dx, y + 2 * d.dy);
            run.step(2);
            EXPECT_LE(run.flightsStarted, 2);
        }
        plat::headless::releaseButton(1);
        ASSERT_TRUE(run.runUntilRest());
        EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
    }
}

} // namespace
} // namespace boardtest
