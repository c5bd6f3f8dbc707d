/*
 * Builds framed panels and passes drawing and updating down to their child widgets. A window is
 * created from layout entries or directly, receives its rectangle and theme, and then has its
 * stretch factors computed; drawing uses those stored factors and does not derive them again. The
 * child list is walked in order, so later children are drawn over earlier ones.
 */
#include "gui/window.h"

#include "core/game_links.h"
#include "core/strings.h"
#include "gui/theme.h"
#include "platform/platform.h"

namespace {

// The values index the theme's oknoImg array, so their order has to match the order in which the
// theme stores its images.
enum FramePiece : int { LEFT_UP, UP, RIGHT_UP, RIGHT, RIGHT_DOWN, DOWN, LEFT_DOWN, LEFT, CENTRE };

// The screen size a centred window is centred on; the recorded windowed-mode
// size when there is one, else the open graphics area.
int centringWidth()
{
    return screenWidth > 0 ? screenWidth : plat::graphicsWidth();
}

int centringHeight()
{
    return screenHeight > 0 ? screenHeight : plat::graphicsHeight();
}

} // namespace

// Children receive the container's corner plus the incoming offset: a container at (100, 50) drawn
// with (10, 0) passes on (110, 50). Without a rectangle the offset goes through unchanged.
void TControl::draw(float dx, float dy)
{
    rysujObiekty(dim ? dim->x + dx : dx, dim ? dim->y + dy : dy);
}

void TControl::updateMe(float dx, float dy)
{
    updateObiekty(dim ? dim->x + dx : dx, dim ? dim->y + dy : dy);
}

void TControl::rysujObiekty(float dx, float dy)
{
    for (const auto& child : listaObiektow) {
        child->draw(dx, dy);
    }
}

void TControl::updateObiekty(float dx, float dy)
{
    // A child must not remove itself from this list during its update, as that would invalidate
    // the iterator of this loop.
    for (const auto& child : listaObiektow) {
        child->update(dx, dy);
    }
}

void TControl::dodajObiekt(const GuiObjectPtr& widget)
{
    // Dropping null here is what lets the loops above use each child without a check.
    if (widget) {
        listaObiektow.push_back(widget);
    }
}

void TWindow::obliczSkale()
{
    if (!theme || !dim) {
        return;
    }
    const auto& img = theme->oknoImg;
    const auto sumW = static_cast<float>(plat::imageWidth(img[LEFT_UP]) + plat::imageWidth(img[RIGHT_UP]));
    const auto sumH = static_cast<float>(plat::imageHeight(img[LEFT_UP]) + plat::imageHeight(img[RIGHT_UP]));
    // A missing piece keeps its factor as it was.
    if (plat::imageWidth(img[UP]) > 0) {
        // The stretch that fills the space between the corners: a window 300 wide with two
        // 20-pixel corners and an edge image 10 wide gives (300 - 40) / 10 = 26. A window narrower
        // than its corners would get a negative factor. The test above also prevents a division by
        // zero.
        skala[0] = (dim->w - sumW) / static_cast<float>(plat::imageWidth(img[UP]));
    }
    if (plat::imageHeight(img[RIGHT]) > 0) {
        skala[1] = (dim->h - sumH) / static_cast<float>(plat::imageHeight(img[RIGHT]));
    }
    if (plat::imageWidth(img[CENTRE]) > 0) {
        skala[2] = (dim->w - sumW) / static_cast<float>(plat::imageWidth(img[CENTRE]));
    }
    if (plat::imageHeight(img[CENTRE]) > 0) {
        skala[3] = (dim->h - sumH) / static_cast<float>(plat::imageHeight(img[CENTRE]));
    }
    incX = static_cast<float>(plat::imageWidth(img[LEFT_UP]));
    incY = incX;
}

void TWindow::draw(float dx, float dy)
{
    if (!theme || !dim) {
        return;
    }
    const auto& img = theme->oknoImg;
    const float x = dim->x;
    const float y = dim->y;
    const float w = dim->w;
    const float h = dim->h;
    // A window without its own colour uses a default-constructed TRGB.
    const TRGB colour = rgb ? *rgb : TRGB{};
    plat::setColor(colour.r, colour.g, colour.b);
    plat::setAlpha(_alpha);

    plat::setScale(1, 1);
    plat::drawImage(img[LEFT_UP], x + dx, y + dy);
    plat::drawImage(img[RIGHT_UP], x + w + dx, y + dy);
    plat::drawImage(img[RIGHT_DOWN], x + w + dx, y + h + dy);
    plat::drawImage(img[LEFT_DOWN], x + dx, y + h + dy);

    // Both horizontal edges share one factor, measured on the top image alone, so the bottom image
    // needs the same width to fill its side. The vertical edges likewise share the factor of the
    // right one.
    plat::setScale(skala[0], 1);
    plat::drawImage(img[UP], x + incX + dx, y + dy);
    plat::drawImage(img[DOWN], x + incX + dx, y + h + dy);
    plat::setScale(1, skala[1]);
    plat::drawImage(img[RIGHT], x + w + dx, y + incY + dy);
    plat::drawImage(img[LEFT], x + dx, y + incY + dy);

    plat::setScale(skala[2], skala[3]);
    plat::drawImage(img[CENTRE], x + incX + dx, y + incY + dy);

    // Scale is platform state; without this reset the children would be drawn with the stretch of
    // the centre piece. Colour and alpha are still the window's when the children start.
    plat::setScale(1, 1);
    rysujObiekty(x, y);
}

void TWindow::updateMe(float dx, float dy)
{
    TControl::updateMe(dx, dy);
}

WindowPtr TWindow::CreateFromList(const String& id, const LayoutEntries& entries, TGui* gui)
{
    // Used as they are when POSITION is absent, which gives an empty rectangle at the origin. For
    // repeated keys the later entry wins.
    int pos[4] = {0, 0, 0, 0};
    std::shared_ptr<TTheme> theme;
    int visible = 1;
    int active = 1;
    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        if (key == u"POSITION") {
            layoutInts(entry._value, pos, 4);
        } else if (key == u"THEME") {
            theme = findTheme(entry._value, gui);
        } else if (key == u"VISIBLE") {
            visible = layoutFlag(entry._value);
        } else if (key == u"ACTIVE") {
            active = layoutFlag(entry._value);
        }
    }
    // An unknown theme id arrives as null and is replaced by the newest theme there. The two zeros
    // switch centring off, so the declared position stands.
    return createWindow(id, pos[0], pos[1], pos[2], pos[3], theme, 0, 0, visible, active);
}

WindowPtr createWindow(const String& id, int x, int y, int w, int h, const std::shared_ptr<TTheme>& theme,
                       int centreX, int centreY, int visible, int active)
{
    auto window = std::make_shared<TWindow>();
    if (centreX) {
        // Replaces the x that was passed in: a window 300 wide on a screen of 800 starts at 250.
        x = (centringWidth() - w) / 2;
    }
    if (centreY) {
        y = (centringHeight() - h) / 2;
    }
    window->dim = createDim(x, y, w, h);
    window->dim->update();
    // Chosen once, at creation; themes created later do not change this window.
    window->theme = theme ? theme : lastTheme;
    if (!window->theme) {
        showError(u"No theme for window object!");
    }
    window->_id = id;
    window->_v = visible;
    window->_a = active;
    // Needs the rectangle and the theme set above. Without a theme it returns at once and the
    // factors stay 1.
    window->obliczSkale();
    window->listaObiektow.clear();
    window->_class = GUI_CLASS_WINDOW;
    return window;
}
