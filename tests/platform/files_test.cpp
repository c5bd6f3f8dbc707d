/*
 * Checks text encoding, safe replacement of files, folder operations and path handling against
 * real files in a temporary folder. Text is saved through the platform layer, compared as raw
 * bytes and then loaded again, so an error made the same way in both directions can't cancel out.
 * Several tests use POSIX calls directly to set up what the platform layer must cope with, such as
 * a file size limit, file modes and a symbolic link. The working folder is shared by the whole
 * process, so tests that change it hold an object that restores it.
 */
#include "platform/platform.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<unsigned char>;

// The temporary folder yields narrow UTF-8 paths, while the platform functions take String.
String u(const std::string& utf8)
{
    return fromUtf8(utf8);
}

// Restores the working folder, which every other test relies on.
struct KeepWorkingFolder {
    // The folder is read when the object is created, so create it before the first change of
    // folder.
    String saved = plat::currentDir();
    ~KeepWorkingFolder() { plat::changeDir(saved); }
};

// Text whose characters all fit in one byte is stored as Latin-1 without a mark. One larger
// character switches the whole file to little-endian UTF-16 with the mark FF FE: U+017C becomes 7C
// 01, and U+00F3, which would fit in a byte, becomes F3 00.
TEST(TextFiles, SaveChoosesLatin1OrUtf16AndReadsBack)
{
    TempFolder tmp;
    struct Case {
        String text;
        Bytes bytes;
    };
    const Case cases[] = {
        {u"a=1\n", {'a', '=', '1', '\n'}},
        {u"caf\u00e9 \u00ff", {'c', 'a', 'f', 0xE9, ' ', 0xFF}},
        {u"\u017c\u00f3\u0142w", {0xFF, 0xFE, 0x7C, 0x01, 0xF3, 0x00, 0x42, 0x01, 'w', 0x00}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        // The cases share one path, so each save also replaces the file of the case before; the
        // last one must leave it empty.
        const std::string path = tmp / "t.txt";
        ASSERT_TRUE(plat::saveText(c.text, u(path)));
        EXPECT_EQ(readRawFile(path), c.bytes) << toUtf8(c.text);
        // Starts at the opposite of the expected value, so the check proves that loadText sets it.
        // An empty file counts as a success.
        bool ok = false;
        EXPECT_EQ(plat::loadText(u(path), &ok), c.text);
        EXPECT_TRUE(ok);
    }
}

TEST(TextFiles, LoadDetectsByteOrderMarks)
{
    TempFolder tmp;
    struct Case {
        Bytes bytes;
        String text;
    };
    // Only a mark selects UTF-8 or UTF-16. The bytes C3 AB are one character after the UTF-8 mark
    // and two characters without it.
    const Case cases[] = {
        {{0xFE, 0xFF, 0x00, 'A', 0x01, 0x05}, u"A\u0105"},          // UTF-16BE
        {{0xFF, 0xFE, 'A', 0x00, 0x05, 0x01}, u"A\u0105"},          // UTF-16LE
        {{0xFF, 0xFE, 'A', 0x00, 'B'}, u"A"},                       // odd last byte dropped
        {{0xEF, 0xBB, 0xBF, 'z', 'o', 0xC3, 0xAB}, u"zo\u00eb"},    // UTF-8
        {{'z', 'o', 0xC3, 0xAB}, u"zo\u00c3\u00ab"},                // no mark: Latin-1
        {{0xE9, 't', 0xE9, '\r', '\n'}, u"\u00e9t\u00e9\r\n"},      // Latin-1
        {{0xFE}, u"\u00fe"},                                        // too short for a mark
        {{}, u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = tmp / ("c" + std::to_string(i));
        writeRawFile(path, cases[i].bytes);
        bool ok = false;
        EXPECT_EQ(plat::loadText(u(path), &ok), cases[i].text) << "case " << i;
        EXPECT_TRUE(ok);
    }
}

TEST(TextFiles, MissingFileOrFolderReadsAsFailure)
{
    TempFolder tmp;
    bool ok = true;
    EXPECT_EQ(plat::loadText(u(tmp / "none.txt"), &ok), u"");
    EXPECT_FALSE(ok);
    ok = true;
    // A folder exists but holds no text, so it must fail in the same way as a missing file.
    EXPECT_EQ(plat::loadText(u(tmp.path()), &ok), u"");
    EXPECT_FALSE(ok);
    // Filled beforehand to show that a failed load empties the vector and leaves no old data in
    // it.
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_FALSE(plat::loadBytes(u(tmp / "none.bin"), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(TextFiles, FailedSaveKeepsThePreviousFile)
{
    TempFolder tmp;
    const std::string path = tmp / "profile.dat";
    ASSERT_TRUE(plat::saveText(u"old", u(path)));

    // A write that runs out of room part way: the file size limit makes it fail.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // The text of 1000 one-byte characters passes 64 bytes. SIGXFSZ is ignored because its default
    // action ends the process, whereas an ignored signal lets the write return an error. Only the
    // soft limit is lowered, so it can be raised again without special rights.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = plat::saveText(String(1000, u'x'), u(path));
    // The limit is lifted before any check, since it covers the whole process and would also
    // affect test output and later tests.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(plat::loadText(u(path)), u"old");
    EXPECT_EQ(plat::readDir(u(tmp.path())), std::vector<String>{u"profile.dat"}) << "no temporary file left";

    // A folder in the way and a missing folder fail too, touching nothing.
    ASSERT_TRUE(plat::createDir(u(tmp / "sub")));
    EXPECT_FALSE(plat::saveText(u"x", u(tmp / "sub")));
    // The folder in the way must still be a folder after the failed save.
    EXPECT_EQ(plat::fileType(u(tmp / "sub")), 2);
    EXPECT_FALSE(plat::saveBytes({1, 2, 3}, u(tmp / "missing/file.bin")));
}

TEST(TextFiles, SaveReplacesTheFileAndKeepsItsMode)
{
    TempFolder tmp;
    const std::string path = tmp / "settings.dat";
    ASSERT_TRUE(plat::saveText(u"first, longer text", u(path)));
    ::chmod(path.c_str(), 0640);
    // The new text is shorter than the old one, so leftovers of the first save would show when it
    // is read back.
    ASSERT_TRUE(plat::saveText(u"second", u(path)));
    EXPECT_EQ(plat::loadText(u(path)), u"second");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(plat::readDir(u(tmp.path())).size(), 1u);

    // Zero, 255, carriage return and line feed are values that a text conversion could alter; raw
    // bytes must come back unchanged.
    const std::vector<uint8_t> bytes{0, 255, 0, 13, 10};
    ASSERT_TRUE(plat::saveBytes(bytes, u(tmp / "b.bin")));
    std::vector<uint8_t> back;
    ASSERT_TRUE(plat::loadBytes(u(tmp / "b.bin"), back));
    EXPECT_EQ(back, bytes);
}

TEST(FileLayer, BackslashesAreSlashes)
{
    TempFolder tmp;
    const String root = u(tmp.path());
    ASSERT_TRUE(plat::createDir(root + u"\\Data\\Profiles", true));
    // fileType gives 2 for a folder, 1 for a file and 0 when nothing is there.
    EXPECT_EQ(plat::fileType(root + u"/Data/Profiles"), 2);
    ASSERT_TRUE(plat::saveText(u"x", root + u"\\Data\\settings.dat"));
    EXPECT_EQ(plat::fileType(root + u"/Data/settings.dat"), 1);
    EXPECT_EQ(plat::loadText(root + u"\\Data/settings.dat"), u"x");
    // Entries are bare names without their folder, and the comparison also depends on their order.
    EXPECT_EQ(plat::readDir(root + u"\\Data"), (std::vector<String>{u"Profiles", u"settings.dat"}));
    EXPECT_TRUE(plat::renameFile(root + u"\\Data\\settings.dat", root + u"\\Data\\s2.dat"));
    EXPECT_TRUE(plat::deleteFile(root + u"\\Data\\s2.dat"));
    EXPECT_TRUE(plat::deleteDir(root + u"\\Data", true));
    EXPECT_EQ(plat::fileType(root + u"/Data"), 0);
    // The result uses slashes even though the path given had backslashes.
    EXPECT_EQ(plat::extractDir(u"gfx\\gui\\main.gui"), u"gfx/gui");
}

TEST(FileLayer, TypesFoldersAndDeletion)
{
    TempFolder tmp;
    const String root = u(tmp.path());
    EXPECT_EQ(plat::fileType(root), 2);
    EXPECT_EQ(plat::fileType(root + u"/nothing"), 0);
    EXPECT_EQ(plat::fileType(u""), 0);

    EXPECT_FALSE(plat::createDir(root + u"/a/b")) << "no parents without recurse";
    // With recurse the missing parent is created too, and a trailing slash does no harm.
    EXPECT_TRUE(plat::createDir(root + u"/a/b/", true));
    EXPECT_TRUE(plat::createDir(root + u"/a")) << "an existing folder is fine";
    ASSERT_TRUE(plat::saveText(u"f", root + u"/a/b/f.txt"));
    EXPECT_EQ(plat::fileType(root + u"/a/b/f.txt"), 1);
    EXPECT_FALSE(plat::createDir(root + u"/a/b/f.txt")) << "a file is not a folder";

    EXPECT_FALSE(plat::deleteFile(root + u"/a")) << "deleteFile leaves folders";
    EXPECT_FALSE(plat::deleteDir(root + u"/a")) << "not empty";
    EXPECT_FALSE(plat::deleteDir(root + u"/a/b/f.txt"));

    // A link inside the tree is removed, not followed.
    ASSERT_TRUE(plat::createDir(root + u"/keep"));
    ASSERT_TRUE(plat::saveText(u"k", root + u"/keep/k.txt"));
    // The link points at a folder outside the tree being deleted. If deletion followed it, k.txt
    // would be lost, which the last fileType check would notice.
    ASSERT_EQ(::symlink((tmp / "keep").c_str(), (tmp / "a/b/link").c_str()), 0);
    EXPECT_TRUE(plat::deleteDir(root + u"/a", true));
    EXPECT_EQ(plat::fileType(root + u"/a"), 0);
    EXPECT_EQ(plat::fileType(root + u"/keep/k.txt"), 1);

    // A missing folder gives an empty list, so the result alone can't tell it from an empty
    // folder.
    EXPECT_TRUE(plat::readDir(root + u"/none").empty());
}

TEST(FileLayer, PathsAndWorkingFolder)
{
    // A file directly under the root keeps the slash as its folder, while a bare name has an empty
    // folder.
    const struct {
        String in, dir;
    } dirs[] = {
        {u"a/b/c.txt", u"a/b"}, {u"c.txt", u""}, {u"/c", u"/"}, {u"a/b/", u"a/b"}, {u"", u""},
    };
    for (const auto& c : dirs)
        EXPECT_EQ(plat::extractDir(c.in), c.dir) << toUtf8(c.in);

    // These paths need not exist: "." is dropped, ".." cancels "y", and ".." at the root stays
    // there.
    EXPECT_EQ(plat::realPath(u"/x/./y/../z"), u"/x/z");
    EXPECT_EQ(plat::realPath(u"/.."), u"/");
    EXPECT_EQ(plat::realPath(u"\\x\\y"), u"/x/y");

    TempFolder tmp;
    // Declared after the temporary folder and so destroyed before it, which moves the process out
    // of that folder first.
    KeepWorkingFolder keep;
    ASSERT_TRUE(plat::createDir(u(tmp / "w")));
    ASSERT_TRUE(plat::changeDir(u(tmp / "w")));
    const String here = plat::currentDir();
    // Only the ending is compared, which also holds where the temporary folder is reached through
    // a link.
    EXPECT_TRUE(endsWith(here, u"/w"));
    EXPECT_EQ(plat::realPath(u"q/../r.txt"), here + u"/r.txt");
    EXPECT_FALSE(plat::changeDir(u(tmp / "none")));
    EXPECT_EQ(plat::currentDir(), here);
}

TEST(FileLayer, ChangeToExecutableDir)
{
    KeepWorkingFolder keep;
    plat::changeToExecutableDir("ignored");
    char exe[4096] = {};
    // readlink adds no terminating zero. The zeroed buffer and the size reduced by one make sure
    // there is one.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(plat::currentDir(), plat::extractDir(fromUtf8(exe)));
}

} // namespace
