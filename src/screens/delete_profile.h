// The confirmation before a profile is deleted, faded in over the main menu.
// Answers are taken only while it is fully shown; the answer is returned once
// it has faded out again.
#pragma once

#include "gui/ekran.h"

#include <memory>

class TDeleteProfile : public TEkran {
public:
    int wynik = 0; // 1 delete, 0 keep; hides the screen's result text on purpose

    void setup() override;
    void _drawBack();
    void draw() override;
    void update() override;
    void prepare();
    // 1 for "OK" or Enter, 0 for "cancel" or Escape.
    int mainLoop();
};

extern std::shared_ptr<TDeleteProfile> deleteProfile;
