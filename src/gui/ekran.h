// The base of every screen, dialog and manager that takes over the frame loop:
// the result string, the exit flag, the dialog alpha and the black fade overlay
// with their targets, the optional layout and the screen drawn behind a dialog.
// Ramps land exactly on their targets whatever the frame delta.
#pragma once

#include "platform/platform.h"

#include <memory>

class TGui;

class TEkran {
public:
    String id = u"Screen Object";
    String wynik;         // the result of mainLoop (a state name for full screens)
    int _exit = 0;        // 1 when the loop is to end
    float alpha = 1.f;    // a dialog's opacity, copied into its widgets
    float dAlpha = 1.f;
    float fade = 0.f;     // the black overlay: 0 clear, 1 black
    float dFade = 0.f;
    float fadeSpeed = 0.05f;
    std::shared_ptr<TGui> Gui;
    TEkran* ekran = nullptr; // the screen drawn behind this one; screens live for the whole run
    int _startTime = 0;

    TEkran() = default;
    virtual ~TEkran() = default;
    TEkran(const TEkran&) = delete;
    TEkran& operator=(const TEkran&) = delete;

    // Loads the screen's resources, once, from the loading screen.
    virtual void setup() {}
    virtual void _drawGui();
    // Black over the whole graphics area at alpha `fade`, whatever scale and rotation were set.
    virtual void _drawFade();
    virtual void _drawMouse();
    virtual void draw() {}
    virtual void _updateFade();
    virtual void _updateAlpha();
    // Forces every widget's alpha (and its target) to the screen's alpha, then updates the layout.
    virtual void _updateGui();
    virtual void update() {}
    // One frame of a modal loop: clear, update, draw and show it.
    void _runFrame();
    // The screen as drawn by draw(), grabbed from the back buffer.
    virtual plat::Pixmap _getMyScreen();
    virtual void STANDARD_DATA();

    // End tests of the modal loop: a full screen has faded to black, a dialog has faded out.
    bool fadedToBlack() const { return fade == 1.f && dFade == 1.f; }
    bool fadedOut() const { return dAlpha == 0.f && alpha == 0.f; }
};

// Drops pending clicks and key presses so a dialog does not act on the ones that opened it.
void flushInput();
// White, opaque, alpha-blended, unrotated and unscaled: the drawing state screens start from.
void resetDrawState();
