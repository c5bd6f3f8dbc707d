/*
 * Samples the mouse into a TMouse that widgets reach through getActiveMouse(), and draws its
 * cursor, animated or still. update() refreshes buttons, position and cursor frame in one go, so
 * it should run before the widgets that read them. The button flags are shared state: a widget may
 * clear leftPressed to keep a press from those updated after it.
 */
#include "gui/mouse.h"

#include "core/strings.h"

#include <cstdlib>

std::shared_ptr<TMouse> mouse;

namespace {

constexpr int HOLD_MS = 100;

TMouse* activeMouse = nullptr;

} // namespace

// ---------------------------------------------------------------- TCursor

void TCursor::draw(int x, int y) const
{
    plat::setColor(255, 255, 255);
    plat::setScale(1.f, 1.f);
    plat::setAlpha(1.f);
    // A still cursor has _maxFrames at 0 and so uses frame 0.
    const int frame = _frame > 0 && _maxFrames > 0 ? _frame : 0;
    plat::drawImage(_img, static_cast<float>(x), static_cast<float>(y), frame);
}

int TCursor::update()
{
    if (_timeDelta <= 0 || _maxFrames <= 0)
        return 0;
    const float now = millisecsFloat();
    if (now < static_cast<float>(_time))
        return 0;
    // _time holds the moment the next frame is due. A late call moves on by one frame and does not
    // catch up.
    _time = static_cast<int>(now + static_cast<float>(_timeDelta));
    ++_frame;
    // _maxFrames is the last index, not the count: four frames give 3, so the sequence runs 0, 1,
    // 2, 3, 0.
    if (_frame > _maxFrames)
        _frame = 0;
    return 1;
}

// ---------------------------------------------------------------- TMouse

TMouse::TMouse()
{
    activeMouse = this;
}

TMouse::~TMouse()
{
    // If a newer TMouse has already taken over, destroying the older one must not clear its
    // pointer.
    if (activeMouse == this)
        activeMouse = nullptr;
}

void TMouse::update()
{
    leftPressed = plat::mouseHit(1);
    rightPressed = plat::mouseHit(2);

    const int now = plat::millisecs();
    if (!plat::mouseDown(1)) {
        _leftHoldedTime = now;
        leftHolded = 0;
    } else if (_leftHolded) {
        // A press counts as held only after more than HOLD_MS: 100 ms gives 0, 101 gives 1.
        leftHolded = std::abs(_leftHoldedTime - now) > HOLD_MS ? 1 : 0;
    } else {
        _leftHolded = 1;
        _leftHoldedTime = now;
    }

    middleHit = plat::mouseHit(3);
    middleHold = plat::mouseDown(3) ? 1 : 0;

    // The old position must be saved before the new one is read, or the movement would come out as
    // zero.
    px = x;
    py = y;
    x = plat::mouseX();
    y = plat::mouseY();
    vx = px - x;
    vy = py - y;

    if (cur)
        cur->update();
}

void TMouse::clear()
{
    plat::flushMouse();
    leftPressed = 0;
    leftHolded = 0;
    rightPressed = 0;
    rightHolded = 0;
}

int TMouse::inRect(int rx, int ry, int w, int h) const
{
    // Both edges are inside, so a width of 20 at 10 accepts 10 to 30.
    return rx <= x && x <= rx + w && ry <= y && y <= ry + h ? 1 : 0;
}

void TMouse::draw() const
{
    if (_v && cur)
        cur->draw(x, y);
}

void TMouse::show()
{
    _v = 1;
}

void TMouse::hide()
{
    _v = 0;
}

void TMouse::loadCursor(const String& name, const plat::Image& image, int hx, int hy, int, int)
{
    auto c = std::make_shared<TCursor>();
    c->_id = name;
    c->_img = image;
    c->_hx = hx;
    c->_hy = hy;
    plat::setImageHandle(c->_img, static_cast<float>(hx), static_cast<float>(hy));
    listaKursorow.push_back(c);
    cur = c;
}

void TMouse::loadCursor(const String& name, const String& path, int hx, int hy, int frames, int frameTime)
{
    auto c = std::make_shared<TCursor>();
    c->_id = name;
    if (frames >= 2) {
        const auto measure = plat::loadImage(path);
        // The frames are taken to lie in one row: a sheet 128 wide with 4 frames gives cells of 32
        // at full height.
        const int w = plat::imageWidth(measure) / frames;
        const int h = plat::imageHeight(measure);
        if (w > 0 && h > 0)
            c->_img = plat::loadAnimImage(path, w, h, 0, frames);
        c->_maxFrames = frames - 1;
        c->_timeDelta = frameTime;
    } else {
        c->_img = plat::loadImage(path);
    }
    c->_hx = hx;
    c->_hy = hy;
    plat::setImageHandle(c->_img, static_cast<float>(hx), static_cast<float>(hy));
    listaKursorow.push_back(c);
    cur = c;
}

void TMouse::setCursor(StringView name)
{
    // With duplicate names the one loaded last wins; an unknown name keeps the current cursor.
    for (const auto& c : listaKursorow)
        if (equalsNoCase(c->_id, name))
            cur = c;
}

TMouse* getActiveMouse()
{
    return activeMouse;
}
