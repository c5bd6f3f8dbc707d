// Pixel-exact collisions in software. A layer holds stamps: an image frame
// with the placement it was written with. A test walks the pixels where two
// placements' bounding boxes meet and asks both frames whether the pixel
// centre lands on a solid (non-transparent) pixel, the way drawing samples.
#include "platform/gfx_local.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace {

// Tests an image pixel by pixel against images placed earlier, which are remembered in 32 layers.
// collideImage turns the position, the image's handle and the current scale and rotation into a
// Placement: a bounding box and the inverse transform. It runs that against the stamps of the
// layers picked for testing, then stores it in the layers picked for writing. A stamp keeps its
// own transform, so later changes to the drawing state do not move it. Stamps pile up until
// resetCollisions clears their layers.
struct Placement {
    float ax = 0.f, ay = 0.f; // anchor in picture pixels
    float i00 = 1.f, i01 = 0.f, i10 = 0.f, i11 = 1.f; // picture offset -> frame pixel
    float hx = 0.f, hy = 0.f;
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // covered pixels, inclusive
};

struct Stamp {
    Image img;
    int frame = 0;
    Placement at;
    intptr_t id = 0;
};

// Bit i of a mask selects layers[i]; masks are cast to unsigned so that bit 31 works like the
// others.
std::array<std::vector<Stamp>, 32> layers;

// False when the current scale leaves nothing to test.
bool place(const TImage& img, float x, float y, Placement& p)
{
    const auto& st = detail::state();
    const float m00 = st.rotCos * st.scaleX, m01 = -st.rotSin * st.scaleY;
    const float m10 = st.rotSin * st.scaleX, m11 = st.rotCos * st.scaleY;
    const float det = m00 * m11 - m01 * m10;
    // A scale of zero on either axis makes the matrix impossible to invert, and the divisions
    // below need det.
    if (std::fabs(det) < 1e-8f)
        return false;
    p.ax = x;
    p.ay = y;
    p.i00 = m11 / det;
    p.i01 = -m01 / det;
    p.i10 = -m10 / det;
    p.i11 = m00 / det;
    p.hx = img.handleX;
    p.hy = img.handleY;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // The two bits of c pick the corner: 0 is top left, 1 adds the width, 2 adds the height, 3
    // adds both.
    for (int c = 0; c < 4; ++c) {
        const float lx = (c & 1 ? img.width : 0) - img.handleX;
        const float ly = (c & 2 ? img.height : 0) - img.handleY;
        const float sx = x + m00 * lx + m01 * ly;
        const float sy = y + m10 * lx + m11 * ly;
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    constexpr float kLimit = 1e7f; // keeps the pixel loop bounds in int range
    p.minX = static_cast<int>(std::floor(std::clamp(minX, -kLimit, kLimit)));
    p.minY = static_cast<int>(std::floor(std::clamp(minY, -kLimit, kLimit)));
    // The last pixel is inclusive: a right edge at 20.0 gives 19, one at 20.3 gives 20.
    p.maxX = static_cast<int>(std::ceil(std::clamp(maxX, -kLimit, kLimit))) - 1;
    p.maxY = static_cast<int>(std::ceil(std::clamp(maxY, -kLimit, kLimit))) - 1;
    return p.minX <= p.maxX && p.minY <= p.maxY;
}

bool solidAt(const TImage& img, const std::vector<uint8_t>& mask, const Placement& p, float sx, float sy)
{
    const float dx = sx - p.ax, dy = sy - p.ay;
    const float lx = p.i00 * dx + p.i01 * dy + p.hx;
    const float ly = p.i10 * dx + p.i11 * dy + p.hy;
    // Has to come before the casts, which round towards zero and would turn -0.5 into column 0.
    if (lx < 0.f || ly < 0.f)
        return false;
    const int ix = static_cast<int>(lx), iy = static_cast<int>(ly);
    if (ix >= img.width || iy >= img.height)
        return false;
    return mask[static_cast<size_t>(iy) * img.width + ix] != 0;
}

bool overlaps(TImage& a, int frameA, const Placement& pa, TImage& b, int frameB, const Placement& pb)
{
    const int x0 = std::max(pa.minX, pb.minX), x1 = std::min(pa.maxX, pb.maxX);
    const int y0 = std::max(pa.minY, pb.minY), y1 = std::min(pa.maxY, pb.maxY);
    if (x0 > x1 || y0 > y1)
        return false;
    const auto& ma = detail::solidMask(a, frameA);
    const auto& mb = detail::solidMask(b, frameB);
    if (ma.empty() || mb.empty())
        return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            if (solidAt(a, ma, pa, cx, cy) && solidAt(b, mb, pb, cx, cy))
                return true;
        }
    return false;
}

} // namespace

void resetCollisions(int mask)
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (static_cast<uint32_t>(mask) & (1u << i))
            layers[i].clear();
}

std::vector<intptr_t> collideImage(const Image& img, float x, float y, int frame, int collisionMask, int writeMask,
                                   intptr_t id)
{
    std::vector<intptr_t> hits;
    if (!img || img->frames.empty())
        return hits;
    frame = std::clamp(frame, 0, static_cast<int>(img->frames.size()) - 1);
    Placement at;
    if (!place(*img, x, y, at))
        return hits;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!(static_cast<uint32_t>(collisionMask) & (1u << i)))
            continue;
        for (auto& s : layers[i]) {
            // An id is reported once, however many of its stamps or layers are hit, and its
            // remaining stamps skip the pixel test.
            if (std::find(hits.begin(), hits.end(), s.id) != hits.end())
                continue;
            if (overlaps(*img, frame, at, *s.img, s.frame, s.at))
                hits.push_back(s.id);
        }
    }
    // Written only after testing, so a call never hits the stamp it is adding itself.
    for (size_t i = 0; i < layers.size(); ++i)
        if (static_cast<uint32_t>(writeMask) & (1u << i))
            layers[i].push_back({img, frame, at, id});
    return hits;
}

} // namespace plat
