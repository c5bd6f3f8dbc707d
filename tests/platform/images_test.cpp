// Image decoding from tiny files written here, masking, frame cutting and
// pixel access.
#include "platform/gfx_local.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// 8 x 8 pixels of red written by an image tool at high quality.
const unsigned char kRedJpeg[] = {
  0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01,
  0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43,
  0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x01, 0x01, 0x02,
  0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04,
  0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06,
  0x07, 0x09, 0x08, 0x06, 0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0b, 0x08,
  0x09, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x06, 0x08, 0x0b, 0x0c, 0x0b, 0x0a,
  0x0c, 0x09, 0x0a, 0x0a, 0x0a, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x02, 0x02,
  0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0a, 0x07, 0x06, 0x07,
  0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
  0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
  0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
  0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
  0x0a, 0x0a, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03,
  0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00,
  0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xff, 0xc4, 0x00, 0x14, 0x10,
  0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x15, 0x01, 0x01, 0x01,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x08, 0x09, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03,
  0x11, 0x00, 0x3f, 0x00, 0x17, 0x8a, 0x6b, 0xf8, 0xff, 0xd9
};

// Each test works in a temporary folder whose name carries the test's own name, so tests that
// write files of the same name, such as a.bmp, do not meet in one program run.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("velmora_images_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder that already exists is no error here.
        fs::create_directories(dir);
    }
    // Deletes the folder with all it holds, so a test that makes it the working folder has to
    // leave it before it ends.
    void TearDown() override { fs::remove_all(dir); }

    // Opening the stream this way empties an existing file, so a second call with the same name
    // replaces the content; the sharing and eviction tests rely on that. The returned path is what
    // the loaders take.
    String write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const fs::path p = dir / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // bytes are in the file before a caller loads it.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return fromUtf8(p.string());
    }

    fs::path dir;
};

// Appends the low 16 bits, low byte first: 0x1234 goes in as 0x34, 0x12. Higher bits are dropped,
// which le32 avoids by passing each half by itself.
void le16(std::vector<uint8_t>& v, unsigned x)
{
    v.push_back(x & 255);
    v.push_back((x >> 8) & 255);
}

void le32(std::vector<uint8_t>& v, uint32_t x)
{
    le16(v, x & 0xFFFF);
    le16(v, x >> 16);
}

// A 24-bit BMP, bottom-up rows padded to 4 bytes; pixels given top row first.
std::vector<uint8_t> bmp24(int w, int h, const std::vector<uint32_t>& rgb)
{
    // Rounds the row length up to a multiple of 4: 3 pixels take 9 bytes, (9 + 3) / 4 * 4 = 12, so
    // each row ends in 3 bytes of padding.
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> v{'B', 'M'};
    le32(v, static_cast<uint32_t>(54 + stride * h));
    le32(v, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    le32(v, 54);
    le32(v, 40);
    le32(v, static_cast<uint32_t>(w));
    le32(v, static_cast<uint32_t>(h));
    le16(v, 1);
    le16(v, 24);
    // Compression, image size, two resolutions and two colour counts: zero means plain pixels and
    // no palette.
    for (int i = 0; i < 6; ++i)
        le32(v, 0);
    // The last row goes first, as a positive height announces.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            // The pixel is 0xRRGGBB; its bytes are stored blue, green, red.
            const uint32_t c = rgb[static_cast<size_t>(y * w + x)];
            v.push_back(c & 255);
            v.push_back((c >> 8) & 255);
            v.push_back((c >> 16) & 255);
        }
        for (int p = w * 3; p < stride; ++p)
            v.push_back(0);
    }
    return v;
}

// An 8-bit palette BMP with a short palette, stored top-down (negative height).
std::vector<uint8_t> bmp8TopDown(int w, int h, const std::vector<uint32_t>& palette, const std::vector<uint8_t>& idx)
{
    const int stride = (w + 3) / 4 * 4;
    // The palette of 4-byte entries lies between the headers and the pixels: two colours put the
    // pixels at 54 + 8 = 62.
    const auto offset = static_cast<uint32_t>(54 + 4 * palette.size());
    std::vector<uint8_t> v{'B', 'M'};
    le32(v, offset + static_cast<uint32_t>(stride * h));
    le32(v, 0);
    le32(v, offset);
    le32(v, 40);
    le32(v, static_cast<uint32_t>(w));
    // As a 32-bit pattern a height of -2 is 0xFFFFFFFE; the sign tells the reader that the first
    // stored row is the top one.
    le32(v, static_cast<uint32_t>(-h));
    le16(v, 1);
    le16(v, 8);
    le32(v, 0);
    le32(v, 0);
    le32(v, 0);
    le32(v, 0);
    // The count has to be given, since zero would stand for a full palette of 256 entries and the
    // reader would take pixels for colours.
    le32(v, static_cast<uint32_t>(palette.size()));
    le32(v, 0);
    for (uint32_t c : palette)
        le32(v, c & 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            v.push_back(idx[static_cast<size_t>(y * w + x)]);
        for (int p = w; p < stride; ++p)
            v.push_back(0);
    }
    return v;
}

// A TGA of 32-bit pixels (alpha bits 8), top-left origin, optionally run-length coded.
std::vector<uint8_t> tga32(int w, int h, const std::vector<uint32_t>& argb, bool rle)
{
    // The third byte is the image type: 2 for plain true colour, 10 for run-length coded. With the
    // zeros it makes the 12 bytes in front of the width.
    std::vector<uint8_t> v{0, 0, static_cast<uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    le16(v, static_cast<unsigned>(w));
    le16(v, static_cast<unsigned>(h));
    v.push_back(32);
    // The low four bits give 8 bits of alpha, and bit 5 puts the origin at the top, so the rows go
    // out in the order they are given.
    v.push_back(0x28);
    auto put = [&](uint32_t c) {
        v.push_back(c & 255);
        v.push_back((c >> 8) & 255);
        v.push_back((c >> 16) & 255);
        v.push_back(c >> 24);
    };
    if (!rle) {
        for (uint32_t c : argb)
            put(c);
        return v;
    }
    // One run packet for the first two pixels, one raw packet for the rest.
    v.push_back(0x80 | 1);
    put(argb[0]);
    // A raw packet also stores its length less one: 6 pixels leave 4 after the run, stored as 3.
    // The list needs 3 to 130 pixels to fit one packet. With rows of 3 pixels the packet runs on
    // from the first row into the second.
    v.push_back(static_cast<uint8_t>(argb.size() - 3));
    for (size_t i = 2; i < argb.size(); ++i)
        put(argb[i]);
    return v;
}

// A 24-bit TGA with the usual bottom-left origin.
std::vector<uint8_t> tga24(int w, int h, const std::vector<uint32_t>& rgb)
{
    std::vector<uint8_t> v{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    le16(v, static_cast<unsigned>(w));
    le16(v, static_cast<unsigned>(h));
    v.push_back(24);
    // No alpha bits and no origin bits, so the bottom row comes first. Unlike a BMP, the rows have
    // no padding.
    v.push_back(0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(y * w + x)];
            v.push_back(c & 255);
            v.push_back((c >> 8) & 255);
            v.push_back((c >> 16) & 255);
        }
    return v;
}

// Reads one frame as 0xAARRGGBB values, row by row from the top. Where the lock gives nothing the
// result is empty, so a comparison with expected pixels fails instead of reading through a null
// pointer. The lock hands out a copy, so no unlock is needed.
std::vector<uint32_t> pixelsOf(const plat::Image& img, int frame = 0)
{
    auto pm = plat::lockImage(img, frame);
    return pm ? pm->pixels : std::vector<uint32_t>{};
}

TEST_F(ImageFiles, PngRoundTripKeepsEveryPixelAndAlpha)
{
    plat::TPixmap pm(3, 2);
    // Half and quarter alpha, a fully clear pixel and opaque black and white; the fourth, opaque
    // black, is the one checked again under masking below.
    const std::vector<uint32_t> px{0xFF112233, 0x80FF0000, 0x00000000, 0xFF000000, 0xFFFFFFFF, 0x4000FF00};
    pm.pixels = px;
    const String path = fromUtf8((dir / "round.png").string());
    ASSERT_TRUE(plat::savePixmapPNG(pm, path));
    auto back = plat::loadPixmap(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, px);
    // The file has alpha, so masking leaves its opaque black alone.
    auto img = plat::loadImage(path, plat::MASKEDIMAGE);
    ASSERT_TRUE(img);
    EXPECT_EQ(pixelsOf(img)[3], 0xFF000000u);
}

TEST_F(ImageFiles, BmpAndTgaDecodeWithTheirRowOrders)
{
    // All six colours differ and none reads the same with red and blue swapped except green, so a
    // flipped row order or a wrong channel order shows.
    const std::vector<uint32_t> rgb{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x010203};
    std::vector<uint32_t> opaque;
    for (uint32_t c : rgb)
        opaque.push_back(0xFF000000u | c);
    // The first two pixels are equal because the run packet of tga32 stores them as one.
    const std::vector<uint32_t> withAlpha{0xFF0000FF, 0xFF0000FF, 0x7F102030, 0x00000000, 0xFFFFFFFF, 0x01020304};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"a.bmp", bmp24(3, 2, rgb), opaque},
        {"palette.bmp", bmp8TopDown(3, 2, {0x123456, 0xABCDEF}, {0, 1, 1, 0, 0, 7}),
         {0xFF123456, 0xFFABCDEF, 0xFFABCDEF, 0xFF123456, 0xFF123456, 0xFF000000}}, // index 7: no such colour
        {"a.tga", tga24(3, 2, rgb), opaque},
        {"raw32.tga", tga32(3, 2, withAlpha, false), withAlpha},
        {"rle32.tga", tga32(3, 2, withAlpha, true), withAlpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags 0 leave masking off; otherwise the black that the missing palette index gives
        // would turn clear.
        auto img = plat::loadImage(write(c.name, c.bytes), 0);
        ASSERT_TRUE(img);
        EXPECT_EQ(plat::imageWidth(img), 3);
        EXPECT_EQ(plat::imageHeight(img), 2);
        EXPECT_EQ(pixelsOf(img), c.expected);
    }
}

TEST_F(ImageFiles, JpegDecodes)
{
    auto img = plat::loadImage(write("red.jpg", {std::begin(kRedJpeg), std::end(kRedJpeg)}), 0);
    ASSERT_TRUE(img);
    EXPECT_EQ(plat::imageWidth(img), 8);
    EXPECT_EQ(plat::imageHeight(img), 8);
    // JPEG is lossy, so the colours only have to come close to pure red; alpha is not stored in
    // the file and has to be exactly opaque.
    for (uint32_t p : pixelsOf(img)) {
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_GE((p >> 16) & 255, 250u);
        EXPECT_LE((p >> 8) & 255, 4u);
        EXPECT_LE(p & 255, 4u);
    }
}

TEST_F(ImageFiles, BrokenFilesGiveNoImage)
{
    const auto bmp = bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF));
    // One colour throughout, so the run packet is right for the first two pixels. The last 3
    // bytes, cut off below, belong to the final pixel, which is left with one byte of four.
    const auto tga = tga32(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF), true);
    std::vector<uint8_t> png;
    {
        plat::TPixmap pm(8, 8, 0xFF00FF00);
        const String p = fromUtf8((dir / "full.png").string());
        ASSERT_TRUE(plat::savePixmapPNG(pm, p));
        // The saved PNG is read back as bytes so that the cut case can take its first half.
        std::ifstream f(dir / "full.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<uint8_t> hugeBmp = bmp;
    // The width field starts at byte 18, low byte first, so these three bytes make it 0x7F7F7F, or
    // 8355711 pixels. The fourth byte stays 0 and keeps the number positive.
    hugeBmp[18] = hugeBmp[19] = hugeBmp[20] = 0x7F; // width far beyond the bytes
    std::vector<uint8_t> hugeTga = tga;
    hugeTga[12] = hugeTga[14] = 0x80;
    hugeTga[13] = hugeTga[15] = 0x3E; // 16000 x 16000 claimed by a few bytes
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty.png", {}},
        {"cut.png", {png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2)}},
        {"cut.bmp", {bmp.begin(), bmp.begin() + 60}},
        {"huge.bmp", hugeBmp},
        {"cut.tga", {tga.begin(), tga.end() - 3}},
        {"huge.tga", hugeTga},
        {"cut.jpg", {std::begin(kRedJpeg), std::begin(kRedJpeg) + 100}},
        {"text.tga", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0, 0, 0, 0}},
    };
    // Each broken file goes through all three loaders, which have to answer with an empty result.
    // The text case is 19 bytes, one more than a TGA header, so its length alone does not rule it
    // out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const String path = write(c.name, c.bytes);
        EXPECT_FALSE(plat::loadImage(path));
        EXPECT_FALSE(plat::loadAnimImage(path, 2, 2));
        EXPECT_FALSE(plat::loadPixmap(path));
    }
    EXPECT_FALSE(plat::loadImage(fromUtf8((dir / "missing.png").string())));
}

TEST_F(ImageFiles, MaskedFlagClearsBlackOnlyInPicturesWithoutAlpha)
{
    // Pure black beside a red of 1, the smallest step away from it, to show that masking matches
    // black exactly.
    const String path = write("m.bmp", bmp24(2, 1, {0x000000, 0x010000}));
    struct Case {
        int flags;
        uint32_t first;
    } cases[] = {{plat::MASKEDIMAGE, 0x00000000}, {plat::DEFAULT_IMAGE_FLAGS, 0x00000000}, {0, 0xFF000000},
                 {plat::FILTEREDIMAGE, 0xFF000000}};
    // The default flags mask as MASKEDIMAGE does, while filtering alone does not. A masked pixel
    // becomes 0, alpha included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto px = pixelsOf(plat::loadImage(path, c.flags));
        ASSERT_EQ(px.size(), 2u);
        EXPECT_EQ(px[0], c.first);
        EXPECT_EQ(px[1], 0xFF010000u); // nearly black stays
    }
}

TEST_F(ImageFiles, LoadsOfTheSameBytesStayImagesOfTheirOwn)
{
    // Loads of equal bytes share their decoding; each keeps its own handle
    // and writes, and a cut, flag or content that differs gives its own pixels.
    const auto bytes = bmp24(2, 1, {0x000000, 0x123456});
    // Two paths with equal bytes, so what is shared can only be found by content.
    const String a = write("a.bmp", bytes), b = write("b.bmp", bytes);
    auto first = plat::loadImage(a, plat::MASKEDIMAGE);
    auto second = plat::loadImage(b, plat::MASKEDIMAGE);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(pixelsOf(first), pixelsOf(second));
    EXPECT_EQ(pixelsOf(first)[0], 0u); // masked black

    plat::setImageHandle(first, 1.f, 0.f);
    EXPECT_EQ(plat::imageHandleX(second), 0.f);
    plat::TPixmap red(2, 1, 0xFFFF0000u);
    // Writes a whole frame into the first image without locking it before; the second image and a
    // later load of the same file still have to show the file's pixels.
    plat::unlockImage(first, red);
    EXPECT_EQ(pixelsOf(first)[1], 0xFFFF0000u);
    EXPECT_EQ(pixelsOf(second)[1], 0xFF123456u);
    EXPECT_EQ(pixelsOf(plat::loadImage(a, plat::MASKEDIMAGE))[1], 0xFF123456u);

    EXPECT_EQ(pixelsOf(plat::loadImage(b, 0))[0], 0xFF000000u); // unmasked
    auto cut = plat::loadAnimImage(b, 1, 1, 0, 2, plat::MASKEDIMAGE);
    ASSERT_EQ(plat::imageFrames(cut), 2);
    EXPECT_EQ(pixelsOf(cut, 1), std::vector<uint32_t>{0xFF123456u});
    // Same name, same size and same length as before, so only the bytes tell that this is a new
    // picture.
    write("b.bmp", bmp24(2, 1, {0x654321, 0x123456}));
    EXPECT_EQ(pixelsOf(plat::loadImage(b, plat::MASKEDIMAGE))[0], 0xFF654321u);
}

// What the renderer does to a picture no screen draws: only its file's bytes
// stay, and its frames are made again from them when needed.
void evict(plat::TImage& hidden)
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The frames themselves stay in the list, with no pixels. Call keepSourceBytes first, or there
    // is nothing to make the pixels from.
    for (auto& f : hidden.frames)
        std::vector<uint32_t>().swap(f.pixels);
    hidden.pixelsFreed = true;
    hidden.evicted = true;
}

TEST_F(ImageFiles, EvictedPictureComesBackFromItsFile)
{
    // Loaded by a relative path in another working folder, masked and cut
    // into frames: it comes back the same from anywhere.
    write("a.bmp", bmp24(2, 1, {0x000000, 0x123456}));
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    auto whole = plat::loadImage(u"a.bmp", plat::MASKEDIMAGE);
    auto cut = plat::loadAnimImage(u"a.bmp", 1, 1, 1, 1, 0);
    // Goes back before the assertion below, so that a failed load does not leave the program in
    // the folder TearDown deletes.
    fs::current_path(home);
    ASSERT_TRUE(whole && whole->twin && cut && cut->twin);
    // The whole picture was masked, so its black comes back as 0; the cut started at cell 1 and
    // holds only the right-hand pixel, so a remake has to repeat both the flags and the cut.
    for (const auto& [img, want] : {std::pair{whole, std::vector<uint32_t>{0u, 0xFF123456u}},
                                   std::pair{cut, std::vector<uint32_t>{0xFF123456u}}}) {
        // Eviction acts on the image's twin, so the test hides and checks that one. The twin was
        // checked for null above.
        plat::TImage& hidden = *img->twin;
        // Made on a worker: the same frames, from bytes the job takes along.
        ASSERT_TRUE(plat::detail::keepSourceBytes(hidden));
        evict(hidden);
        const auto job = plat::detail::remakeJob(hidden);
        ASSERT_TRUE(job);
        EXPECT_FALSE(plat::detail::remakeJob(hidden)) << "the bytes went with the first job";
        // The job runs right here; its frames are returned and looked at, not put into the
        // picture, which stays evicted.
        const std::vector<plat::TPixmap> frames = job();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].pixels, want);
        // Made here, when drawn or read.
        ASSERT_TRUE(plat::detail::keepSourceBytes(hidden));
        plat::detail::needPixels(hidden);
        EXPECT_FALSE(hidden.evicted);
        ASSERT_EQ(hidden.frames.size(), 1u);
        EXPECT_EQ(hidden.frames[0].pixels, want);
    }

    // A file changed or gone since the load: the picture keeps its texture.
    plat::TImage& hidden = *whole->twin;
    // The new file is as long as the old one, so its length does not give the change away.
    write("a.bmp", bmp24(2, 1, {0x654321, 0x123456}));
    EXPECT_FALSE(plat::detail::keepSourceBytes(hidden));
    fs::remove(dir / "a.bmp");
    EXPECT_FALSE(plat::detail::keepSourceBytes(hidden));
    // Pictures made in memory have no file to come back from.
    auto made = plat::loadImageFromPixmap(plat::TPixmap(2, 2, 0xFF00FF00u));
    EXPECT_FALSE(plat::detail::keepSourceBytes(*made));
}

TEST(ImageFrames, GridCutLeftToRightTopToBottom)
{
    // 3 x 2 cells of 2 x 2 pixels, each filled with its index, plus a spare
    // column and row that make no whole cell.
    plat::TPixmap sheet(7, 5, 0xFFFFFFFF);
    // Two pixels share an index each way: (5, 3) gives 3 / 2 * 3 + 5 / 2 = 5, the last cell.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            sheet.write(x, y, 0xFF000000u | static_cast<uint32_t>((y / 2) * 3 + x / 2));

    struct Case {
        int first, count;
        std::vector<uint32_t> cells;
    } cases[] = {{0, 0, {0, 1, 2, 3, 4, 5}}, {1, 3, {1, 2, 3}}, {4, 9, {4, 5}}, {5, 1, {5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto img = plat::loadAnimImageFromPixmap(sheet, 2, 2, c.first, c.count, 0);
        ASSERT_TRUE(img);
        ASSERT_EQ(plat::imageFrames(img), static_cast<int>(c.cells.size()));
        EXPECT_EQ(plat::imageWidth(img), 2);
        EXPECT_EQ(plat::imageHeight(img), 2);
        for (size_t f = 0; f < c.cells.size(); ++f)
            EXPECT_EQ(pixelsOf(img, static_cast<int>(f)), std::vector<uint32_t>(4, 0xFF000000u | c.cells[f]));
    }
    // No image comes from a cell of no width, a cell wider than the 7-pixel sheet, or a first cell
    // of 6 where the last is 5.
    EXPECT_FALSE(plat::loadAnimImageFromPixmap(sheet, 0, 2));
    EXPECT_FALSE(plat::loadAnimImageFromPixmap(sheet, 8, 2));
    EXPECT_FALSE(plat::loadAnimImageFromPixmap(sheet, 2, 2, 6, 1));
}

TEST(ImagePixels, LockCopiesAndUnlockWritesBack)
{
    // Two frames, so a write to one can be checked against the other.
    auto img = plat::createImage(2, 2, 2, 0);
    ASSERT_TRUE(img);
    EXPECT_EQ(pixelsOf(img, 1), std::vector<uint32_t>(4, 0));
    auto pm = plat::lockImage(img, 1);
    pm->write(1, 0, 0xFFABCDEF);
    EXPECT_EQ(pixelsOf(img, 1)[1], 0u); // a copy until written back
    plat::unlockImage(img, *pm, 1);
    EXPECT_EQ(pixelsOf(img, 1)[1], 0xFFABCDEFu);
    EXPECT_EQ(pixelsOf(img, 0)[1], 0u);
    // Frames count from 0, so 2 is one past the last.
    EXPECT_FALSE(plat::lockImage(img, 2));
    EXPECT_FALSE(plat::lockImage(nullptr));
    // There is nothing to compare here: the call on no image just has to return.
    plat::unlockImage(nullptr, *pm);

    // Half of the 2 x 2 size puts the handle at (1, 1).
    plat::midHandleImage(img);
    EXPECT_EQ(plat::imageHandleX(img), 1.f);
    EXPECT_EQ(plat::imageHandleY(img), 1.f);
    EXPECT_EQ(plat::imageWidth(nullptr), 0);
    EXPECT_EQ(plat::imageFrames(nullptr), 0);
}

TEST(ImagePixels, PixmapReadsZeroAndIgnoresWritesOutside)
{
    plat::TPixmap pm(2, 2, 7);
    // One column left of the picture and one right of it; in row order (2, 1) would be index 4 of
    // 4 pixels, past the end.
    pm.write(-1, 0, 9);
    pm.write(2, 1, 9);
    EXPECT_EQ(pm.read(0, 0), 7u);
    EXPECT_EQ(pm.read(5, 5), 0u);
    EXPECT_EQ(pm.read(0, -1), 0u);
    // Only the size is checked, since nothing was drawn here to compare with.
    auto grab = plat::grabPixmap(0, 0, 4, 3);
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->width, 4);
    EXPECT_EQ(grab->height, 3);
}

} // namespace
