// Containers of child widgets and the framed window panel. A window is drawn
// from its theme's nine frame images: corners as they are, edges and centre
// stretched by factors that obliczSkale derives from the rectangle (call it
// after changing the size). Without a theme a window draws nothing but still
// takes clicks.
#pragma once

#include "gui/gui.h"
#include "gui/gui_object.h"

#include <array>
#include <list>
#include <memory>

class TTheme;

// Children are updated and drawn relative to the container's corner.
class TControl : public TGuiObject {
public:
    std::list<GuiObjectPtr> listaObiektow;
    std::shared_ptr<TTheme> theme;

    void draw(float dx, float dy) override;
    void updateMe(float dx, float dy) override;
    // Draws every child, hidden ones too, offset by (dx, dy).
    virtual void rysujObiekty(float dx, float dy);
    virtual void updateObiekty(float dx, float dy);
    // Null widgets are not added.
    virtual void dodajObiekt(const GuiObjectPtr& widget);
};

class TWindow : public TControl {
public:
    String title;
    // [0] top and bottom edges across, [1] left and right edges down, [2] and [3] the centre
    std::array<float, 4> skala{1.f, 1.f, 1.f, 1.f};
    float incX = 0;
    float incY = 0;

    void draw(float dx, float dy) override;
    void updateMe(float dx, float dy) override;
    virtual void obliczSkale();

    // A WINDOW declaration: POSITION "x y w h", THEME id (else the newest
    // theme), VISIBLE, ACTIVE.
    static std::shared_ptr<TWindow> CreateFromList(const String& id, const LayoutEntries& entries, TGui* gui);
};

using WindowPtr = std::shared_ptr<TWindow>;

// A window at (x, y) of w x h; with a centring flag set that coordinate is
// centred on the screen. A null theme takes the newest theme; with none at all
// a notice and a window without a theme.
WindowPtr createWindow(const String& id, int x, int y, int w, int h, const std::shared_ptr<TTheme>& theme,
                       int centreX = 0, int centreY = 0, int visible = 1, int active = 1);
