// The sticky 2D state and every draw call. Geometry is worked out here once
// for both backends: the headless one records the call, the real one gets
// triangles for its batch.
#include "platform/gfx_local.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace plat {

namespace detail {

// Setters store values, and each draw call combines them when it is made: Transform::current turns
// origin, scale and rotation into a matrix, packedColour packs colour and alpha, and gl::submit
// gets vertices with both worked in. constinit refuses an initialiser that would have to run at
// start-up, so the constructors of other globals find this already set up.
constinit DrawState drawState;

namespace {

uint32_t packedColour()
{
    const auto& st = state();
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(st.alpha, 0.f, 1.f) * 255.f));
    return static_cast<uint32_t>(st.r) | (static_cast<uint32_t>(st.g) << 8) |
           (static_cast<uint32_t>(st.b) << 16) | (a << 24);
}

// Local offsets (already relative to the anchor, before scale) to picture pixels.
struct Transform {
    float ax, ay;     // anchor: draw position plus origin
    float m00, m01;   // rotation times scale
    float m10, m11;

    // Scale is applied first, then rotation, then the shift to the anchor. With scaleX 2 and a
    // quarter turn, the local point (3, 0) becomes (6, 0) and then (0, 6) from the anchor. Passing
    // scaled as false drops the scale but keeps the rotation.
    static Transform current(float x, float y, bool scaled = true)
    {
        const auto& st = state();
        const float sx = scaled ? st.scaleX : 1.f;
        const float sy = scaled ? st.scaleY : 1.f;
        return {x + st.originX, y + st.originY, st.rotCos * sx, -st.rotSin * sy, st.rotSin * sx, st.rotCos * sy};
    }
    void apply(float lx, float ly, float& ox, float& oy) const
    {
        ox = ax + m00 * lx + m01 * ly;
        oy = ay + m10 * lx + m11 * ly;
    }
};

// Two triangles for the local rectangle (x0, y0)-(x1, y1) with texels (u0,
// v0)-(u1, v1): corners 0, 1, 2 and 5 in order round it, 3 and 4 repeat 0 and 2.
void quadVertices(const Transform& t, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  Vertex q[6])
{
    const uint32_t c = packedColour();
    t.apply(x0, y0, q[0].x, q[0].y);
    t.apply(x1, y0, q[1].x, q[1].y);
    t.apply(x1, y1, q[2].x, q[2].y);
    t.apply(x0, y1, q[5].x, q[5].y);
    q[0].u = u0; q[0].v = v0;
    q[1].u = u1; q[1].v = v0;
    q[2].u = u1; q[2].v = v1;
    q[5].u = u0; q[5].v = v1;
    // Copied only once position and texels are complete, so that the repeated corners match bit
    // for bit; isQuad compares them with memcmp.
    q[3] = q[0];
    q[4] = q[2];
    for (int i = 0; i < 6; ++i)
        q[i].rgba = c;
}

// Texels stay in texel units, which is why the texture's size travels with them. The vertices live
// on this stack frame, so they are gone once the call returns.
void submitQuad(const Transform& t, float x0, float y0, float x1, float y1, unsigned texture, int texW, int texH,
                float u0, float v0, float u1, float v1, bool opaque = false)
{
    Vertex q[6];
    quadVertices(t, x0, y0, x1, y1, u0, v0, u1, v1, q);
    gl::submit(texture, texW, texH, q, 6, opaque);
}

// All four corners sample the middle of a 1 x 1 texture, number 0, so the texel is the same over
// the whole area and the vertex colour alone varies between draws.
void submitPlainQuad(const Transform& t, float x0, float y0, float x1, float y1)
{
    submitQuad(t, x0, y0, x1, y1, 0, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f);
}

// Frames out of range fall back to the nearest one: of 4 frames, 9 becomes 3 and -1 becomes 0. The
// image must have a frame, since std::clamp is undefined when its upper bound is below the lower;
// callers test drawable first.
int clampFrame(const TImage& img, int frame)
{
    return std::clamp(frame, 0, static_cast<int>(img.frames.size()) - 1);
}

bool drawable(const Image& img)
{
    return img && !img->frames.empty() && img->width > 0 && img->height > 0;
}

// The real backend's part of an image draw: source rectangle (sx, sy, sw, sh)
// of a frame stretched to w x h, the handle scaled with it.
void imageQuad(TImage& img, int frame, float x, float y, float w, float h, float sx, float sy, float sw, float sh)
{
    // The source size divides below, so zero and negative sizes stop here. A negative w or h
    // passes and mirrors the image through a negative factor.
    if (!gl::windowOpen() || sw <= 0.f || sh <= 0.f)
        return;
    // Must come before the texture and the frame's place on it are read.
    gl::prepareImage(img);
    if (img.texture == 0)
        return;
    const float kx = w / sw;
    const float ky = h / sh;
    // Keep the source inside the frame so neighbours on the texture never show.
    const float x0 = sx, y0 = sy, x1 = sx + sw, y1 = sy + sh;
    // Only the source is cut here; positions are still measured from the uncut x0 and y0. With sx
    // -8, sw 32 and w 64, the factor is 2 and the cut starts at 0, so the left edge moves in by 16
    // pixels instead of the rest being stretched over the gap.
    const float cx0 = std::max(x0, 0.f), cy0 = std::max(y0, 0.f);
    const float cx1 = std::min(x1, static_cast<float>(img.width)), cy1 = std::min(y1, static_cast<float>(img.height));
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    const auto t = Transform::current(x, y);
    const float hx = img.handleX * kx;
    const float hy = img.handleY * ky;
    const float tx = img.frameTexX(frame);
    const float ty = img.frameTexY(frame);
    Vertex q[6];
    // Takes edges in the frame's own texels and derives positions and texture coordinates from the
    // same numbers, so the quad can be cut again without moving or stretching what remains.
    const auto quad = [&](float ux0, float uy0, float ux1, float uy1) {
        quadVertices(t, (ux0 - x0) * kx - hx, (uy0 - y0) * ky - hy, (ux1 - x0) * kx - hx, (uy1 - y0) * ky - hy,
                     tx + ux0, ty + uy0, tx + ux1, ty + uy1, q);
    };
    quad(cx0, cy0, cx1, cy1);
    // A turned frame, whole: the renderer may draw it upright with its texels turned.
    if (state().rotSin != 0.f && cx0 == 0.f && cy0 == 0.f && cx1 == static_cast<float>(img.width) &&
        cy1 == static_cast<float>(img.height)) {
        // The renderer may decline by returning false, and then the ordinary quad in q is still
        // submitted below.
        const Vertex corners[4] = {q[0], q[1], q[2], q[5]};
        if (gl::submitTurned(img, corners))
            return;
    }
    // Blended in, a clear texel leaves the pixel as it was: the quad shrinks
    // to the frame's ink and a texel round it, past which a filtered sample
    // of the full-size level reads clear texels alone. The GL then fills
    // fewer pixels, and the frame's redraw marks fewer as changed.
    static const bool whole = std::getenv("VELMORA_WHOLE_QUADS") != nullptr;
    // cutToInk comes last in the test, so it is asked only for these two blend modes and for a
    // frame that has an ink entry.
    const int blend = state().blend;
    if (!whole && (blend == ALPHABLEND || blend == LIGHTBLEND) && static_cast<size_t>(frame) < img.ink.size() &&
        gl::cutToInk(img, q)) {
        // Ink from 10 to 20 allows texels 9 to 21, but never beyond the source cut made above, so
        // a part image does not grow back to the full ink.
        const TImage::Ink& ink = img.ink[static_cast<size_t>(frame)];
        const float ix0 = std::max(cx0, ink.x0 - 1.f), iy0 = std::max(cy0, ink.y0 - 1.f);
        const float ix1 = std::min(cx1, ink.x1 + 1.f), iy1 = std::min(cy1, ink.y1 + 1.f);
        // The requested part misses the ink and its border, so there is nothing to blend.
        if (ix1 <= ix0 || iy1 <= iy0)
            return;
        if (ix0 != cx0 || iy0 != cy0 || ix1 != cx1 || iy1 != cy1)
            quad(ix0, iy0, ix1, iy1);
    }
    gl::submit(img.texture, img.texW, img.texH, q, 6, img.opaque);
}

} // namespace

} // namespace detail

using detail::state;

// Values are clamped, not wrapped: 300 is stored as 255 and -5 as 0, and getColor returns the
// stored values.
void setColor(int r, int g, int b)
{
    auto& st = state();
    st.r = std::clamp(r, 0, 255);
    st.g = std::clamp(g, 0, 255);
    st.b = std::clamp(b, 0, 255);
}

void getColor(int& r, int& g, int& b)
{
    const auto& st = state();
    r = st.r;
    g = st.g;
    b = st.b;
}

// drawText packs alpha without a clamp of its own and relies on this one.
void setAlpha(float a)
{
    state().alpha = std::clamp(a, 0.f, 1.f);
}

float getAlpha()
{
    return state().alpha;
}

// The test is a range, so it depends on the mode constants being consecutive from MASKBLEND to
// SHADEBLEND.
void setBlend(int mode)
{
    // Unknown modes keep the current one rather than drawing with no blend at all.
    if (mode >= MASKBLEND && mode <= SHADEBLEND)
        state().blend = mode;
}

int getBlend()
{
    return state().blend;
}

// Stored as given. Negative factors mirror whatever goes through Transform, while tileImage takes
// their absolute values.
void setScale(float sx, float sy)
{
    state().scaleX = sx;
    state().scaleY = sy;
}

void getScale(float& sx, float& sy)
{
    sx = state().scaleX;
    sy = state().scaleY;
}

// The angle, its cosine and its sine must change together, as different code reads each: drawText
// tests the angle, imageQuad the sine. The sine of 180 degrees comes out as about 1.2e-16 and not
// zero, so a half turn still counts as turned in imageQuad.
void setRotation(float degrees)
{
    auto& st = state();
    st.rotation = degrees;
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    st.rotCos = static_cast<float>(std::cos(rad));
    st.rotSin = static_cast<float>(std::sin(rad));
}

float getRotation()
{
    return state().rotation;
}

// Negative sizes are stored as zero; the position is kept as it is.
void setViewport(int x, int y, int w, int h)
{
    auto& st = state();
    st.vpX = x;
    st.vpY = y;
    st.vpW = std::max(0, w);
    st.vpH = std::max(0, h);
}

void getViewport(int& x, int& y, int& w, int& h)
{
    const auto& st = state();
    x = st.vpX;
    y = st.vpY;
    w = st.vpW;
    h = st.vpH;
}

// The origin is added to the draw position after rotation and scale have been applied to the local
// offsets, so neither of them affects it.
void setOrigin(float x, float y)
{
    state().originX = x;
    state().originY = y;
}

void getOrigin(float& x, float& y)
{
    x = state().originX;
    y = state().originY;
}

// The headless record holds the caller's numbers, before origin, scale and rotation. The drawn
// rectangle scales and turns about (x, y), its first corner.
void drawRect(float x, float y, float w, float h)
{
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::RectDraw, nullptr, 0, x, y, w, h);
        return;
    }
    if (!detail::gl::windowOpen())
        return;
    detail::submitPlainQuad(detail::Transform::current(x, y), 0.f, 0.f, w, h);
}

void drawLine(float x1, float y1, float x2, float y2)
{
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::LineDraw, nullptr, 0, x1, y1, x2 - x1, y2 - y1);
        return;
    }
    if (!detail::gl::windowOpen())
        return;
    // A one-pixel-wide quad through the pixel centres, reaching half a pixel
    // past both ends so the last pixel is covered too.
    const auto t = detail::Transform::current(x1, y1);
    // The start is the transform's anchor, so only the end needs turning and scaling. The width is
    // added afterwards in picture pixels and stays one pixel at any scale. A line from (2, 3) to
    // (5, 3) covers x 2 to 6 and y 3 to 4, which is four pixels.
    float ex = 0.f, ey = 0.f;
    t.apply(x2 - x1, y2 - y1, ex, ey);
    const float px = t.ax + 0.5f, py = t.ay + 0.5f;
    ex += 0.5f;
    ey += 0.5f;
    float dx = ex - px, dy = ey - py;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A line of no length has no direction to divide out; taking the x axis turns it into a single
    // pixel.
    if (len < 1e-4f) {
        dx = 1.f;
        dy = 0.f;
    } else {
        dx /= len;
        dy /= len;
    }
    const float hx = dx * 0.5f, hy = dy * 0.5f; // along the line
    const float nx = -hy, ny = hx;              // across it
    const uint32_t c = detail::packedColour();
    detail::Vertex q[6];
    auto set = [&](detail::Vertex& v, float vx, float vy) {
        v = {vx, vy, 0.5f, 0.5f, c};
    };
    set(q[0], px - hx - nx, py - hy - ny);
    set(q[1], ex + hx - nx, ey + hy - ny);
    set(q[2], ex + hx + nx, ey + hy + ny);
    set(q[5], px - hx + nx, py - hy + ny);
    q[3] = q[0];
    q[4] = q[2];
    detail::gl::submit(0, 1, 1, q, 6);
}

void drawOval(float x, float y, float w, float h)
{
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::OvalDraw, nullptr, 0, x, y, w, h);
        return;
    }
    if (!detail::gl::windowOpen())
        return;
    const auto t = detail::Transform::current(x, y);
    const float rx = w / 2.f, ry = h / 2.f;
    // The larger drawn radius sets the number of segments: 5 gives the minimum of 12, 40 gives 40
    // and 500 gives the maximum of 96.
    const float radius = std::max(std::fabs(rx * state().scaleX), std::fabs(ry * state().scaleY));
    const int segments = std::clamp(static_cast<int>(radius), 12, 96);
    const uint32_t c = detail::packedColour();
    std::vector<detail::Vertex> tri;
    tri.reserve(static_cast<size_t>(segments) * 3);
    float cx = 0.f, cy = 0.f;
    t.apply(rx, ry, cx, cy);
    float lastX = 0.f, lastY = 0.f;
    // The rim starts at angle zero, the rightmost point, and the last segment comes back to it.
    // Points are transformed one by one, so a scaled and turned oval needs no special case.
    t.apply(rx + rx, ry, lastX, lastY);
    for (int i = 1; i <= segments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        float nx = 0.f, ny = 0.f;
        t.apply(rx + rx * static_cast<float>(std::cos(a)), ry + ry * static_cast<float>(std::sin(a)), nx, ny);
        tri.push_back({cx, cy, 0.5f, 0.5f, c});
        tri.push_back({lastX, lastY, 0.5f, 0.5f, c});
        tri.push_back({nx, ny, 0.5f, 0.5f, c});
        lastX = nx;
        lastY = ny;
    }
    detail::gl::submit(0, 1, 1, tri.data(), static_cast<int>(tri.size()));
}

void plotPixel(float x, float y)
{
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::PixelDraw, nullptr, 0, x, y, 1.f, 1.f);
        return;
    }
    if (!detail::gl::windowOpen())
        return;
    const auto& st = state();
    // Floor, not truncation, so -0.5 lands on pixel -1 and not on 0. The identity matrix below
    // keeps the pixel one by one whatever the scale and rotation.
    const float px = std::floor(x + st.originX), py = std::floor(y + st.originY);
    detail::submitPlainQuad({px, py, 1.f, 0.f, 0.f, 1.f}, 0.f, 0.f, 1.f, 1.f);
}

// The image is tested before the backend, so a null or empty image leaves no headless record
// either. The frame recorded is the clamped one.
void drawImage(const Image& img, float x, float y, int frame)
{
    if (!detail::drawable(img))
        return;
    frame = detail::clampFrame(*img, frame);
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::ImageDraw, img.get(), frame, x, y, static_cast<float>(img->width),
                               static_cast<float>(img->height));
        return;
    }
    const auto w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    detail::imageQuad(*img, frame, x, y, w, h, 0.f, 0.f, w, h);
}

// The size is in pixels before the current scale, which still applies on top of the stretch.
void drawImageRect(const Image& img, float x, float y, float w, float h, int frame)
{
    if (!detail::drawable(img))
        return;
    frame = detail::clampFrame(*img, frame);
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::ImageDraw, img.get(), frame, x, y, w, h);
        return;
    }
    detail::imageQuad(*img, frame, x, y, w, h, 0.f, 0.f, static_cast<float>(img->width),
                      static_cast<float>(img->height));
}

// The headless record carries the destination alone, without the source rectangle.
void drawSubImageRect(const Image& img, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
                      int frame)
{
    if (!detail::drawable(img))
        return;
    frame = detail::clampFrame(*img, frame);
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::ImageDraw, img.get(), frame, x, y, w, h);
        return;
    }
    detail::imageQuad(*img, frame, x, y, w, h, sx, sy, sw, sh);
}

void tileImage(const Image& img, float x, float y, int frame)
{
    if (!detail::drawable(img))
        return;
    frame = detail::clampFrame(*img, frame);
    const auto& st = state();
    const int vx = st.vpX, vy = st.vpY, vw = st.vpW, vh = st.vpH;
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::ImageDraw, img.get(), frame, x, y, static_cast<float>(vw),
                               static_cast<float>(vh));
        return;
    }
    if (!detail::gl::windowOpen())
        return;
    // Tiles are laid at the current scale without rotation.
    const float tw = std::fabs(img->width * st.scaleX), th = std::fabs(img->height * st.scaleY);
    // The tile size divides below and is the loops' step: zero would break the division, and a
    // tiny one would give vast numbers of quads.
    if (tw < 1.f || th < 1.f)
        return;
    const float startX = x + st.originX - img->handleX * std::fabs(st.scaleX);
    const float startY = y + st.originY - img->handleY * std::fabs(st.scaleY);
    // Steps back or forward by whole tiles to the last start at or before the viewport's edge.
    // With the edge at 0 and tiles of 32, a start of 10 becomes -22 and a start of -70 becomes -6.
    const float x0 = startX - std::ceil((startX - vx) / tw) * tw;
    const float y0 = startY - std::ceil((startY - vy) / th) * th;
    detail::gl::prepareImage(*img);
    if (img->texture == 0)
        return;
    const float tx = img->frameTexX(frame), ty = img->frameTexY(frame);
    // Starts are bounded by the viewport but tiles are submitted whole, so the outer ones may
    // reach past its edges.
    for (float ty0 = y0; ty0 < vy + vh; ty0 += th)
        for (float tx0 = x0; tx0 < vx + vw; tx0 += tw)
            detail::submitQuad({tx0, ty0, 1.f, 0.f, 0.f, 1.f}, 0.f, 0.f, tw, th, img->texture, img->texW,
                               img->texH, tx, ty, tx + img->width, ty + img->height, img->opaque);
}

} // namespace plat
