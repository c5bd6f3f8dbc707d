#include "platform/mip_chain.h"

#include <cmath>

namespace plat {

namespace {

struct Tap {
    int a, b;   // the two source columns (or rows)
    int weight; // of b, in 256ths
};

// Where each target texel's centre falls in the source, bilinear between the
// two nearest source texels, clamped at the edges.
std::vector<Tap> taps(int from, int to)
{
    std::vector<Tap> out(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        double at = (i + 0.5) * scale - 0.5;
        if (at < 0)
            at = 0;
        int a = static_cast<int>(at);
        if (a > from - 1)
            a = from - 1;
        const int b = a + 1 < from ? a + 1 : a;
        int weight = static_cast<int>(std::lround((at - a) * 256));
        if (b == a)
            weight = 0;
        out[static_cast<std::size_t>(i)] = {a, b, weight};
    }
    return out;
}

std::uint32_t lerpTexel(std::uint32_t p, std::uint32_t q, int weight)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFFu);
        const int b = static_cast<int>((q >> shift) & 0xFFu);
        const int c = a + (((b - a) * weight + 128) >> 8);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

} // namespace

MipLevel halfLevel(const std::uint32_t* texels, int w, int h)
{
    MipLevel out;
    out.w = w > 1 ? w / 2 : 1;
    out.h = h > 1 ? h / 2 : 1;
    const std::vector<Tap> xs = taps(w, out.w);
    const std::vector<Tap> ys = taps(h, out.h);

    // Horizontal pass over the two source rows each target row needs, then
    // the vertical blend of those.
    std::vector<std::uint32_t> rowA(static_cast<std::size_t>(out.w));
    std::vector<std::uint32_t> rowB(static_cast<std::size_t>(out.w));
    auto across = [&](int y, std::vector<std::uint32_t>& row) {
        const std::uint32_t* src = texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < out.w; ++x) {
            const Tap& t = xs[static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x)] = lerpTexel(src[t.a], src[t.b], t.weight);
        }
    };
    out.texels.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
    for (int y = 0; y < out.h; ++y) {
        const Tap& t = ys[static_cast<std::size_t>(y)];
        across(t.a, rowA);
        across(t.b, rowB);
        std::uint32_t* dst = out.texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.w);
        for (int x = 0; x < out.w; ++x)
            dst[x] = lerpTexel(rowA[static_cast<std::size_t>(x)], rowB[static_cast<std::size_t>(x)], t.weight);
    }
    return out;
}

} // namespace plat
