/*
 * Checks how user folders are found from the environment, the password database and the
 * user-dirs.dirs file, and how mounted volumes are listed and measured. The tests steer the code
 * through process-wide environment variables, so scoped objects change them and put them back.
 * Files to be read are written into a temporary folder first, which keeps the real user's settings
 * out of the results.
 */
#include "core/user_dir.h"
#include "../game/spine_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <pwd.h>
#include <unistd.h>

using namespace spine_test;

namespace {

// Unsets an environment variable for the scope.
class ScopedUnset {
public:
    explicit ScopedUnset(const char* name) : name_(name)
    {
        // The value is copied before the variable is removed, because the pointer from getenv may
        // not outlive that change.
        if (const char* old = std::getenv(name))
            old_ = old;
        ::unsetenv(name);
    }
    ~ScopedUnset()
    {
        // A variable that was not set before stays unset.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
    }
    ScopedUnset(const ScopedUnset&) = delete;
    ScopedUnset& operator=(const ScopedUnset&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

void writeText(const fs::path& path, const std::string& text)
{
    // An ofstream does not create missing folders, so they have to exist before it opens the file.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(UserDir, HomeAndAppFolderComeFromHome)
{
    ScopedEnv home("HOME", "/home/ann");
    volumeModuleInit();
    EXPECT_EQ(GetUserAppDir(), u"/home/ann");
    EXPECT_EQ(GetUserHomeDir(), u"/home/ann");
}

TEST(UserDir, EmptyHomeFallsBackToPasswordDatabase)
{
    // An empty HOME counts as missing, not as a path.
    ScopedEnv home("HOME", "");
    const struct passwd* entry = ::getpwuid(::getuid());
    const String expected = entry ? fromUTF8CString(entry->pw_dir) : String();
    EXPECT_EQ(GetUserAppDir(), expected);
}

TEST(UserDir, Utf8Decoding)
{
    EXPECT_EQ(fromUTF8CString(nullptr), u"");
    EXPECT_EQ(fromUTF8CString("/home/zo\xc3\xab"), u"/home/zo\u00eb");
    // The two bytes of the last letter become one unit: eight characters before it plus one make
    // 9.
    EXPECT_EQ(fromUTF8CString("/home/zo\xc3\xab").size(), 9u);
    EXPECT_EQ(fromUTF8CString("\xe2\x82\xac"), u"\u20ac");
    // Cut-off and four-byte sequences stop at the zero and never read past it.
    EXPECT_EQ(fromUTF8CString("a\xc3"), u"a\uFFFD");
    EXPECT_EQ(fromUTF8CString("a\xe2\x82"), u"a\uFFFD");
    EXPECT_EQ(fromUTF8CString("\xf0\x9f\x8e\x84z"), u"\uFFFDz");
    EXPECT_EQ(fromUTF8CString("\xf0\x9f"), u"\uFFFD");
}

TEST(UserDir, UserDirsFileLines)
{
    struct Case {
        const char* text;
        String desktop;
    };
    // Blanks around the name and the equals sign are allowed, the last of two entries wins, and a
    // relative path is ignored in favour of the default. A missing closing quote ends the value at
    // the line end, and a backslash with nothing after it is kept. In the expected column, /HOME
    // stands for the temporary home folder.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", u"/HOME/Schreibtisch"},
        {"  \tXDG_DESKTOP_DIR \t= \t\"/data/desk\"\n", u"/data/desk"},
        {"XDG_DESKTOP_DIR=\"relative/desk\"\n", u"/HOME/Desktop"},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\n", u"/second"},
        {"XDG_DESKTOP_DIR=\"/a\\\"b\"\n", u"/a\"b"},
        {"XDG_DESKTOP_DIR=\"/ends\\", u"/ends\\"},
        {"XDG_DESKTOPX_DIR=\"/nope\"\n# XDG_DESKTOP_DIR=\"/comment\"\n", u"/HOME/Desktop"},
        {"XDG_DESKTOP_DIR=\"/unterminated\n", u"/unterminated"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string homePath = dir.path().string() + "/HOME";
        ScopedEnv home("HOME", homePath);
        // With this empty, the file is looked up in .config under HOME.
        ScopedEnv config("XDG_CONFIG_HOME", "");
        writeText(dir.path() / "HOME/.config/user-dirs.dirs", c.text);
        String expected = c.desktop;
        const String prefix = u"/HOME";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (expected.rfind(prefix, 0) == 0)
            expected = fromUtf8(homePath) + expected.substr(prefix.size());
        EXPECT_EQ(GetUserDesktopDir(), expected) << c.text;
    }
}

TEST(UserDir, ConfigHomeAndFallbacks)
{
    TempDir dir;
    const std::string homePath = dir.path().string() + "/h";
    ScopedEnv home("HOME", homePath);
    writeText(dir.path() / "cfg/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_DOCUMENTS_DIR=\"/docs\"\n");
    {
        ScopedEnv config("XDG_CONFIG_HOME", dir.path().string() + "/cfg");
        EXPECT_EQ(GetCustomDir(3), fromUtf8(homePath + "/Musik"));
        EXPECT_EQ(GetUserDocumentsDir(), u"/docs");
        // This folder has no entry in the file and falls back to the home folder itself, while the
        // desktop falls back to a subfolder.
        EXPECT_EQ(GetCustomDir(2), fromUtf8(homePath));
        EXPECT_EQ(GetUserDesktopDir(), fromUtf8(homePath + "/Desktop"));
        EXPECT_EQ(GetCustomDir(0), u"");
        EXPECT_EQ(GetCustomDir(5), u"");
    }
    {
        ScopedUnset noHome("HOME");
        EXPECT_EQ(GetUserDesktopDir(), u"/tmp");
        EXPECT_EQ(GetCustomDir(1), u"/tmp");
        bool found = true;
        EXPECT_EQ(ReadUserDirsFile("DESKTOP", "/fallback", found), "/fallback");
        EXPECT_TRUE(found);
        // With a fallback given, found stays true although the path is just that fallback; with a
        // null one it turns false.
        ReadUserDirsFile("DESKTOP", nullptr, found);
        EXPECT_FALSE(found);
    }
}

TEST(UserDir, MountTableAndSizes)
{
    TempDir dir;
    const std::string table = (dir.path() / "mtab").string();
    // The first row is mounted on a folder that exists, so its size can be queried. The second
    // stays in the list but is marked unavailable with size 0.
    writeText(table, "/dev/sda1 " + dir.path().string() + " ext4 rw 0 0\n"
                     "ghost /no/such/mount/point tmpfs rw 0 0\n");
    const auto volumes = listVolumesFromTable(table.c_str());
    ASSERT_TRUE(volumes);
    ASSERT_EQ(volumes->size(), 2u);
    const auto& first = *volumes->front();
    EXPECT_EQ(first.volumeDevice, u"/dev/sda1");
    EXPECT_EQ(first.volumeName, fromUtf8(dir.path().string()));
    EXPECT_EQ(first.volumeType, u"ext4");
    EXPECT_EQ(first.available, 1);
    EXPECT_GT(first.volumeSize, 0);
    EXPECT_LE(first.volumeFree, first.volumeSize);
    const auto& ghost = *volumes->back();
    EXPECT_EQ(ghost.available, 0);
    EXPECT_EQ(ghost.volumeSize, 0);

    writeText(dir.path() / "empty", "");
    // An empty table gives no list at all, the same as a missing one.
    EXPECT_FALSE(listVolumesFromTable((dir.path() / "empty").string().c_str()));
    EXPECT_FALSE(listVolumesFromTable((dir.path() / "missing").string().c_str()));

    EXPECT_GT(GetVolumeSize(dir.str()), 0);
    EXPECT_EQ(GetVolumeSize(u"/no/such/path"), 0);
    EXPECT_EQ(GetVolumeFreeSpace(u"/no/such/path"), 0);
    const auto info = GetVolumeInfo(u"/no/such/path");
    // An unknown path still gives an object carrying the path asked for.
    EXPECT_EQ(info->volumeName, u"/no/such/path");
    EXPECT_EQ(info->available, 0);
    EXPECT_EQ(GetVolumeInfo(dir.str())->available, 1);
}
