// The pause menu over the board: resume, restart the level, the settings
// dialog, or back to the main menu. The board keeps animating behind it.
#pragma once

#include "gui/ekran.h"

#include <memory>

class TInGameMenu : public TEkran {
public:
    int toExit = 0;
    String wynik; // "RESUME", "RESTART" or "MAIN-MENU"

    void setup() override;
    void draw() override;
    void update() override;
    virtual void _drawBack();
    virtual void _updateBack();
    virtual void prepare();
    virtual String mainLoop();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void goOptions();

private:
    void close(const String& result);
};

extern std::shared_ptr<TInGameMenu> inGameMenu;
