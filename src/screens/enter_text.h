// The entry of a profile name (letters and digits, at most 12) over the screen
// behind. It fades in, takes typed characters one per frame once fully shown
// (keys typed while it fades in wait in the platform's queue; those typed
// before it opened are dropped) and closes at once on a choice. Returns the
// name, or "//" when cancelled (Escape always cancels). A name the caller's
// check refuses keeps the entry open with the check's message under it.
#pragma once

#include "gui/ekran.h"

#include <functional>
#include <memory>

class TEnterText : public TEkran {
public:
    static constexpr int MAX_NAME = 12;

    // The message why a name cannot be used; "" when it can.
    using NameCheck = std::function<String(const String& name)>;

    String entry;
    int time = 0;
    int switch_ = 1; // the cursor is shown
    plat::ImageFont font;
    NameCheck check;
    String notice; // shown under the entry until the name is edited

    void setup() override;
    void _drawBack();
    void _drawEntry();
    void _updateEntry();
    void draw() override;
    void update() override;
    void _drawNotice();
    void prepare(TEkran* screen, const String& title, const String& text, int hideCancel,
                 NameCheck nameCheck = {});
    // title is not shown; hideCancel non-zero hides the "cancel" button.
    String mainloop(TEkran* screen, const String& title, const String& text, int hideCancel,
                    NameCheck nameCheck = {});
    void _controlGUI();
    void _controlKeyboard();
    void goOk();
    void goCancel();
};

extern std::shared_ptr<TEnterText> enterText;
