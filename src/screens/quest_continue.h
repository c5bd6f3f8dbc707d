// Asks whether to resume the saved quest, start a new one or go back.
// No state opens it: the main menu decides on its own.
#pragma once

#include "gui/ekran.h"

#include <memory>

class TQuestContinue : public TEkran {
public:
    void setup() override;
    void draw() override;
    void update() override;
    virtual void _drawBack();
    virtual void prepare(TEkran* screen);
    // "RESUME", "NEW", or "" when the player backs out.
    virtual String mainLoop(TEkran* screen);
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void goExit();
    virtual void goResume();
    virtual void goStartNew();

protected:
    // Loads the layout at `path` (the free-play dialog differs only in this).
    void loadLayout(const String& path);
};
