// The move hint: two neighbouring cells that can be swapped into a match,
// shown 5000 ms after its last reset for 15000 ms, fading in and out while two
// copies of a small picture pulse between the cells. Every match test of the
// board resets it fully, so any move hides the hint and restarts the wait.
#pragma once

#include "match3/tile.h"

class TTileMatch {
public:
    TilePtr tile1; // the upper or left cell
    TilePtr tile2; // below or right of tile1
    String kier;   // "PRAWO" or "DOL"
    int time = 0;  // clock ms from which the hint is visible
    int time2 = 0; // how long it stays
    float a = 0.f;
    float dA = 0.f;
    int visible = 0;
    int start = 0; // a hint is running
    float frame = 0.f;
    float per = 0.f; // pulse 0..1
    float dPer = 0.f;

    // Loads tileMatchImage once; a missing picture draws nothing.
    static void setup();
    void draw() const;
    void update();
    // Re-arms the hint with its current cells.
    void reset();
    // Drops the cells and restarts the wait.
    void resetFull();
};

// "gfx/effects/match2.png", handled at its centre.
extern plat::Image tileMatchImage;
