// The screen between opening the window and the first menu: seven loading
// parts run in a fixed order while a background and a row of seven progress
// dots show; it fades in from black before the first part and out after the last.
#pragma once

#include "gui/ekran.h"

#include <array>
#include <memory>

class TLoadingScreen : public TEkran {
public:
    plat::Image back;    // drawn at (0, 0)
    plat::Image loadTxt; // loaded, never drawn
    std::array<plat::Image, 2> dot; // [0] gives the row's spacing, [1] is drawn
    int p = 0;           // parts done
    int maxProgress = 7; // number of dots

    // Loads the four images (works before the window is open).
    TLoadingScreen();

    void _drawBack();
    // Dot i (from 1) at x = w/2 - (7 * s)/2 + s/2 + (i - 1) * s, s = spacing image width + 25,
    // y = height * 0.8 + 25; bright when done, faint when pending.
    void _drawProgress();
    void draw2();
    void draw() override;
    void fadeMeUp();
    void PART1();
    void PART2();
    void PART3();
    void PART4();
    void PART5();
    void PART6();
    void PART7();
    // Polls events, lights the next dot and presents the frame.
    void progress();
    void fadeMeDown();
};

extern std::shared_ptr<TLoadingScreen> loadingScreen;
