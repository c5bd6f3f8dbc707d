// The smaller levels of a mipmapped texture, made on the CPU: a software GL
// runs glGenerateMipmap as one draw and one wait per level, which cost more
// than a third of a second over all pictures at start-up.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct MipLevel {
    int w = 0, h = 0;
    std::vector<std::uint32_t> texels; // BGRA, row after row
};

// The next level of a w x h picture: each side halved (at least 1), each
// texel the linear blend of the source at its centre, in the same 8-bit
// steps a GL's own generator takes, so the result looks the same.
MipLevel halfLevel(const std::uint32_t* texels, int w, int h);

} // namespace plat
