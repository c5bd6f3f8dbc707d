/*
 * Checks how TBMFont reads binary font files, measures text and places glyphs. The tests build a
 * small font from a Spec, write its bytes and a page image into a temporary folder, load it
 * through Create or Init, and compare widths with hand-worked sums and positions with the headless
 * draw log. Scale, rotation, blend and the log are shared by the whole process, so the fixture
 * resets scale, rotation and log before a test, and loops clear the log before they draw again.
 * Later tests feed cut or altered files, which must still give a usable object, and the last one
 * loads the game's own fonts when they are present.
 */
#include "gui/bmfont.h"

#include "support/bmfont_writer.h"

#include <gtest/gtest.h>

#include <cmath>

using testfont::Glyph;

namespace {

constexpr int CODE_L_STROKE = 0x141; // a glyph above 255

// A: advance 10, B: 7, V: 9, W: 101 (an odd width), Ł: 11; letter spacing 1,
// line spacing 2, font size 20, kerning A-V -3.
testfont::Spec sampleSpec(int version = 3)
{
    testfont::Spec s;
    s.version = version;
    s.spacingHoriz = 1;
    s.spacingVert = 2;
    // The fields are code, x, y, width, height, x offset, y offset, advance, page and channel.
    // Only A has offsets, 1 and 2, which is why its expected positions below differ from the pen
    // position. The order also fixes the indexes that FindChar returns.
    s.glyphs = {
        {'A', 0, 0, 8, 10, 1, 2, 10, 0, 15},
        {'B', 10, 0, 6, 10, 0, 0, 7, 0, 15},
        {'V', 20, 0, 8, 10, 0, 0, 9, 0, 15},
        {'W', 30, 0, 8, 10, 0, 0, 101, 0, 15},
        {CODE_L_STROKE, 40, 0, 8, 10, 0, 0, 11, 0, 15},
    };
    s.kerning = {{'A', 'V', 0xFD}}; // -3 in the low byte
    return s;
}

struct ImageDraw {
    float x, y;
    const plat::TImage* image;
};

// The log can hold other kinds of call, so it is filtered here. The image pointers are borrowed
// and serve for comparing identity.
std::vector<ImageDraw> imageDraws()
{
    std::vector<ImageDraw> out;
    for (const auto& d : plat::headless::drawLog())
        if (d.kind == plat::headless::DrawCall::ImageDraw)
            out.push_back({d.x, d.y, d.image});
    return out;
}

class BMFontTest : public ::testing::Test {
protected:
    testfont::TempDir dir;

    void SetUp() override
    {
        plat::setScale(1, 1);
        plat::setRotation(0);
        // A default page for specs that name no other. A test that needs different pixels must
        // overwrite it before loading the font.
        testfont::writePage(dir.path / "page0.png", 64, 64);
        plat::headless::clearDrawLog();
    }
    // A scale left behind by a failed assertion would change the widths in whatever test runs
    // next.
    void TearDown() override { plat::setScale(1, 1); }

    // Notices from this path go straight to standard output; a test that checks them uses
    // loadBytes or captures the output itself.
    std::shared_ptr<TBMFont> load(const testfont::Spec& spec, const std::string& name = "font.fnt")
    {
        testfont::writeFile(dir.path / name, testfont::bytes(spec));
        return TBMFont::Create(dir.folder(), fromUtf8(name));
    }

    std::shared_ptr<TBMFont> loadBytes(const std::vector<uint8_t>& data, std::string* notices = nullptr)
    {
        testfont::writeFile(dir.path / "raw.fnt", data);
        ::testing::internal::CaptureStdout();
        auto font = TBMFont::Create(dir.folder(), u"raw.fnt");
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (notices)
            *notices = out;
        return font;
    }
};

TEST_F(BMFontTest, ReadsInfoCommonAndGlyphs)
{
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        auto f = load(sampleSpec(version));
        EXPECT_EQ(f->BMFVersion, version);
        EXPECT_EQ(f->FontSize, 20);
        EXPECT_EQ(f->SpacingHoriz, 1);
        EXPECT_EQ(f->SpacingVert, 2);
        // This line height is separate from the step between drawn lines, which the drawing tests
        // show to be font size plus spacing, 20 + 2 = 22.
        EXPECT_EQ(f->LineHeight, 24);
        EXPECT_EQ(f->Pages, 1);
        ASSERT_EQ(f->glyphCount(), 5);
        EXPECT_EQ(f->Align, -1);
        EXPECT_EQ(f->Kerning, 1);
        EXPECT_EQ(f->FindChar('B'), 1);
        // The result is an index in glyph order, not a code: the fifth glyph gives 4.
        EXPECT_EQ(f->FindChar(CODE_L_STROKE), 4);
        EXPECT_EQ(f->ImageW[0], 64);
        ASSERT_EQ(f->Image.size(), 1u);
        EXPECT_NE(f->Image[0], nullptr);
    }
}

TEST_F(BMFontTest, MeasuresLinesSpacingKerningAndMissingGlyphs)
{
    auto f = load(sampleSpec());
    const String l = String(1, static_cast<char16_t>(CODE_L_STROKE));
    const String missingHigh = String(1, static_cast<char16_t>(300));
    const String missingLow = String(1, static_cast<char16_t>(200));
    // A line of -1 asks for the widest line, other values for that line counted from 0. Spacing
    // belongs to a letter that has anything after it in the text, even a line feed or a character
    // that is not shown: "AB" is 10 + 1 + 7 = 18, while the first line of "AB\nA" is 10 + 1 + 7 +
    // 1 = 19. A missing high code adds nothing itself, so after A the width is 10 + 1 = 11.
    struct Case {
        String text;
        int line;
        float hSpacing;
        String skip;
        float width;
    } cases[] = {
        {u"A", -1, 0, u"", 10},
        {u"AB", -1, 0, u"", 18},          // spacing only between letters
        {u"ABA", -1, 2, u"", 33},         // advances + 2 x (1 + 2)
        {u"AB\nA", -1, 0, u"", 19},       // the letter before a line feed is spaced
        {u"AB\nA", 0, 0, u"", 19},
        {u"AB\nA", 1, 0, u"", 10},
        {u"AV", -1, 0, u"", 17},          // kerning -3
        {u"A\nV", 1, 0, u"", 9},          // no kerning across a line feed
        {u"A" + missingHigh, -1, 0, u"", 11},
        {missingLow, -1, 0, u"", 10},     // a missing code below 256 is glyph 0
        {l, -1, 0, u"", 11},
        {u"AB", -1, 0, u"B", 11},
        {u"", -1, 0, u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text) + " line " + std::to_string(c.line));
        // Both settings stay on the font between cases, so they are written for each case,
        // including the plain ones.
        f->HSpacing = c.hSpacing;
        f->SkipChars = c.skip;
        EXPECT_FLOAT_EQ(f->TextWidth(c.text, c.line), c.width);
    }
}

TEST_F(BMFontTest, WidthFollowsScaleAndSpacingChanges)
{
    auto f = load(sampleSpec());
    EXPECT_FLOAT_EQ(f->TextWidth(u"AB"), 18);
    // The same text is measured again after each change, so a width remembered from the earlier
    // scale or spacing would show up. The sums are 18 * 2 = 36 and 10 + (1 + 4) + 7 = 22.
    plat::setScale(2, 2);
    EXPECT_FLOAT_EQ(f->TextWidth(u"AB"), 36);
    plat::setScale(1, 1);
    f->HSpacing = 4;
    EXPECT_FLOAT_EQ(f->TextWidth(u"AB"), 22);
    // The spacing is counted for the last line too, giving 44 and not 42.
    EXPECT_FLOAT_EQ(f->TextHeight(u"A\nB"), 2 * (20 + 2));
}

TEST_F(BMFontTest, DrawsAlignedGlyphs)
{
    auto f = load(sampleSpec());
    // The pen starts at x minus the line width for align 1 and minus half of it for align 0. For
    // "AB", 18 wide, that is 82 and 91; A then adds its offset of 1 and B stands 11 after the pen
    // start. In the last case the first line is 19 wide because of the line feed, so its pen
    // starts at 81, and the second, 10 wide, at 90.
    struct Case {
        int align;
        String text;
        std::vector<std::pair<float, float>> at;
    } cases[] = {
        {-1, u"AB", {{101, 52}, {111, 50}}},
        {1, u"AB", {{83, 52}, {93, 50}}},
        {0, u"AB", {{92, 52}, {102, 50}}},
        {0, u"W", {{49, 50}}},                        // 101 wide is placed as 102
        {-1, u"AV", {{101, 52}, {108, 50}}},          // V kerned 3 towards A
        {-1, u"A\nV", {{101, 52}, {100, 72}}},        // next line 20 + 2 lower, not kerned
        {1, u"AB\nA", {{82, 52}, {92, 50}, {91, 74}}}, // each line aligned by its own width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text) + " align " + std::to_string(c.align));
        plat::headless::clearDrawLog();
        f->Align = c.align;
        f->DrawText(c.text, 100, 50);
        const auto draws = imageDraws();
        // A wrong count must end the test here, since the loop indexes the expected list by the
        // number of draws.
        ASSERT_EQ(draws.size(), c.at.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_FLOAT_EQ(draws[i].x, c.at[i].first) << i;
            EXPECT_FLOAT_EQ(draws[i].y, c.at[i].second) << i;
        }
    }
}

// Offsets and advances are doubled but the given origin is not: A lands at 100 + 2 * 1 and 50 + 2
// * 2, and B at 100 + 2 * (10 + 1) = 122.
TEST_F(BMFontTest, ScaleEnlargesAroundTheOrigin)
{
    auto f = load(sampleSpec());
    plat::setScale(2, 2);
    f->DrawText(u"AB", 100, 50);
    const auto draws = imageDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].x, 102);
    EXPECT_FLOAT_EQ(draws[0].y, 54);
    EXPECT_FLOAT_EQ(draws[1].x, 122);
}

TEST_F(BMFontTest, LineSpacingAndVSpacingMoveTheSecondLine)
{
    auto f = load(sampleSpec());
    f->VSpacing = 3;
    f->DrawText(u"B\nB", 0, 0);
    const auto draws = imageDraws();
    ASSERT_EQ(draws.size(), 2u);
    // B has no offsets, so the difference between the two draws is the bare line step.
    EXPECT_FLOAT_EQ(draws[1].y - draws[0].y, 20 + 2 + 3);
}

TEST_F(BMFontTest, SkipsCodesAboveTheTableThatTheFontLacks)
{
    auto f = load(sampleSpec());
    f->DrawText(u"A" + String(1, static_cast<char16_t>(300)) + u"B", 100, 50);
    const auto draws = imageDraws();
    ASSERT_EQ(draws.size(), 2u);
    // B stands where it would in "AB": the missing code takes neither advance nor spacing of its
    // own.
    EXPECT_FLOAT_EQ(draws[1].x, 111);
}

TEST_F(BMFontTest, ScaleZeroDrawsAndMeasuresNothing)
{
    auto f = load(sampleSpec());
    // One axis at zero is enough to suppress both drawing and width, so TextWidth gives 0 even
    // when the horizontal scale is 1.
    for (auto [sx, sy] : {std::pair{0.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}}) {
        plat::setScale(sx, sy);
        plat::headless::clearDrawLog();
        // Alignment runs through its three settings because it depends on the measured width,
        // which is zero here.
        for (int align : {-1, 0, 1}) {
            f->Align = align;
            f->DrawText(u"AB\nV", 10, 10);
        }
        EXPECT_EQ(f->TextWidth(u"AB"), 0);
        EXPECT_TRUE(imageDraws().empty());
    }
}

TEST_F(BMFontTest, CallBackCharsReportTheirPosition)
{
    // A subclass is needed to receive the callback, and so the font is created directly and filled
    // by Init; Create would return a plain TBMFont.
    struct Recorder : TBMFont {
        std::vector<std::tuple<int, float, float>> calls;
        void OnCallBack(int code, float x, float y) override { calls.emplace_back(code, x, y); }
    };
    auto f = std::make_shared<Recorder>();
    testfont::writeFile(dir.path / "font.fnt", testfont::bytes(sampleSpec()));
    f->Init(dir.folder(), u"font.fnt");
    f->CallBackChars = u"B";
    f->DrawText(u"AB", 100, 50);
    ASSERT_EQ(f->calls.size(), 1u);
    EXPECT_EQ(std::get<0>(f->calls[0]), 'B');
    // The reported x is the pen position after A, 100 + 10 + 1, and A itself is not reported.
    EXPECT_FLOAT_EQ(std::get<1>(f->calls[0]), 111);
}

TEST_F(BMFontTest, PackedGlyphsDrawFromTheirChannelImage)
{
    auto spec = sampleSpec();
    spec.packed = 1;
    // Both glyphs occupy the same 4 by 4 area of the page and differ only in channel, so drawing
    // from the wrong channel image would pick up the other letter.
    spec.glyphs = {{'A', 0, 0, 4, 4, 0, 0, 5, 0, 4}, {'B', 0, 0, 4, 4, 0, 0, 5, 0, 8}};
    testfont::writePage(dir.path / "page0.png", 8, 8, 0x40C08020u);
    auto f = load(spec);
    // A packed font splits its one page into an image per channel, and Page then holds the index
    // of the channel image instead of the page number from the file.
    ASSERT_EQ(f->Image.size(), 4u);
    EXPECT_EQ(f->Pages, 4);
    EXPECT_EQ(f->Page[0], 2); // channel 4 is the red image
    EXPECT_EQ(f->Page[1], 3); // channel 8 the alpha image
    const auto red = plat::lockImage(f->Image[2]);
    ASSERT_NE(red, nullptr);
    // The page pixel has 0xC0 in red. That value becomes the alpha of the channel image, over
    // plain white.
    EXPECT_EQ(red->read(1, 1) >> 24, 0xC0u);
    EXPECT_EQ(red->read(1, 1) & 0xFFFFFFu, 0xFFFFFFu);
    f->DrawText(u"A", 0, 0);
    const auto draws = imageDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].image, f->Image[2].get());
}

TEST_F(BMFontTest, TextureMultipliesIntoTheGlyphs)
{
    auto f = load(sampleSpec());
    plat::TPixmap tex(16, 16, 0xFF60C0FFu); // r 96, g 192, b 255
    auto texture = plat::loadImageFromPixmap(tex);
    f->ApplyTexture(texture);
    ASSERT_EQ(f->CustomImage.size(), 1u);
    // Image is what gets drawn and now refers to the textured copy. The loaded pages stay in
    // BMFImage, which is how a null texture can bring them back below.
    EXPECT_EQ(f->Image[0], f->CustomImage[0]);
    const auto page = plat::lockImage(f->CustomImage[0]);
    ASSERT_NE(page, nullptr);
    // Red is 255 * 96 / 192 = 127.5, cut to 0x7F. Blue would be 338 and is held at 255.
    EXPECT_EQ(page->read(2, 2), 0xFF7FFFFFu); // 255*96/192, 255*192/192, clipped 255
    EXPECT_EQ(page->read(60, 60), 0u);        // outside every glyph
    f->ApplyTexture(nullptr);
    EXPECT_EQ(f->Image[0], f->BMFImage[0]);
}

TEST_F(BMFontTest, ShadowPassDrawsFirstWithShadeBlend)
{
    auto f = load(sampleSpec());
    // The shadow is drawn from its own set of images; the glyph images serve here, since only
    // order, position and blend are compared.
    f->ShadowImage = f->Image;
    f->Shadow = 1;
    f->ShadowX = 3;
    f->ShadowY = 4;
    // The blend is set beforehand so the test can tell that drawing puts the caller's mode back
    // after the shadow pass.
    plat::setBlend(plat::ALPHABLEND);
    f->DrawText(u"B", 10, 10);
    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].blend, plat::SHADEBLEND);
    EXPECT_FLOAT_EQ(log[0].x, 13);
    EXPECT_FLOAT_EQ(log[0].y, 14);
    EXPECT_EQ(log[1].blend, plat::ALPHABLEND);
    EXPECT_EQ(plat::getBlend(), plat::ALPHABLEND);
}

TEST_F(BMFontTest, SmallHelpers)
{
    EXPECT_EQ(TBMFont::Pow2Size(0), 1);
    // Sizes round up to the next power of two, with 1 as the smallest result, and an exact power
    // stays as it is.
    EXPECT_EQ(TBMFont::Pow2Size(1), 1);
    EXPECT_EQ(TBMFont::Pow2Size(100), 128);
    EXPECT_EQ(TBMFont::Pow2Size(256), 256);
    EXPECT_EQ(TBMFont::SignedShort(0xFFFE), -2);
    // Bits above the low 16 are dropped before the sign is worked out, so 0x12345 becomes 0x2345.
    EXPECT_EQ(TBMFont::SignedShort(0x12345), 0x2345);
    EXPECT_EQ(TBMFont::SignedByte(0xFD), -3);
    EXPECT_EQ(TBMFont::ClipByte(300), 255);
    EXPECT_EQ(TBMFont::ClipByte(-4), 0);
}

// ---------------------------------------------------------------- damaged files

TEST_F(BMFontTest, MissingOrForeignFileMeasuresZeroWithANotice)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"not a font", {'P', 'N', 'G', 3, 1, 2, 3}},
        {"version 4", {'B', 'M', 'F', 4, 1, 12, 0, 0, 0}},
        {"three bytes", {'B', 'M'}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string notices;
        // Create returns an object even when the file is rejected. Callers can measure and draw
        // with it without a null check, and isLoaded tells the difference.
        auto f = loadBytes(c.data, &notices);
        EXPECT_FALSE(f->isLoaded());
        EXPECT_NE(notices.find("BLAD"), std::string::npos);
        plat::headless::clearDrawLog();
        f->DrawText(u"AB", 0, 0);
        EXPECT_EQ(f->TextWidth(u"AB"), 0);
        EXPECT_TRUE(imageDraws().empty());
    }
    ::testing::internal::CaptureStdout();
    auto missing = TBMFont::Create(dir.folder(), u"nowhere.fnt");
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("nowhere.fnt"), std::string::npos);
    EXPECT_FALSE(missing->isLoaded());
}

TEST_F(BMFontTest, EveryTruncationLoadsWhatItCan)
{
    for (int version : {2, 3}) {
        const auto full = testfont::bytes(sampleSpec(version));
        // Takes each proper prefix of the file, from no bytes up to one short of the whole, so the
        // cut falls inside every field and block at some point.
        for (size_t len = 0; len < full.size(); ++len) {
            SCOPED_TRACE("version " + std::to_string(version) + " length " + std::to_string(len));
            std::string notices;
            auto f = loadBytes(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(len)), &notices);
            EXPECT_LE(f->glyphCount(), 5);
            if (!f->isLoaded()) { // a font that will draw nothing says so
                EXPECT_NE(notices.find("BLAD"), std::string::npos);
            }
            // The values are not predictable for a cut file. What matters is that measuring and
            // centred drawing, which walk the partly filled tables, finish with sane results.
            EXPECT_TRUE(std::isfinite(f->TextWidth(u"ABVW")));
            f->Align = 0;
            f->DrawText(u"AB\nVW", 0, 0);
        }
    }
}

TEST_F(BMFontTest, CutCharsBlockKeepsItsWholeRecords)
{
    const auto full = testfont::bytes(sampleSpec());
    // The chars block is the last but one: drop the kerning block, the end mark
    // and half of the last two records.
    const size_t kerningBlock = 1 + 4 + 10;
    // A glyph record takes 20 bytes, so the 30 removed are one and a half records. Of the 100
    // bytes in five records 70 remain, which hold three whole ones.
    std::vector<uint8_t> cut(full.begin(), full.end() - 1 - static_cast<long>(kerningBlock) - 30);
    std::string notices;
    auto f = loadBytes(cut, &notices);
    EXPECT_EQ(f->glyphCount(), 3);
    EXPECT_NE(notices.find("damaged"), std::string::npos);
    // A and B are among the kept records, so their width is the same as in the undamaged font.
    EXPECT_FLOAT_EQ(f->TextWidth(u"AB"), 18);
}

TEST_F(BMFontTest, BadBlockSizesStopTheReader)
{
    auto withSize = [](int32_t size) {
        auto data = testfont::bytes(sampleSpec());
        // The info block's size field follows the header and the type byte.
        for (int i = 0; i < 4; ++i)
            data[5 + i] = static_cast<uint8_t>((static_cast<uint32_t>(size) >> (8 * i)) & 0xFF);
        return data;
    };
    // Negative sizes would move the reader backwards, and the largest one would overflow a signed
    // 32-bit sum of position and size.
    for (int32_t size : {-1, -100000, 0x7FFFFFFF}) {
        SCOPED_TRACE(size);
        std::string notices;
        auto f = loadBytes(withSize(size), &notices);
        EXPECT_FALSE(f->isLoaded());
        EXPECT_NE(notices.find("damaged"), std::string::npos);
    }
}

TEST_F(BMFontTest, GlyphsOutsideTheirPageAreMeasuredButNotDrawn)
{
    auto spec = sampleSpec();
    // Its right edge is 60 + 6 = 66, two pixels beyond the page.
    spec.glyphs[1] = {'B', 60, 0, 6, 10, 0, 0, 7, 0, 15}; // runs past the 64-pixel page
    spec.glyphs[2] = {'V', 20, 0, 8, 10, 0, 0, 9, 3, 15}; // a page the font does not have
    testfont::writeFile(dir.path / "font.fnt", testfont::bytes(spec));
    ::testing::internal::CaptureStdout();
    auto f = TBMFont::Create(dir.folder(), u"font.fnt");
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("2 glyphs outside"), std::string::npos);
    // The metrics survive although the pictures are unusable: 10 + 1 + 7 + 1 + 9 = 28.
    EXPECT_FLOAT_EQ(f->TextWidth(u"ABV"), 28); // no kerning: B stands between A and V
    f->DrawText(u"ABV", 0, 0);
    EXPECT_EQ(imageDraws().size(), 1u);
    // Texturing also walks the glyph rectangles, so it has to cope with the two bad ones, and with
    // a texture smaller than a glyph.
    f->ApplyTexture(plat::loadImageFromPixmap(plat::TPixmap(4, 4, 0xFFFFFFFFu)));
}

TEST_F(BMFontTest, MissingPageImageDrawsNothing)
{
    auto spec = sampleSpec();
    spec.pages = {"absent.png"};
    testfont::writeFile(dir.path / "font.fnt", testfont::bytes(spec));
    ::testing::internal::CaptureStdout();
    auto f = TBMFont::Create(dir.folder(), u"font.fnt");
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("absent.png"), std::string::npos);
    // Widths come from the font file alone, so text can still be laid out when its page image is
    // absent.
    EXPECT_FLOAT_EQ(f->TextWidth(u"AB"), 18);
    f->DrawText(u"AB", 0, 0);
    EXPECT_TRUE(imageDraws().empty());
}

} // namespace

namespace {

// Uses real fonts by a path relative to the working folder. The skip leaves the test at the first
// font that is not there, so the remaining names are not tried.
TEST(GameFonts, LoadWithoutNoticesAndMeasure)
{
    plat::setScale(1, 1);
    for (const char16_t* name : {u"whitesmall_22.fnt", u"fontex.fnt", u"fontex2.fnt", u"tutorial.fnt"}) {
        SCOPED_TRACE(toUtf8(name));
        if (plat::fileType(String(u"gfx/fonts/") + name) != 1)
            GTEST_SKIP() << "no game fonts in this data folder";
        ::testing::internal::CaptureStdout();
        auto f = TBMFont::Create(u"gfx/fonts/", name);
        // The comparison is with the full output, so even a notice about a few stray glyphs fails
        // the test.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(f->isLoaded());
        EXPECT_GT(f->FontSize, 0);
        EXPECT_GT(f->TextWidth(u"Level 12"), 0);
        ASSERT_FALSE(f->Image.empty());
        EXPECT_NE(f->Image[0], nullptr);
    }
}

} // namespace
