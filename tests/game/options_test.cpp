/*
 * Runs the options object against a real settings.dat in a temporary folder, without opening the
 * dialog. The fixture points baseDir at that folder and creates Data in it, so loadOptions and
 * saveOptions work on a file that each test can write, read back or block. Results are checked in
 * three places: the fields of the global options object, the music volume passed on to globalSnd
 * as a tenth of the stored number, and the text on disk. The last tests leave the file alone and
 * cover the clamping of volumes and the switch of screen mode.
 */
#include "game/options.h"
#include "spine_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace spine_test;

// Compared with the whole file, so tabs, entry order and the trailing blank line all count.
const std::string defaultsText = "settings {\n\tfullScreen = 1\n\tmusicVolume = 5\n\tsoundVolume = 5\n}\n\n";

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baseDir = home.str();
        fs::create_directories(home.path() / "Data");
    }
    void TearDown() override { baseDir.clear(); }

    fs::path settingsFile() const { return home.path() / "Data" / "settings.dat"; }

    // Declared before globals, so it is destroyed after them and the folder outlives the game
    // objects.
    TempDir home;
    SpineGlobals globals;
};

TEST_F(OptionsTest, FirstStartWritesTheDefaultsAndReadsThemBack)
{
    options->fullScreen = 1;
    capturedLines([] { options->loadOptions(); });
    EXPECT_EQ(readFile(settingsFile()), defaultsText);
    EXPECT_EQ(options->fullScreen, 1);
    EXPECT_EQ(options->musicVol, 5);
    EXPECT_EQ(options->soundVol, 5);
    EXPECT_FLOAT_EQ(globalSnd->musicVol, 0.5f);
}

struct FileCase {
    const char* name;
    const char* text;
    int fullScreen, musicVol, soundVol;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase; failures then show the case name.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsFiles : public OptionsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(OptionsFiles, ValuesAreTakenAsTheyAreAndMissingOnesReadZero)
{
    const FileCase c = GetParam();
    writeFile(settingsFile(), c.text);
    capturedLines([] { options->loadOptions(); });
    EXPECT_EQ(options->fullScreen, c.fullScreen);
    EXPECT_EQ(options->musicVol, c.musicVol);
    EXPECT_EQ(options->soundVol, c.soundVol);
    // Loading does not clamp: a stored 12 gives a music volume of 1.2.
    EXPECT_FLOAT_EQ(globalSnd->musicVol, static_cast<float>(c.musicVol) / 10.f);
}

// Fractions are cut toward zero (7.9 gives 7) and a number too large for an int stops at
// 2147483647. A block without its closing brace yields nothing, so its fullScreen = 1 still reads
// 0. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsFiles,
    ::testing::Values(
        FileCase{"OutOfRange", "settings {\n\tfullScreen = 0\n\tmusicVolume = 12\n\tsoundVolume = 3\n}\n", 0, 12, 3},
        FileCase{"MissingEntries", "settings {\n\tfullScreen = 0\n}\n", 0, 0, 0},
        FileCase{"CrLfFractionsAndNegatives", "settings {\r\n\tmusicVolume = 7.9\r\n\tsoundVolume = -2\r\n}\r\n", 0, 7,
                 -2},
        FileCase{"TooLargeForAnInt", "settings {\n\tmusicVolume = 99999999999999999999\n}\n", 0, 2147483647, 0},
        FileCase{"Empty", "", 0, 0, 0},
        FileCase{"TruncatedUnbalanced", "settings {\n\tfullScreen = 1\n", 0, 0, 0},
        FileCase{"Garbage", "\x01\xff garbage = \"x\n", 0, 0, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(OptionsTest, SaveThenLoadKeepsTheValues)
{
    options->fullScreen = 0;
    options->musicVol = 0;
    options->soundVol = 10;
    options->saveOptions();
    auto fresh = std::make_shared<TOptions>();
    // Loading into a new object proves that the values come from the file and not from memory.
    std::swap(options, fresh);
    capturedLines([] { options->loadOptions(); });
    EXPECT_EQ(options->fullScreen, 0);
    EXPECT_EQ(options->musicVol, 0);
    EXPECT_EQ(options->soundVol, 10);
}

TEST_F(OptionsTest, AFailedSaveIsReportedAndTheGameGoesOn)
{
    // With a plain file in place of the folder, settings.dat cannot be created inside it.
    fs::remove_all(home.path() / "Data");
    writeFile(home.path() / "Data", "a file where the folder should be");
    const auto lines = capturedLines([] { options->saveOptions(); });
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(readFile(home.path() / "Data"), "a file where the folder should be");
    // Loading then finds no file and reads defaults of 0 without stopping.
    capturedLines([] { options->loadOptions(); });
    EXPECT_EQ(options->musicVol, 0);
}

TEST_F(OptionsTest, CheckSoundStuffClampsBothVolumes)
{
    // The range is 0 to 10 for each volume on its own: music -1 with sound 12 becomes 0 and 10,
    // heard as 0.0 and 1.0.
    struct {
        int music, sound, wantMusic, wantSound;
    } cases[] = {{11, 5, 10, 5}, {-1, 12, 0, 10}, {3, -4, 3, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        options->musicVol = c.music;
        options->soundVol = c.sound;
        capturedLines([] { options->checkSoundStuff(); });
        EXPECT_EQ(options->musicVol, c.wantMusic);
        EXPECT_EQ(options->soundVol, c.wantSound);
        EXPECT_FLOAT_EQ(globalSnd->musicVol, static_cast<float>(c.wantMusic) / 10.f);
        EXPECT_FLOAT_EQ(options->soundVolFloat(), static_cast<float>(c.wantSound) / 10.f);
    }
}

TEST_F(OptionsTest, SwitchScreenTogglesAndReopensTheMode)
{
    options->fullScreen = 1;
    options->switchScreen();
    EXPECT_EQ(options->fullScreen, 0);
    EXPECT_TRUE(plat::graphicsOpen());
    // The second switch returns to the starting mode, and the size is checked after this
    // reopening.
    options->switchScreen();
    EXPECT_EQ(options->fullScreen, 1);
    EXPECT_EQ(plat::graphicsWidth(), 800);
    EXPECT_EQ(plat::graphicsHeight(), 600);
}

} // namespace
