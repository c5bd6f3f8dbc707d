// The smaller levels of mipmapped pictures, made on the CPU.
#include "platform/mip_chain.h"

#include <gtest/gtest.h>

namespace {

TEST(MipChain, HalvesEachSideDownToOne)
{
    struct Case {
        int w, h, nw, nh;
    } cases[] = {{64, 32, 32, 16}, {5, 3, 2, 1}, {1, 8, 1, 4}, {7, 1, 3, 1}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w * 100 + c.h);
        const std::vector<std::uint32_t> src(static_cast<std::size_t>(c.w * c.h), 0x80402010u);
        const plat::MipLevel level = plat::halfLevel(src.data(), c.w, c.h);
        EXPECT_EQ(level.w, c.nw);
        EXPECT_EQ(level.h, c.nh);
        ASSERT_EQ(level.texels.size(), static_cast<std::size_t>(c.nw * c.nh));
        for (std::uint32_t t : level.texels)
            EXPECT_EQ(t, 0x80402010u); // a flat colour stays that colour
    }
}

TEST(MipChain, BlendsEachChannelOnItsOwn)
{
    // Opposite channels in a 2x2 checkerboard meet in the middle with no
    // carry from one byte into the next.
    const std::uint32_t board[] = {0x00FF00FFu, 0xFF00FF00u, 0xFF00FF00u, 0x00FF00FFu};
    plat::MipLevel level = plat::halfLevel(board, 2, 2);
    ASSERT_EQ(level.texels.size(), 1u);
    EXPECT_EQ(level.texels[0], 0x80808080u);

    // An odd side samples at the centre: 3 -> 1 takes the middle texel.
    std::vector<std::uint32_t> square(9, 0u);
    square[4] = 0x11223344u;
    level = plat::halfLevel(square.data(), 3, 3);
    ASSERT_EQ(level.texels.size(), 1u);
    EXPECT_EQ(level.texels[0], 0x11223344u);

    // A row of two goes half way, rounded.
    const std::uint32_t pair[] = {0x00000000u, 0x000000FFu};
    level = plat::halfLevel(pair, 2, 1);
    EXPECT_EQ(level.texels[0], 0x00000080u);
}

} // namespace
