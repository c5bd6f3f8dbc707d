// The screen between opening the window and the first menu: seven loading
// parts run in a fixed order while a background and a row of seven progress
// dots show; it fades in from black before the first part and out after the last.
// The parts load while the fade-in's frames go on (each drawn as its time
// comes, between two files read), and a dot that a part lights during the
// fade-in shows after it, each dot in its own frame, in order.
#pragma once

#include "gui/ekran.h"

#include <array>
#include <memory>

class TLoadingScreen : public TEkran {
public:
    plat::Image back;    // drawn at (0, 0)
    plat::Image loadTxt; // loaded, never drawn
    std::array<plat::Image, 2> dot; // [0] gives the row's spacing, [1] is drawn
    int p = 0;           // parts done and shown
    int maxProgress = 7; // number of dots
    int partsDone = 0;   // parts done, shown or not yet
    bool fadingIn = false;
    float fadeA = 0.f;   // the fade-in's black overlay

    // Loads the four images (works before the window is open).
    TLoadingScreen();
    ~TLoadingScreen() override;

    void _drawBack();
    // Dot i (from 1) at x = w/2 - (7 * s)/2 + s/2 + (i - 1) * s, s = spacing image width + 25,
    // y = height * 0.8 + 25; bright when done, faint when pending.
    void _drawProgress();
    void draw2();
    void draw() override;
    // Starts the fade-in and draws its first frame; loads go on under it.
    void fadeMeUp();
    void PART1();
    void PART2();
    void PART3();
    void PART4();
    void PART5();
    void PART6();
    void PART7();
    // Polls events and lights the next dot: at once when nothing is waiting
    // to be shown, else after what is.
    void progress();
    // One frame of what is waiting: the fade-in's next, else the next dot.
    void nextFrame();
    // Draws, paced, whatever is still waiting to be shown.
    void showPending();
    // Once everything is shown.
    void fadeMeDown();
};

extern std::shared_ptr<TLoadingScreen> loadingScreen;
