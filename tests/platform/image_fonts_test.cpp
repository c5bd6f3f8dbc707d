// Image fonts: the built-in font and TrueType fonts measured headless.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// This font may not be installed, so its users check that it exists before loading it.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(ImageFonts, BuiltInFontMeasuresEveryCharacter)
{
    plat::setImageFont(nullptr);
    EXPECT_FALSE(plat::getImageFont());
    EXPECT_EQ(plat::textWidth(u""), 0);
    // Each character is 6 pixels wide: five make 30, and the two placeholders below make 12.
    EXPECT_EQ(plat::textWidth(u"Abc 1"), 30);
    EXPECT_EQ(plat::textWidth(u"\u0142\u4e2d"), 12); // drawn as placeholders
    EXPECT_GT(plat::textHeight(u"A"), 0);
    // The height belongs to the font and not to the text, so even an empty string has it.
    EXPECT_EQ(plat::textHeight(u""), plat::textHeight(u"Ag"));
}

TEST(ImageFonts, MissingOrBrokenFontsGiveNone)
{
    EXPECT_FALSE(plat::loadImageFont(u"/nonexistent/font.ttf", 12));
    // The file exists but is no font, so the failure must come from its content.
    EXPECT_FALSE(plat::loadImageFont(fromUtf8(VELMORA_SOURCE_DIR "/CMakeLists.txt"), 12));
    if (std::filesystem::exists(kSystemFont)) {
        EXPECT_FALSE(plat::loadImageFont(fromUtf8(kSystemFont), 0));
    }
}

TEST(ImageFonts, TrueTypeSizeAndStyleChangeTheMeasures)
{
    if (!std::filesystem::exists(kSystemFont))
        GTEST_SKIP() << "no TrueType font on this machine";
    auto small = plat::loadImageFont(fromUtf8(kSystemFont), 12);
    auto large = plat::loadImageFont(fromUtf8(kSystemFont), 24);
    auto bold = plat::loadImageFont(fromUtf8(kSystemFont), 24, plat::BOLDFONT | plat::SMOOTHFONT);
    ASSERT_TRUE(small && large && bold);
    plat::setImageFont(small);
    EXPECT_EQ(plat::getImageFont(), small);
    const int w12 = plat::textWidth(u"Velmora"), h12 = plat::textHeight(u"A");
    EXPECT_GT(plat::textWidth(u"WWW"), plat::textWidth(u"iii"));
    // Widths add up exactly, so nothing is adjusted between neighbouring letters such as b and c.
    EXPECT_EQ(plat::textWidth(u"ab") + plat::textWidth(u"cd"), plat::textWidth(u"abcd"));
    plat::setImageFont(large);
    const int w24 = plat::textWidth(u"Velmora"), h24 = plat::textHeight(u"A");
    // Measures are whole pixels, so doubling the size need not double them exactly; 3 pixels of
    // slack allow for rounding.
    EXPECT_NEAR(w24, 2 * w12, 3);
    EXPECT_NEAR(h24, 2 * h12, 3);
    plat::setImageFont(bold);
    EXPECT_GT(plat::textWidth(u"Velmora"), w24);
    // The chosen font is shared state, so the built-in one is selected again for later tests.
    plat::setImageFont(nullptr);
}

} // namespace
