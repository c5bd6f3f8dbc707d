/*
 * Runs the per-frame step that widgets share. update() tests the active mouse against the corners
 * in dim, lets a hot key force a click, hands over to updateMe() for the kinds accepted by
 * hasKindUpdate(), then ramps scale and alpha toward their targets. Hit tests read only the
 * derived corners, so code that changes x, y, w or h directly must refresh them as well, while
 * move() keeps both in step.
 */
#include "gui/gui_object.h"

#include "core/frame_timer.h"
#include "gui/mouse.h"
#include "platform/platform.h"

bool hasKindUpdate(int kind)
{
    switch (kind) {
    case GUI_CLASS_BUTTON:
    case GUI_CLASS_TEXTLIST:
    case GUI_CLASS_WINDOW:
    case GUI_CLASS_TEXT:
    case GUI_CLASS_ANIM:
    case GUI_CLASS_SUWAK:
    case GUI_CLASS_TEXTENTRY:
    case GUI_CLASS_BELKA:
    case GUI_CLASS_CONTROL:
        return true;
    default:
        return false;
    }
}

void TDim::update()
{
    x1 = x;
    y1 = y;
    x2 = x + w;
    y2 = y + h;
}

// The corners stay zero until TDim::update() or the widget's own code derives them, so do that
// before relying on a hit test.
std::shared_ptr<TDim> createDim(int x, int y, int w, int h)
{
    auto d = std::make_shared<TDim>();
    d->x = static_cast<float>(x);
    d->y = static_cast<float>(y);
    d->w = static_cast<float>(w);
    d->h = static_cast<float>(h);
    return d;
}

std::shared_ptr<TDim> createDimAt(int x, int y)
{
    auto d = std::make_shared<TDim>();
    d->x = static_cast<float>(x);
    d->y = static_cast<float>(y);
    return d;
}

std::shared_ptr<TRGB> createRGB(int r, int g, int b)
{
    return std::make_shared<TRGB>(TRGB{r, g, b});
}

TGuiObject::TGuiObject()
{
    // A virtual call made here does not reach a derived override; the base clear() runs.
    clear();
}

void TGuiObject::move(float dx, float dy)
{
    if (!dim) {
        return;
    }
    dim->x += dx;
    dim->x1 += dx;
    dim->x2 += dx;
    dim->y += dy;
    dim->y1 += dy;
    dim->y2 += dy;
}

void TGuiObject::setPosition(int x, int y)
{
    if (!dim) {
        return;
    }
    // From an anchor at 10.5, a target of 20 gives a difference of 9.5, cut to 9, so the widget
    // ends at 19.5.
    move(static_cast<float>(static_cast<int>(static_cast<float>(x) - dim->x)),
         static_cast<float>(static_cast<int>(static_cast<float>(y) - dim->y)));
}

void TGuiObject::clear()
{
    _v = 1;
    _a = 1;
    _over = 0;
    _clicked = 0;
}

void TGuiObject::update(float dx, float dy)
{
    if (_v && _a) {
        const TMouse* m = getActiveMouse();
        // Both edges count as inside. Without a mouse or a rectangle the widget is not hovered.
        const bool over = m && dim && m->x >= dim->x1 + dx && m->x <= dim->x2 + dx && m->y >= dim->y1 + dy &&
                          m->y <= dim->y2 + dy;
        if (over) {
            _over = 1;
            _clicked = m->leftPressed ? 1 : 0;
            _holded = m->leftHolded ? 1 : 0;
        } else {
            _over = 0;
            _clicked = 0;
        }
    } else {
        _over = 0;
        _clicked = 0;
    }
    // The hot key works on a hidden widget too; the first query consumes the press.
    if (_a && _key != 0 && plat::keyHit(_key) > 0) {
        _clicked = 1;
        _over = 1;
    }
    // Comes after the flags are set, so updateMe() sees this frame's hover and click. The offset
    // is cut to whole pixels on the way: 2.7 arrives as 2.
    updateClass(static_cast<int>(dx), static_cast<int>(dy));
    updateParams();
}

void TGuiObject::updateClass(int dx, int dy)
{
    if (hasKindUpdate(_class)) {
        updateMe(static_cast<float>(dx), static_cast<float>(dy));
    }
}

void TGuiObject::updateParams()
{
    // With wzr at 0.03 and frameDelta at 1, a fade from 1 to 0 takes 34 updates, the last one a
    // shorter step.
    const float s = wzr * frameDelta;
    _scale = rampToward(_scale, _dScale, s);
    _alpha = rampToward(_alpha, _dAlpha, s);
}

void TGuiObject::wygasAlpha()
{
    _dAlpha = 0;
}

void TGuiObject::wygasScale()
{
    _dScale = 0;
}

void TGuiObject::_drawFrame()
{
    if (dim) {
        plat::setColor(255, 0, 0);
        plat::setAlpha(1);
        plat::setScale(1, 1);
        plat::drawLine(dim->x1, dim->y1, dim->x2, dim->y1);
        plat::drawLine(dim->x2, dim->y1, dim->x2, dim->y2);
        plat::drawLine(dim->x2, dim->y2, dim->x1, dim->y2);
        plat::drawLine(dim->x1, dim->y2, dim->x1, dim->y1);
    }
    plat::setColor(255, 255, 255);
}

void TGuiObject::draw(float dx, float dy) {}

void TGuiObject::setKey(int code)
{
    _key = code;
}

void TGuiObject::setRGB(int r, int g, int b)
{
    rgb = createRGB(r, g, b);
}

void TGuiObject::setState(int visible, int active)
{
    _v = visible;
    _a = active;
}

void TGuiObject::countDims() {}

void TGuiObject::countDims2() {}

void TGuiObject::updateMe(float dx, float dy) {}
