// Board input: turns the mouse into moves. A press on a cell selects it, a
// press on an orthogonal neighbour of the selection swaps the two, a press on
// the selection again deselects it (a selected bonus fires), and a drag of
// 8 pixels or more swaps the pressed cell with its neighbour that way. The
// board keeps its own copy of the selection in TLevel::clicked.
#pragma once

#include "match3/level.h"

class TMatch3Game {
public:
    LevelPtr level;
    String state; // only "PLAY" would mean anything; nothing sets it
    TilePtr over;
    TilePtr clicked;
    float mx = 0.f, my = 0.f; // mouse position at the last press on a cell
    TilePtr lastOver;
    TilePtr _over; // the cell pressed while the button is down

    void setLevel(const LevelPtr& board);
    // The board's frame, then the mouse.
    void update();
    void setClicked(const TilePtr& t);
    void odznacz();
    // A bonus fires (1); otherwise 0.
    int checkIfBonus(const TilePtr& t);
    // A swap of a and b; refused swaps clear the selection too (see createSwapPair).
    void setChange(const TilePtr& a, const TilePtr& b);
    void clickTile(const TilePtr& t);
    int checkClickedTilePosition(const TilePtr& t) const;
    int checkTilesPositionRange(const TilePtr& a, const TilePtr& b) const;
    void move();
    void checkMove2();

private:
    void _updateLevel();
    void _updateState();
    void __update_PLAY();
};
