// The credits over the main menu: a full-screen picture fades in while the
// lines of "data/credits.dat" slide into place from either side; a left click
// fades it all out. The main menu opens it after it has been idle.
#pragma once

#include "gui/ekran.h"

#include <array>
#include <memory>
#include <vector>

class TBMFont;

class TCreditsTxt {
public:
    String txt;
    int fontN = 0; // 0 or 1
    float x = 0.f, y = 0.f;
    float dx = 0.f, dy = 0.f; // resting anchor
    float per = 0.f;          // slide progress 0..1
    float rPer = 0.f;         // remaining distance factor 1 -> 0
    int kier = 0;             // non-zero: left edge anchored, slides in from the right

    virtual ~TCreditsTxt() = default;
    virtual void draw();
    virtual void update();
    virtual void reset();
};

class TCredits : public TEkran {
public:
    plat::Image img;
    std::vector<std::shared_ptr<TCreditsTxt>> creditsList;

    void setup() override;
    void draw() override;
    void update() override;
    virtual void prepare();
    // Runs until a left click has faded the screen out; always 0.
    virtual int mainLoop();
};

extern std::shared_ptr<TCredits> credits;
extern std::array<std::shared_ptr<TBMFont>, 2> creditsFonts;
