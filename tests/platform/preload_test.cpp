// Decoding ahead: what a loader gets while a folder is preloaded is exactly
// what decoding its own bytes gives, found by content wherever it is loaded.
#include "platform/audio_local.h"
#include "platform/gfx_local.h"
#include "platform/preload_local.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using plat::TPixmap;

// Every test gets its own folder tree, and the preload is ended after each one. Decoded results
// are found by content and not by path, so an answer left over from one test could otherwise serve
// the same bytes in the next.
class PreloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(tmp / "pics/sub");
        std::filesystem::create_directories(tmp / "snd/deep");
        std::filesystem::create_directories(tmp / "elsewhere");
        // Translucent pixels and one opaque pixel in the same picture make the later comparison of
        // pixels and alpha flag cover both kinds.
        TPixmap seeThrough(3, 2, 0x80FF0000u);
        seeThrough.write(1, 1, 0xFF00FF00u);
        ASSERT_TRUE(plat::savePixmapPNG(seeThrough, fromUtf8(tmp / "pics/a.png")));
        ASSERT_TRUE(plat::savePixmapPNG(TPixmap(4, 4, 0xFF102030u), fromUtf8(tmp / "pics/sub/b.png")));
        ASSERT_TRUE(plat::savePixmapPNG(TPixmap(5, 1, 0xFF000000u), fromUtf8(tmp / "elsewhere/never.png")));
        // Copied byte for byte, since a lookup by content must answer for a file outside the
        // preloaded folders when the bytes are equal.
        std::filesystem::copy_file(tmp / "pics/a.png", tmp / "elsewhere/a-again.png");
        // The eight bytes of the PNG signature and then two zeros: enough to be taken for a PNG,
        // but too short to hold any picture.
        writeRawFile(tmp / "pics/broken.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
        const std::string tone = VELMORA_SOURCE_DIR "/tests/platform/data/tone.ogg";
        std::filesystem::copy_file(tone, tmp / "snd/tone.ogg");
        ASSERT_TRUE(plat::savePixmapPNG(TPixmap(2, 7, 0xFF445566u), fromUtf8(tmp / "snd/deep/c.png")));
    }
    void TearDown() override { plat::endPreload(); }

    // Whether the preload answers for this file, and if so that its answer is
    // what decoding the same bytes here gives.
    static bool preloadedAsDecoded(const std::string& path)
    {
        const auto bytes = readRawFile(path);
        TPixmap fresh, got;
        bool freshAlpha = false, gotAlpha = false;
        // False means only that the preload has no answer. A wrong answer still returns true and
        // fails through the expectations below, so the two outcomes stay apart.
        if (!plat::detail::preloadedImage(bytes, got, gotAlpha))
            return false;
        EXPECT_TRUE(plat::detail::decodeImageNow(bytes, fresh, freshAlpha)) << path;
        EXPECT_EQ(got.width, fresh.width) << path;
        EXPECT_EQ(got.height, fresh.height) << path;
        EXPECT_EQ(got.pixels, fresh.pixels) << path;
        EXPECT_EQ(gotAlpha, freshAlpha) << path;
        return true;
    }

    TempFolder tmp;
};

TEST_F(PreloadTest, AnswersByContentForTheFoldersItWasGiven)
{
    // The second argument asks for subfolders. The second call must add to the first, because the
    // pictures are looked up after both.
    plat::preloadFolder(fromUtf8(tmp / "pics"), true);
    plat::preloadFolder(fromUtf8(tmp / "snd"), false);

    const struct {
        const char* file;
        bool answered;
    } pictures[] = {
        {"pics/a.png", true},
        {"pics/sub/b.png", true},            // a subfolder, asked for
        {"elsewhere/a-again.png", true},     // other name, same bytes
        {"elsewhere/never.png", false},      // bytes it never read
        {"snd/deep/c.png", false},           // a subfolder, not asked for
        {"pics/broken.png", false},          // failed there: the loader fails as it always did
    };
    for (const auto& p : pictures)
        EXPECT_EQ(preloadedAsDecoded(tmp / p.file), p.answered) << p.file;

    const auto toneBytes = readRawFile(tmp / "snd/tone.ogg");
    const auto tone = plat::detail::preloadedSound(toneBytes);
    const auto fresh = plat::detail::decodeOgg(std::span<const uint8_t>(toneBytes));
    // Both results are dereferenced next, so a missing one has to stop the test here.
    ASSERT_TRUE(tone && fresh);
    EXPECT_EQ(tone->rate, fresh->rate);
    EXPECT_EQ(tone->channels, fresh->channels);
    EXPECT_EQ(tone->samples, fresh->samples);
    TPixmap none;
    bool alpha = false;
    // These bytes are known to the preload as a sound; asking for them as a picture must still
    // find nothing.
    EXPECT_FALSE(plat::detail::preloadedImage(toneBytes, none, alpha)) << "a sound is no picture";

    plat::endPreload();
    // The same file was answered above, so a false here comes from ending the preload.
    EXPECT_FALSE(preloadedAsDecoded(tmp / "pics/a.png")) << "ended: everything freed";
    EXPECT_FALSE(plat::detail::preloadedSound(toneBytes));
}

TEST_F(PreloadTest, LoadsGiveWhatTheyGaveWithoutIt)
{
    // A picture that fails to load is recorded as an empty pixel list, so failures are compared
    // between the two runs just like successes.
    auto loadAll = [&] {
        std::vector<std::vector<uint32_t>> pixels;
        for (const char* file : {"pics/a.png", "pics/sub/b.png", "pics/broken.png"}) {
            const plat::Image img = plat::loadImage(fromUtf8(tmp / file));
            pixels.push_back(img ? plat::lockImage(img)->pixels : std::vector<uint32_t>{});
        }
        const plat::Sound sound = plat::loadSound(fromUtf8(tmp / "snd/tone.ogg"));
        return std::make_pair(pixels, plat::soundLength(sound));
    };
    const auto without = loadAll();
    plat::preloadFolder(fromUtf8(tmp / "pics"), true);
    plat::preloadFolder(fromUtf8(tmp / "snd"), false);
    EXPECT_EQ(loadAll(), without);
    // Fixed values keep two equally failed runs from passing as equal; index 2 is the broken
    // picture.
    EXPECT_EQ(without.second, 249);
    EXPECT_TRUE(without.first[2].empty());
}

} // namespace
