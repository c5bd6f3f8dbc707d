// How catalogue records draw and hit-test themselves on the tree: the layer
// rule, the queueing into the z-buffer, the glow of a light and the chain curve.
#include "tree/catalog.h"

#include "core/num_util.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "tree/tree_screen.h"
#include "tree/z_buffer.h"

#include <cmath>

namespace {

// Layers 0 to 4 match the five tree images, as obliczWarstwe returns them. 5 and 6 lie outside
// that range and serve the floor pieces and the star, which shares 6 with the near floor.
constexpr int STAR_LAYER = 6;
constexpr int FAR_FLOOR_LAYER = 5;
constexpr int NEAR_FLOOR_LAYER = 6;
constexpr int LIGHT_LAYER = 0;
// The split row itself counts as far: y = 520 gives layer 5 and 521 gives layer 6.
constexpr int FLOOR_SPLIT_Y = 520;

// Sets the handle to (hx, hy) for the scope, then puts back the old one in whole pixels.
class HandleScope {
public:
    // The handle belongs to the picture, which all elements of a record share. A changed handle
    // left behind would shift later draws that expect the middle.
    HandleScope(const plat::Image& img, int hx, int hy)
        : img_(img), oldX_(plat::imageHandleX(img)), oldY_(plat::imageHandleY(img))
    {
        plat::setImageHandle(img_, static_cast<float>(hx), static_cast<float>(hy));
    }
    ~HandleScope() { plat::setImageHandle(img_, std::trunc(oldX_), std::trunc(oldY_)); }
    // A copy would put the old handle back a second time, perhaps while another scope is using the
    // picture.
    HandleScope(const HandleScope&) = delete;
    HandleScope& operator=(const HandleScope&) = delete;

private:
    plat::Image img_;
    float oldX_, oldY_;
};

// x + 800 * y without int overflow for the far-off positions a broken save may hold.
int rowKey(int x, int y)
{
    // The row outweighs the column: (100, 300) gives 240100, and one row lower adds 800, more than
    // any step across an 800-pixel row.
    return truncToInt(static_cast<float>(x) + 800.f * static_cast<float>(y));
}

int queue(int layer, const TElementData& rec, int x, int y, const std::shared_ptr<TRGB>& colour, float rotation,
          float s)
{
    // Without a z-buffer nothing is queued, yet the caller still gets its layer.
    if (!zBuffer)
        return layer;
    const TRGB white;
    const TRGB& c = colour ? *colour : white;
    // The handle is passed along with the item, so the shared picture's own handle is left alone
    // here.
    zBuffer->addImage(layer, rec.gfx, rowKey(x, y), x, y, rec.hx, rec.hy, 0, 1.f, c.r, c.g, c.b, rotation, s, s, -1);
    return layer;
}

} // namespace

void TElementData::draw(float x, float y)
{
    plat::drawImage(gfx, x, y, 0);
}

int TElementData::obliczWarstwe(int x, int y)
{
    // Lights skip the search and keep one fixed layer wherever they hang.
    if (dynamic_cast<const TLampkaData*>(this))
        return LIGHT_LAYER;
    if (!treeScreen)
        return 4;
    // Collision pictures are written at the current scale, and the tree images must be tested at
    // full size.
    plat::setScale(1.f, 1.f);
    // Tries the tree images from 4 down to 0 and takes the first that covers the point: one lying
    // on images 3 and 1 gets layer 3. Each write replaces the one before, so each image is tested
    // alone. Afterwards the collision layer holds the last image tried, so a caller must write its
    // own picture again before a hit test.
    for (int i = 4; i >= 0; --i) {
        writeTreeCollision(treeScreen->choinka[static_cast<size_t>(i)], static_cast<float>(treeScreen->choinkaX[static_cast<size_t>(i)]),
                           static_cast<float>(treeScreen->choinkaY[static_cast<size_t>(i)]));
        if (pointHitsTreeLayer(x, y))
            return i;
    }
    return 4;
}

int TElementData::drawWithHandle(int x, int y, const std::shared_ptr<TRGB>& colour, float rotation)
{
    int layer = obliczWarstwe(x, y);
    // The star overrides the search, so it gets the same layer wherever it is placed.
    if (isStar())
        layer = STAR_LAYER;
    const float s = scale * treeActS();
    return queue(layer, *this, x, y, colour, rotation, s);
}

void TElementData::collideWithHandle(int x, int y)
{
    const float s = scale * treeActS();
    // The scale must be set before the write, and it stays set on return. The handle is different:
    // the scope restores it once the write is done.
    plat::setScale(s, s);
    HandleScope handle(gfx, hx, hy);
    writeTreeCollision(gfx, static_cast<float>(x), static_cast<float>(y));
}

int TElementData::getXAd()
{
    const float w = static_cast<float>(plat::imageWidth(gfx));
    // The half width is cut to whole pixels before the handle is taken off. At tree scale 1, a
    // picture 61 wide with scale 0.5 and hx = 10 gives 15 - 5 = 10.
    return truncToInt(static_cast<float>(truncToInt(w * scale * treeActS() / 2.f)) - static_cast<float>(hx) * scale);
}

int TElementData::getYAd()
{
    const float h = static_cast<float>(plat::imageHeight(gfx));
    return truncToInt(static_cast<float>(truncToInt(h * scale * treeActS() / 2.f)) - static_cast<float>(hy) * scale);
}

int TElementData::getCenterX()
{
    return truncToInt(static_cast<float>(getXAd()) + static_cast<float>(plat::imageWidth(gfx)) * scale * treeActS() / 2.f);
}

int TElementData::getCenterY()
{
    return truncToInt(static_cast<float>(getYAd()) + static_cast<float>(plat::imageHeight(gfx)) * scale * treeActS() / 2.f);
}

void TLampkaData::drawLight(int x, int y, float alpha, int layer)
{
    if (!zBuffer)
        return;
    const float actS = treeActS();
    // Goes from the element's position to the corner of the lamp picture, then in to the point
    // where the glow sits. At tree scale 1, with x = 200, hx = 10, lightHX = 16 and scale 0.5,
    // that is 200 - 5 + 8 = 203.
    const int gx = truncToInt(static_cast<float>(x) - static_cast<float>(hx) * scale * actS + static_cast<float>(lightHX) * scale);
    const int gy = truncToInt(static_cast<float>(y) - static_cast<float>(hy) * scale * actS + static_cast<float>(lightHy) * scale);
    // The glow keeps its own middle as handle, so it spreads evenly round that point.
    const int lhx = truncToInt(plat::imageHandleX(light));
    const int lhy = truncToInt(plat::imageHandleY(light));
    auto item = zBuffer->addImage(layer, light, rowKey(gx, gy), gx, gy, lhx, lhy, 0, alpha, 255, 255, 255, 0.f,
                                  scale * actS, scale * actS, -1);
    // addImage takes no blend mode, so it is set on the queued item afterwards.
    item->bb = plat::LIGHTBLEND;
}

float TDekorData::perspectiveScale(int y)
{
    if (y > 580 || y < 480)
        return 1.f;
    // Halfway down, at y = 530, the factor is 0.6 + 0.4 * 50 / 100 = 0.8.
    return 0.6f + 0.4f * static_cast<float>(std::abs(y - 480)) / 100.f;
}

int TDekorData::obliczWarstwe(int, int y)
{
    return y > FLOOR_SPLIT_Y ? NEAR_FLOOR_LAYER : FAR_FLOOR_LAYER;
}

int TDekorData::drawWithHandle(int x, int y, const std::shared_ptr<TRGB>& colour, float rotation)
{
    const int layer = obliczWarstwe(x, y);
    // The size comes from the floor position and the tree's scale; the record's own scale plays no
    // part.
    queue(layer, *this, x, y, colour, rotation, perspectiveScale(y) * treeActS());
    return 0;
}

void TDekorData::collideWithHandle(int x, int y)
{
    // Has to be the same formula as in drawWithHandle, or the area that reacts to the mouse would
    // differ from the picture.
    const float s = perspectiveScale(y) * treeActS();
    plat::setScale(s, s);
    HandleScope handle(gfx, hx, hy);
    writeTreeCollision(gfx, static_cast<float>(x), static_cast<float>(y));
}

TLancuchData::Point TLancuchData::getMPointDims(float x1, float y1, float x2, float y2) const
{
    auto sign = [](float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); };
    const float len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    Point m;
    m.x = truncToInt(x1 + (std::fabs(x2 - x1) / 2.f) * sign(x2 - x1));
    // The control point is the middle of the span, lowered by 0.7 of its length. From (100, 100)
    // to (300, 100) it is (200, 240). The curve passes halfway between chord and control point, so
    // the chain hangs down to y = 170.
    m.y = truncToInt(y1 + (std::fabs(y2 - y1) / 2.f) * sign(y2 - y1) + 0.7f * len);
    return m;
}

std::list<float> TLancuchData::stampSteps(float x1, float y1, float x2, float y2)
{
    float len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Both ends on one spot would divide by zero. With length 1 the step is 7 and the result is
    // just 0 and 1.
    if (len == 0.f)
        len = 1.f;
    const float step = 7.f / len;
    std::list<float> steps{0.f};
    // A span over 7000 pixels gets only the starting link, which bounds the list for absurd
    // positions.
    if (step >= 0.001f) {
        float t = 0.f;
        do {
            t += step;
            // Cutting to exactly 1 puts a link on the far end and lets the loop's equality test
            // succeed. A span of 20 gives 0, 0.35, 0.7 and 1.
            if (t > 1.f)
                t = 1.f;
            steps.push_back(t);
        } while (t != 1.f);
    }
    return steps;
}

void TLancuchData::curvePoint(float x1, float y1, Point m, float x2, float y2, float t, float& px, float& py)
{
    const float mx = static_cast<float>(m.x), my = static_cast<float>(m.y);
    // A quadratic Bezier curve multiplied out: t = 0 gives the first end, t = 1 the second, and m
    // only pulls the curve towards itself.
    px = x1 + 2.f * t * (mx - x1) + t * t * (x1 - 2.f * mx + x2);
    py = y1 + 2.f * t * (my - y1) + t * t * (y1 - 2.f * my + y2);
}

void TLancuchData::drawMe(float x1, float y1, float x2, float y2)
{
    const Point m = getMPointDims(x1, y1, x2, y2);
    const float s = scale * treeActS();
    for (float t : stampSteps(x1, y1, x2, y2)) {
        float px = 0.f, py = 0.f;
        curvePoint(x1, y1, m, x2, y2, t, px, py);
        plat::setScale(s, s);
        // Drawn at once, not queued, so the colour, alpha and rotation in force at the call apply
        // to the links.
        plat::drawImage(gfx, px, py, 0);
    }
}

int TLancuchData::checkOver(float x1, float y1, float x2, float y2)
{
    if (!mouse)
        return 0;
    const Point m = getMPointDims(x1, y1, x2, y2);
    const float s = scale * treeActS();
    // Walks the same steps and curve as drawMe, so the links tested are the links seen. Change
    // both together.
    for (float t : stampSteps(x1, y1, x2, y2)) {
        float px = 0.f, py = 0.f;
        curvePoint(x1, y1, m, x2, y2, t, px, py);
        plat::setScale(s, s);
        // Each link is written and tested alone, at whole pixels. The scale is set again on each
        // pass because it goes back to 1 before the test.
        writeTreeCollision(gfx, std::trunc(px), std::trunc(py));
        plat::setScale(1.f, 1.f);
        if (pointHitsTreeLayer(mouse->x, mouse->y))
            return 1;
    }
    return 0;
}

void TKategoria::_drawZakladka(float, float, float alpha)
{
    // Nothing loads the tab highlight this would draw; it only sets the state.
    plat::setColor(255, 255, 255);
    // These settings outlast the call, so whatever is drawn next starts with this alpha, unrotated
    // and at full size.
    plat::setAlpha(alpha);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
}
