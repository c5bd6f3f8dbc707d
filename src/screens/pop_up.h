// A general yes/no or OK message box whose window grows with its wrapped
// text. Shown at once over the screen behind; it refreshes only the frame
// timer and the mouse, so no quit check runs while it is open.
#pragma once

#include "gui/ekran.h"

#include <memory>

class TGui;

class TPopUp : public TEkran {
public:
    std::shared_ptr<TGui> gui;
    String txt;
    plat::ImageFont _font;

    void setup() override;
    // Sizes the window "main" to the text and moves the buttons under it.
    void oblicz();
    void draw() override;
    void prepare(const String& text, TEkran* screen, int withNo);
    // 1 for "yes" or Enter, 0 for "no" or Escape; withNo 0 hides "no".
    int mainLoop(const String& text, TEkran* screen, int withNo);
};

extern std::shared_ptr<TPopUp> popUp;

// The yes/no dialogs' shared steps. The answer is 1 for "yes" or Enter, 0 for
// "no" or Escape, -1 while there is none.
int yesNoAnswer(TGui& gui);
// A frame's refresh: only the frame timer, the mouse and the dialog's layout.
void updateYesNoDialog(TGui& gui);
// The screen behind (if any), then the dialog's layout over it.
void drawDialogOver(TEkran* behind, TGui& gui);

int popUpYesNo(const String& text, TEkran* screen);
int popUpOk(const String& text, TEkran* screen);
