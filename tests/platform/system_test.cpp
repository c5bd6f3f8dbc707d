/*
 * Checks the platform layer's clock, random numbers, float text, standard output, home folder and
 * program search against fixed expected values. The clock, the random seed, HOME and the working
 * folder belong to the whole process, so the tests set what they depend on or put back what they
 * changed. The fake clock moves by explicit calls, by delays and by one step per flip, which makes
 * the time checks exact. The program search and the home folder are tested against the real file
 * system and password database.
 */
#include "platform/platform_local.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace {

TEST(FakeClock, MovesOnlyWhenTold)
{
    plat::headless::setClock(5000);
    EXPECT_EQ(plat::millisecs(), 5000);
    plat::headless::advanceClock(250);
    EXPECT_EQ(plat::millisecs(), 5250);
    plat::delayMs(100);
    EXPECT_EQ(plat::millisecs(), 5350);
    plat::delayMs(-5);
    EXPECT_EQ(plat::millisecs(), 5350);
}

TEST(FakeClock, SixtyFlipsMakeOneSecond)
{
    // One flip is 1000/60 ms, about 16.67. Sixty steps cut to 16 ms would give 960 and sixty
    // rounded to 17 would give 1020, so the fraction has to be carried from flip to flip.
    plat::headless::setClock(0);
    for (int i = 0; i < 60; ++i)
        plat::detail::advanceFakeClockForFlip();
    EXPECT_EQ(plat::millisecs(), 1000);
    for (int i = 0; i < 600; ++i)
        plat::detail::advanceFakeClockForFlip();
    EXPECT_EQ(plat::millisecs(), 11000);

    plat::headless::setAutoAdvance(10.0);
    for (int i = 0; i < 3; ++i)
        plat::detail::advanceFakeClockForFlip();
    EXPECT_EQ(plat::millisecs(), 11030);
    plat::headless::setAutoAdvance(0.0);
    plat::detail::advanceFakeClockForFlip();
    EXPECT_EQ(plat::millisecs(), 11030);
    // Puts the step back for later tests; the first loops above rely on it without setting it.
    plat::headless::setAutoAdvance(1000.0 / 60.0);
}

TEST(Random, SameSeedSameNumbersEverywhere)
{
    // Fixed values: a seed must give the same boards on every machine and build.
    plat::seedRnd(12345);
    std::vector<int> first;
    for (int i = 0; i < 6; ++i)
        first.push_back(plat::rand(0, 999999));
    EXPECT_EQ(first, (std::vector<int>{482639, 192603, 792183, 38347, 889468, 631550}));

    plat::seedRnd(12345);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(plat::rand(0, 999999), first[i]);
    // A neighbouring seed must not lead to the same sequence.
    plat::seedRnd(12346);
    std::vector<int> other;
    for (int i = 0; i < 6; ++i)
        other.push_back(plat::rand(0, 999999));
    EXPECT_NE(other, first);
}

TEST(Random, IntegerRangesIncludeBothEnds)
{
    plat::seedRnd(7);
    // Swapped bounds such as 3, 1 mean the same range as 1, 3, and equal bounds give that one
    // value.
    const struct {
        int lo, hi, min, max;
    } cases[] = {{1, 3, 1, 3}, {3, 1, 1, 3}, {-2, 2, -2, 2}, {5, 5, 5, 5}, {0, 1, 0, 1}};
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int r = plat::rand(c.lo, c.hi);
            ASSERT_GE(r, c.min);
            ASSERT_LE(r, c.max);
            seen.insert(r);
        }
        // The values are already known to be in range, so the right count proves that each was
        // drawn: -2..2 needs 2 + 2 + 1 = 5. With 500 draws a gap is practically impossible.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1) << c.lo << ".." << c.hi;
    }
    for (int i = 0; i < 100; ++i) {
        // The full range holds 2^32 values, a width that fits no 32-bit integer. The result is
        // dropped because any int is valid.
        plat::rand(INT_MIN, INT_MAX);
        const int r = plat::rand(INT_MAX - 1, INT_MAX);
        EXPECT_GE(r, INT_MAX - 1);
    }
}

TEST(Random, RealsStayInTheHalfOpenRange)
{
    plat::seedRnd(99);
    // Near one million floats lie 0.0625 apart, so the last range has just eight values below its
    // end and rounding could easily land on the excluded end.
    const struct {
        float lo, hi;
    } cases[] = {{0.f, 1.f}, {2.f, 5.f}, {-1.f, 1.f}, {1e6f, 1e6f + 0.5f}};
    for (const auto& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const float r = plat::rnd(c.lo, c.hi);
            ASSERT_GE(r, c.lo);
            ASSERT_LT(r, c.hi);
        }
    }
    EXPECT_EQ(plat::rnd(3.f, 3.f), 3.f);
}

TEST(Random, EntropySeedsDiffer)
{
    const int a = plat::entropySeed();
    const int b = plat::entropySeed();
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0);
}

TEST(FloatText, NineSignificantDigitsWithPoint)
{
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before
    // it is turned into text.
    const struct {
        float v;
        const char16_t* text;
    } cases[] = {
        {5.f, u"5.00000000"},      {0.5f, u"0.500000000"}, {0.0000152587890625f, u"1.52587891e-05"},
        {-2.25f, u"-2.25000000"},  {0.f, u"0.00000000"},   {16777217.f, u"16777216.0"},
        {0.1f, u"0.100000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::floatText(c.v), c.text);
}

TEST(StandardOutput, LinesAreUtf8AndEndInLineFeed)
{
    testing::internal::CaptureStdout();
    plat::printLine(u"WHERE : MAIN-MENU");
    plat::notify(u"Zo\u00eb \u017c");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WHERE : MAIN-MENU\nZo\xc3\xab \xc5\xbc\n");
}

// Sets HOME for one test and puts it back.
struct HomeVariable {
    // Empty optional means HOME was not set, which differs from HOME set to an empty text.
    std::optional<std::string> saved;
    HomeVariable()
    {
        if (const char* h = std::getenv("HOME"))
            saved = h;
    }
    ~HomeVariable()
    {
        if (saved)
            setenv("HOME", saved->c_str(), 1);
        else
            unsetenv("HOME");
    }
};

TEST(HomeDir, FromHomeElseThePasswordDatabase)
{
    HomeVariable keep;
    setenv("HOME", "/home/zo\xc3\xab", 1);
    EXPECT_EQ(plat::homeDir(), u"/home/zo\u00eb");
    // Eight plain characters and one accented letter: nine UTF-16 units, although the same path
    // takes ten bytes in UTF-8.
    EXPECT_EQ(plat::homeDir().size(), 9u);

    const passwd* pw = getpwuid(getuid());
    const String fromDatabase = pw != nullptr ? fromUtf8(pw->pw_dir) : String();
    setenv("HOME", "", 1);
    EXPECT_EQ(plat::homeDir(), fromDatabase);
    unsetenv("HOME");
    EXPECT_EQ(plat::homeDir(), fromDatabase);
}

TEST(FileRequester, ProgramIsTheFirstExecutableOnThePath)
{
    const TempFolder dir;
    for (const char* sub : {"a", "b", "c", "d"})
        std::filesystem::create_directory(dir / sub);
    const auto put = [&](const std::string& path, std::filesystem::perms mode) {
        writeRawFile(path, {'#', '!'});
        std::filesystem::permissions(path, mode);
    };
    const auto exec = std::filesystem::perms::owner_all;
    put(dir / "a/zenity", std::filesystem::perms::owner_read); // not executable
    // Folders normally carry execute permission too, so checking that bit alone would wrongly
    // accept this one.
    std::filesystem::create_directory(dir / "b/zenity");       // a folder
    put(dir / "c/zenity", exec);
    put(dir / "d/zenity", exec);
    const String a = fromUtf8(dir / "a"), b = fromUtf8(dir / "b"), c = fromUtf8(dir / "c"), d = fromUtf8(dir / "d");
    struct Case {
        String path;
        String found;
    };
    const Case cases[] = {
        {a + u":" + b + u":" + c + u":" + d, c + u"/zenity"},
        {d + u":" + c, d + u"/zenity"},
        {a + u":" + b, u""},
        {u"", u""},
        // Empty and relative entries (the working folder) are never searched.
        {u"::.:c:" + d, d + u"/zenity"},
    };
    const String here = plat::currentDir();
    // From here the relative entry "c" names a real folder with an executable in it, so the last
    // case proves that it is skipped and not merely missing.
    ASSERT_TRUE(plat::changeDir(fromUtf8(dir.path())));
    for (const Case& k : cases)
        EXPECT_EQ(toUtf8(plat::findOnPath(u"zenity", k.path)), toUtf8(k.found)) << toUtf8(k.path);
    // Leaves the temporary folder before its destructor removes it.
    plat::changeDir(here);
}

} // namespace
