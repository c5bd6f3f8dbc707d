// The question asked when a new quest starts: "yes" is the relaxed mode (no
// clock), "no" the normal mode. Shown at once over the still main menu; it
// refreshes only the frame timer and the mouse, so no quit check runs while
// it is open.
#pragma once

#include "gui/ekran.h"

#include <memory>

class TGui;
class TBMFont;

class TPickMode : public TEkran {
public:
    std::shared_ptr<TGui> gui;
    String txt;
    plat::ImageFont _font;
    std::shared_ptr<TBMFont> font;

    void setup() override;
    void draw() override;
    void prepare();
    // 1 for "yes" or Enter (relaxed), 0 for "no" or Escape (normal).
    int mainLoop();
};

extern std::shared_ptr<TPickMode> pickMode;
