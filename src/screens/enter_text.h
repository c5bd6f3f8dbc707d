// The entry of a profile name (letters and digits, at most 12) over the screen
// behind. It fades in, takes typed characters one per frame once fully shown
// (keys typed earlier wait in the platform's queue) and closes at once on a
// choice. Returns the name, or "//" when cancelled (Escape always cancels).
#pragma once

#include "gui/ekran.h"

#include <memory>

class TEnterText : public TEkran {
public:
    static constexpr int MAX_NAME = 12;

    String entry;
    int time = 0;
    int switch_ = 1; // the cursor is shown
    plat::ImageFont font;

    void setup() override;
    void _drawBack();
    void _drawEntry();
    void _updateEntry();
    void draw() override;
    void update() override;
    void prepare(TEkran* screen, const String& title, const String& text, int hideCancel);
    // title is not shown; hideCancel non-zero hides the "cancel" button.
    String mainloop(TEkran* screen, const String& title, const String& text, int hideCancel);
    void _controlGUI();
    void _controlKeyboard();
    void goOk();
    void goCancel();
};

extern std::shared_ptr<TEnterText> enterText;
