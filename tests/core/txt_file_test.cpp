/*
 * Checks text tables, which split a text into lines read by number, and the image loader that
 * reports a failed load. File tests write into a fresh temporary folder and delete it at the end,
 * while console output is captured around the image calls.
 */
#include "core/txt_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Lines = std::vector<String>;

TEST(TextTable, CutsLinesAtLineFeeds)
{
    // A line feed ends a line rather than starting another, so "\n" is one empty line and "" is
    // none. Carriage returns stay in the text.
    const std::pair<const char16_t*, Lines> cases[] = {
        {u"a\n\nb\n", {u"a", u"", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\r\nb\r\n", {u"a\r", u"b\r"}},
        {u"\n", {u""}},
        {u"", {}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(toUtf8(text));
        EXPECT_EQ(loadTxtFromText(text)->txt, lines);
    }
}

TEST(TextTable, LinesCountFromOneAndOutOfRangeIsMarked)
{
    const auto table = loadTxtFromText(u"first\nsecond\nthird\n");
    ASSERT_EQ(table->lines(), 3);
    EXPECT_EQ(getTxtLine(table, 1), u"first");
    EXPECT_EQ(getTxtLine(table, 3), u"third");
    for (const int n : {0, -1, 4})
        EXPECT_EQ(getTxtLine(table, n), u"(BEYOND TEXT ARRAY LENGTH!)") << n;
    // A null table gives the same marker as a bad number.
    EXPECT_EQ(getTxtLine(nullptr, 1), u"(BEYOND TEXT ARRAY LENGTH!)");
}

TEST(TextTable, ReadsFilesAndTakesAMissingOneAsEmpty)
{
    // mkdtemp overwrites the X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/velmora-txt-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const String dir = fromUtf8(pattern);
    const String path = dir + u"/captions.txt";
    // A lone 0xE9 is not valid UTF-8, so the expected text shows bytes being taken as single
    // characters.
    ASSERT_TRUE(plat::saveBytes({'N', 'o', 'e', 'l', '\n', 0xE9, 't', 0xE9, '\n'}, path));
    EXPECT_EQ(loadTxtFile(path)->txt, (Lines{u"Noel", u"\u00e9t\u00e9"}));
    EXPECT_EQ(loadTxtFile(dir + u"/absent.txt")->lines(), 0);
    plat::deleteDir(dir, true);
}

TEST(ImageLoading, MissingImageGivesANotice)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadImageChecked(u"gfx/no-such-image.png", -1), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Couldn't load image file: gfx/no-such-image.png - program will probably crash!\n");
}

TEST(ImageLoading, PresentImageLoadsSilently)
{
    char pattern[] = "/tmp/velmora-img-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const String dir = fromUtf8(pattern);
    const String path = dir + u"/dot.png";
    // Width and height differ so that swapping them would show.
    ASSERT_TRUE(plat::savePixmapPNG(plat::TPixmap(3, 2, 0xFFFF0000u), path));
    testing::internal::CaptureStdout();
    const auto img = loadImageChecked(path, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(plat::imageWidth(img), 3);
    EXPECT_EQ(plat::imageHeight(img), 2);
    plat::deleteDir(dir, true);
}

} // namespace
