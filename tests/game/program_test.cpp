#include "game/program.h"
#include "spine_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace spine_test;

TEST(UserFolders, FirstStartCreatesTheTreeAndTheSecondLeavesItAlone)
{
    TempDir home;
    ScopedEnv env("HOME", home.path().string());
    const fs::path base = home.path() / ".Velmora";

    auto first = capturedLines([] {
        createUserFolders();
        Paths::getPaths();
    });
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(fs::is_directory(base / "Data"));
    EXPECT_TRUE(fs::is_directory(base / "Profiles"));
    EXPECT_EQ(baseDir, fromUtf8(base.string()));
    EXPECT_EQ(profilesDir, baseDir + u"/Profiles/");
    EXPECT_EQ(profilesListPath, baseDir + u"/Profiles/profiles.dat");

    writeFile(base / "Data" / "settings.dat", "kept");
    auto second = capturedLines([] { createUserFolders(); });
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(readFile(base / "Data" / "settings.dat"), "kept");
    baseDir.clear();
}

// What interrupted saves left (*.tmp-* files) goes at start-up; nothing else,
// nothing outside the game's folders, and no link is followed.
TEST(UserFolders, StartUpRemovesWhatInterruptedSavesLeftAndNothingElse)
{
    TempDir home;
    ScopedEnv env("HOME", home.path().string());
    createUserFolders();
    Paths::getPaths();
    const fs::path base = home.path() / ".Velmora";
    const fs::path outside = home.path() / "elsewhere";
    const std::vector<fs::path> stale = {base / "Data" / "settings.dat.tmp-Ab12Cd", base / "Profiles" / "profiles.dat.tmp-x",
                                         base / "Profiles" / "65-" / "profile.dat.tmp-000001"};
    const std::vector<fs::path> kept = {base / "Data" / "settings.dat", base / "Profiles" / "65-" / "questLevel.lvl",
                                        base / "Profiles" / ".tmp-x", base / "Profiles" / "a.tmp-",
                                        base / "Profiles" / "notes" / "a.tmp-1", base / "b.tmp-1",
                                        outside / "victim.tmp-1", outside / "target"};
    for (const auto& file : stale)
        writeFile(file, "half");
    for (const auto& file : kept)
        writeFile(file, "whole");
    fs::create_directories(base / "Profiles" / "65-" / "sub.tmp-1");
    fs::create_directory_symlink(outside, base / "Profiles" / "66-");
    fs::create_symlink(outside / "target", base / "Profiles" / "65-" / "link.tmp-1");

    const auto lines = capturedLines([] { removeInterruptedSaves(); });
    EXPECT_EQ(lines.size(), stale.size());
    for (const auto& file : stale)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const auto& file : kept)
        EXPECT_EQ(readFile(file), "whole") << file;
    EXPECT_TRUE(fs::is_directory(base / "Profiles" / "65-" / "sub.tmp-1"));
    EXPECT_TRUE(fs::is_symlink(base / "Profiles" / "65-" / "link.tmp-1"));
    baseDir.clear();
}

TEST(UserFolders, AFileInThePlaceOfTheFolderIsLeftAlone)
{
    TempDir home;
    ScopedEnv env("HOME", home.path().string());
    writeFile(home.path() / ".Velmora", "not a folder");
    auto lines = capturedLines([] { createUserFolders(); });
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(readFile(home.path() / ".Velmora"), "not a folder");
    baseDir.clear();
}

TEST(UserFolders, AFolderThatCannotBeMadeGivesTheNoticeAndStartUpGoesOn)
{
    TempDir tmp;
    const fs::path home = tmp.path() / "missing" / "home"; // parents are never created
    ScopedEnv env("HOME", home.string());
    auto lines = capturedLines([] { createUserFolders(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Can't create folder: '" + home.string() + "/.Velmora' !");
    EXPECT_FALSE(fs::exists(home));
    baseDir.clear();
}

// The quit check: left Alt held and F4 hit, or a window-close request, saves
// the settings and ends the process with code 0.
class QuitCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.emplace("HOME", home.path().string());
        createUserFolders();
        Paths::getPaths();
    }
    void TearDown() override { baseDir.clear(); }

    TempDir home;
    std::optional<ScopedEnv> env;
    SpineGlobals globals;
};

TEST_F(QuitCheck, AltF4SavesSettingsAndExitsWithZero)
{
    options->musicVol = 3;
    plat::headless::pressKey(plat::key::LAlt);
    plat::headless::pressKey(plat::key::F4);
    EXPECT_EXIT(updateCommon(), ::testing::ExitedWithCode(0), "");
    plat::headless::releaseKey(plat::key::LAlt);
    plat::headless::releaseKey(plat::key::F4);
    EXPECT_NE(readFile(home.path() / ".Velmora" / "Data" / "settings.dat").find("musicVolume = 3\n"),
              std::string::npos);
}

TEST_F(QuitCheck, CloseRequestExitsWithZeroAndWritesTheSettings)
{
    plat::headless::requestClose();
    EXPECT_EXIT(
        {
            updateCommon();
        },
        ::testing::ExitedWithCode(0), "");
    // The child saved into the shared temporary home before ending.
    EXPECT_EQ(readFile(home.path() / ".Velmora" / "Data" / "settings.dat"),
              "settings {\n\tfullScreen = 1\n\tmusicVolume = 5\n\tsoundVolume = 5\n}\n\n");
}

// Left Alt and F4 tapped so quickly that both are up before the frame asks
// still quit: the F4 came while Alt was down.
TEST_F(QuitCheck, AltF4TappedWithinOneFrameQuits)
{
    plat::headless::pressKey(plat::key::LAlt);
    plat::headless::pressKey(plat::key::F4);
    plat::headless::releaseKey(plat::key::F4);
    plat::headless::releaseKey(plat::key::LAlt);
    EXPECT_EXIT(updateCommon(), ::testing::ExitedWithCode(0), "");
    plat::flushKeys();
}

// An F4 pressed alone is dropped, not kept for an Alt pressed later; nor does
// an Alt released before F4 went down count. The child ends with 7 unless it
// quit (code 0) on the way.
TEST_F(QuitCheck, F4WithoutAltHeldDoesNotQuitThenOrLater)
{
    EXPECT_EXIT(
        {
            plat::headless::pressKey(plat::key::F4);
            plat::headless::releaseKey(plat::key::F4);
            updateCommon();
            plat::flip();
            plat::headless::pressKey(plat::key::LAlt);
            updateCommon();
            plat::headless::releaseKey(plat::key::LAlt);
            plat::flip();

            plat::headless::pressKey(plat::key::LAlt);
            plat::headless::releaseKey(plat::key::LAlt);
            plat::headless::pressKey(plat::key::F4);
            plat::headless::releaseKey(plat::key::F4);
            updateCommon();
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

// A second run on the same per-user folder ends at once, before it reads or
// writes anything there; a run that was killed leaves no lock behind.
class FolderLock : public ::testing::Test {
protected:
    void SetUp() override { env.emplace("HOME", home.path().string()); }
    void TearDown() override { baseDir.clear(); }
    // True when a descriptor of our own gets the lock (the game's run holds none then).
    bool lockIsFree() const
    {
        const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT, 0644);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        return free;
    }
    fs::path lockPath() const { return home.path() / ".Velmora" / "running.lock"; }

    TempDir home;
    std::optional<ScopedEnv> env;
};

TEST_F(FolderLock, ASecondRunSaysTheGameIsRunningAndEnds)
{
    createUserFolders();
    const int other = ::open(lockPath().c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0); // the first run
    const fs::path out = home.path() / "second.out";
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout))
                std::exit(3);
            initStartup();
            std::exit(2);
        },
        ::testing::ExitedWithCode(1), "");
    ::close(other);
    EXPECT_EQ(readFile(out), "The Velmora is already running.\n");
    EXPECT_FALSE(fs::exists(home.path() / ".Velmora" / "Data" / "settings.dat"));
}

TEST_F(FolderLock, IsHeldWhileTheRunLivesAndGoesWithAKilledRun)
{
    EXPECT_EXIT(
        {
            initStartup();
            if (lockIsFree())
                std::exit(2);
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(lockIsFree());
}

} // namespace
