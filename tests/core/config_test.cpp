/*
 * Checks the settings file class by writing, reading and dumping small files and comparing the
 * exact text. Each test gets its own temporary folder, removed afterwards, and builds its input
 * with setters or from literal text. The expected strings pin tabs, blank lines, number formats
 * and messages, so a change in the writer's layout shows up here at once. Other tests cover the
 * reader's handling of odd input: unbalanced braces, missing files, mixed case and very deep
 * nesting.
 */
#include "core/config.h"

#include "core/strings.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Returns what the body prints to standard output. GoogleTest allows one such capture at a time,
// so calls must not be nested.
std::string capture(const std::function<void()>& body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the Xs, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/velmora-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = fromUtf8(pattern);
    }
    void TearDown() override { plat::deleteDir(dir, true); }

    std::vector<uint8_t> bytesOf(const String& path) const
    {
        std::vector<uint8_t> bytes;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded and the test goes on with whatever bytes there are.
        EXPECT_TRUE(plat::loadBytes(path, bytes));
        return bytes;
    }
    String text(const std::vector<uint8_t>& bytes) const
    {
        // Latin-1 maps each byte to one character, so comparing the text compares the bytes, and a
        // stray mark or wide character would show.
        return fromLatin1(std::string(bytes.begin(), bytes.end()));
    }

    String dir;
};

TKDFFile parsed(const String& text)
{
    TKDFFile f;
    f.loadFromText(text);
    return f;
}

TEST_F(ConfigFileTest, WritesTheSettingsFileExactly)
{
    auto f = createConfigFile();
    f->setFloat(u"settings::fullScreen", 1.f);
    f->setFloat(u"settings::musicVolume", 5.f);
    f->setFloat(u"settings::soundVolume", 5.f);
    const String path = dir + u"/settings.dat";
    ASSERT_TRUE(f->save(path));
    // Whole floats are written without decimals, and the closing brace of a group is followed by
    // an empty line.
    EXPECT_EQ(text(bytesOf(path)), u"settings {\n\tfullScreen = 1\n\tmusicVolume = 5\n\tsoundVolume = 5\n}\n\n");
}

TEST_F(ConfigFileTest, NestedGroupsRoundTrip)
{
    auto f = createConfigFile();
    f->setString(u"a::name", u"v", 0);
    // Index 1 adds a second value to the same entry, which is written after a comma on one line.
    f->setString(u"a::name", u"w", 1);
    f->setFloat(u"a::half", 0.5f);
    f->setFloat(u"a::b::n", -3.f);
    f->setString(u"c::d::x", u"y");
    // An entry outside any group is kept in memory but left out by save; the last check after
    // reloading confirms that it is gone.
    f->setString(u"rootOnly", u"never written");
    const String path = dir + u"/nested.dat";
    ASSERT_TRUE(f->save(path));
    // Entries precede subgroups; a group without entries gets an empty line.
    EXPECT_EQ(text(bytesOf(path)), u"a {\n"
                                   u"\tname = \"v\", \"w\"\n"
                                   u"\thalf = 0.500000000\n"
                                   u"\tb {\n"
                                   u"\t\tn = -3\n"
                                   u"\t}\n\n"
                                   u"}\n\n"
                                   u"c {\n"
                                   u"\n"
                                   u"\td {\n"
                                   u"\t\tx = \"y\"\n"
                                   u"\t}\n\n"
                                   u"}\n\n");

    const auto r = loadConfigFile(path);
    // The root's own name does not appear in the saved text, so the reader must supply it.
    EXPECT_EQ(r->_grupa->_id, u"MAINGROUP");
    ASSERT_EQ(r->_grupa->_listaGrup.size(), 2u);
    EXPECT_EQ(r->_grupa->_listaGrup[0]->_id, u"a");
    EXPECT_EQ(r->_grupa->_listaGrup[1]->_id, u"c");
    // The path is looked up without regard to case, while the group ids above keep their spelling.
    EXPECT_EQ(r->getString(u"A::NAME", 0), u"v");
    EXPECT_EQ(r->getString(u"a::name", 1), u"w");
    // An index past the last value gives an empty string and not an error.
    EXPECT_EQ(r->getString(u"a::name", 2), u"");
    // getGroup takes the whole path, entry name included, and returns the group that holds the
    // entry, so the entry is then asked for by name.
    EXPECT_EQ(r->getGroup({u"a", u"name"})->getEntry(u"name")->_type, ENTRY_TYPE_STRING);
    EXPECT_EQ(r->getGroup({u"a", u"half"})->getEntry(u"half")->_type, ENTRY_TYPE_NUMBER);
    // Number texts keep the blank that followed "=".
    EXPECT_EQ(r->getString(u"a::half"), u" 0.500000000");
    EXPECT_FLOAT_EQ(r->getFloat(u"a::half"), 0.5f);
    EXPECT_FLOAT_EQ(r->getFloat(u"a::b::n"), -3.f);
    EXPECT_EQ(r->getString(u"c::d::x"), u"y");
    EXPECT_EQ(r->getString(u"rootOnly"), u"");
}

TEST_F(ConfigFileTest, NumbersWrittenAsIntegersOnlyWhenIntegral)
{
    auto f = createConfigFile();
    f->setFloat(u"g::whole", 5.f);
    // This is 2 to the power of -20, a tiny value that must not be mistaken for 0 and written as
    // an integer.
    f->setFloat(u"g::tiny", 1.f / 1048576.f);
    // A whole number, yet above 2147483647, the largest 32-bit integer; it is expected in exponent
    // form.
    f->setFloat(u"g::big", 3.0e9f);
    f->setFloat(u"g::neg", -2.5f);
    // In memory the number keeps its full text; the shortening to "5" happens on writing.
    EXPECT_EQ(f->getString(u"g::whole"), u"5.00000000");
    EXPECT_EQ(f->_grupa->_listaGrup[0]->save(u""),
              u"g {\n\twhole = 5\n\ttiny = 9.53674316e-07\n\tbig = 3.00000000e+09\n\tneg = -2.50000000\n}\n\n");
}

TEST_F(ConfigFileTest, SetFloatAtIndexThreeFillsEmptySlots)
{
    auto f = createConfigFile();
    f->setFloat(u"a::b", 1.f, 3);
    const auto e = f->getGroup({u"a", u"b"})->getEntry(u"b");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->_type, ENTRY_TYPE_NUMBER);
    // Slots 0 to 2 are filled with empty strings to reach index 3. Being part of a number entry,
    // they are written as 0.
    EXPECT_EQ(e->_value, (std::vector<String>{u"", u"", u"", u"1.00000000"}));
    EXPECT_EQ(e->toTxt(), u"b = 0, 0, 0, 1");
}

TEST_F(ConfigFileTest, ExistingGroupIsReusedWhateverItsCase)
{
    auto f = createConfigFile();
    f->setString(u"profile::name", u"Ann");
    f->setFloat(u"Profile::stars", 7.f);
    f->setString(u"PROFILE::name", u"Bea");
    ASSERT_EQ(f->_grupa->_listaGrup.size(), 1u);
    // The first spelling names the group, and a repeated key replaces its value in place, so name
    // stays ahead of stars.
    EXPECT_EQ(f->_grupa->_listaGrup[0]->save(u""), u"profile {\n\tname = \"Bea\"\n\tstars = 7\n}\n\n");
}

// One lookup in one small text. The type tells a missing entry from one that exists but has no
// value, since both read as an empty string.
struct ReadCase {
    const char16_t* text;
    const char16_t* path;
    int index;
    const char16_t* value;
    int type; // -1: no such entry
};

TEST_F(ConfigFileTest, ReaderRules)
{
    // Commas split values except inside quotes, and each number piece keeps the blank before it,
    // so the third value of "1, 2.5, -3" is " -3".
    const ReadCase cases[] = {
        {u"g {\n\tv = \"a,b\", \"c\"\n}\n", u"g::v", 0, u"a,b", ENTRY_TYPE_STRING},
        {u"g {\n\tv = \"a,b\", \"c\"\n}\n", u"g::v", 1, u"c", ENTRY_TYPE_STRING},
        {u"g {\n\tn = 1, 2.5, -3\n}\n", u"g::n", 2, u" -3", ENTRY_TYPE_NUMBER},
        {u"g {\n\tn = -1\n}\n", u"g::n", 0, u" -1", ENTRY_TYPE_NUMBER},
        // "." is no number: a string entry whose one piece is too short to keep.
        {u"g {\n\tn = .5\n}\n", u"g::n", 0, u"", ENTRY_TYPE_STRING},
        // The value text ends at the second "=".
        {u"g {\n\tv = \"a=b\"\n}\n", u"g::v", 0, u"", ENTRY_TYPE_STRING},
        {u"g {\n\tv =\n}\n", u"g::v", 0, u"", ENTRY_TYPE_STRING},
        {u"g {\r\n\tv = \"x\"\r\n\tn = 5\r\n}\r\n", u"g::v", 0, u"x", ENTRY_TYPE_STRING},
        {u"g {\r\n\tv = \"x\"\r\n\tn = 5\r\n}\r\n", u"g::n", 0, u" 5", ENTRY_TYPE_NUMBER},
        // Ending on "}" without a line feed is fine...
        {u"g {\n\tv = \"x\"\n}", u"g::v", 0, u"x", ENTRY_TYPE_STRING},
        // ...but a last entry line without one is lost.
        {u"x = 1\ny = 2", u"x", 0, u" 1", ENTRY_TYPE_NUMBER},
        {u"x = 1\ny = 2", u"y", 0, u"", -1},
        // Lookups reach the first of two groups that differ only in case.
        {u"Grp {\n\tv = 1\n}\n\ngrp {\n\tv = 2\n}\n", u"GRP::V", 0, u" 1", ENTRY_TYPE_NUMBER},
        {u"g {\n\tV = 1\n\tv = 2\n}\n", u"g::v", 0, u" 1", ENTRY_TYPE_NUMBER},
        {u"a {\n\tb {\n\t\tc {\n\t\t\tx = \"deep\"\n\t\t}\n\t}\n}\n", u"a::b::c::x", 0, u"deep", ENTRY_TYPE_STRING},
        {u"g {\n\tv = 1\n}\n", u"g::missing", 0, u"", -1},
        {u"g {\n\tv = 1\n}\n", u"nogroup::v", 0, u"", -1},
        {u"g {\n\tv = 1\n}\n", u"g::v", 1, u"", ENTRY_TYPE_NUMBER},
        {u"g {\n\tv = 1\n}\n", u"g::v", -1, u"", ENTRY_TYPE_NUMBER},
    };
    for (const auto& c : cases) {
        // Names the text and path in a failure message, since all cases share the same two checks.
        SCOPED_TRACE(toUtf8(c.text) + " @ " + toUtf8(c.path));
        const TKDFFile f = parsed(c.text);
        EXPECT_EQ(f.getString(c.path, c.index), c.value);
        const auto parts = splitString(c.path, u"::");
        const auto group = f.getGroup(parts);
        // An unknown group may give null, as in the "nogroup" case, and then counts as a missing
        // entry.
        const auto entry = group ? group->getEntry(parts.back()) : nullptr;
        // The type belongs to the whole entry, so an index outside its values still reports a
        // number.
        EXPECT_EQ(entry ? entry->_type : -1, c.type);
    }
}

TEST_F(ConfigFileTest, ReadsEntriesIntoTheRootAndEmptyTextAsEmpty)
{
    // An entry outside any group can be read from a text, although save does not write such
    // entries.
    const TKDFFile f = parsed(u"x = \"top\"\n");
    EXPECT_EQ(f.getString(u"x"), u"top");
    const TKDFFile empty = parsed(u"");
    EXPECT_EQ(empty._grupa->_id, u"MAINGROUP");
    EXPECT_TRUE(empty._grupa->_listaGrup.empty());
    EXPECT_TRUE(empty._grupa->_listaWpisow.empty());
}

// Readers walk the numbered records that exist: entries or subgroups named
// prefix + k, k without leading zeros, within the bounds, once each, in order.
TEST_F(ConfigFileTest, RecordNumbersAreTheRecordsThatExist)
{
    // Holds one of each trap: a repeated item2, a leading zero in item02, no number in itemx and
    // item, a number too large for an int, and item5, which is a subgroup and not an entry.
    const TKDFFile f = parsed(u"top3 = \"r\"\nlist {\n\ti = 2000000000\n\tItem7 = \"a\"\n\titem2 = \"b\"\n\titem2 = \"c\"\n"
                              u"\titem0 = \"z\"\n\titem02 = \"d\"\n\titemx = \"e\"\n\titem = \"f\"\n"
                              u"\titem99999999999 = \"g\"\n\titem2000000000 = \"h\"\n\titem5 {\n\t\turl = \"s\"\n\t}\n\n}\n");
    struct Case {
        const char16_t* group;
        const char16_t* prefix;
        int first, last;
        std::vector<int> numbers;
    };
    // Both bounds are inclusive: 0 is left out from 1 upwards, 2000000000 is kept, and 7 falls
    // outside 0 to 6. A last number below the first gives an empty list, as does an unknown group,
    // and an empty group name means the root.
    for (const Case& c : {Case{u"list", u"item", 1, 2000000000, {2, 5, 7, 2000000000}},
                          Case{u"LIST", u"ITEM", 0, 6, {0, 2, 5}},
                          Case{u"list", u"item", 1, -3, {}},
                          Case{u"list", u"other", 1, 9, {}},
                          Case{u"none", u"item", 1, 9, {}},
                          Case{u"", u"top", 1, 9, {3}}})
        EXPECT_EQ(f.recordNumbers(c.group, c.prefix, c.first, c.last), c.numbers) << toUtf8(c.group) << c.last;
}

TEST_F(ConfigFileTest, UnbalancedBracesLeaveTheFileEmpty)
{
    TKDFFile f;
    // Three braces open and two close. The message reports both counts, and nothing of the text is
    // kept, not even the groups that were closed.
    const std::string out = capture([&] { f.loadFromText(u"a {\n b {\n  c {\n   x = 1\n  }\n }\n"); });
    EXPECT_EQ(out, "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 3 \"}\" - 2\n");
    EXPECT_TRUE(f._grupa->_listaGrup.empty());
    EXPECT_FLOAT_EQ(f.getFloat(u"a::b::c::x"), 0.f);

    // Braces inside double quotes are not counted.
    TKDFFile quoted;
    // The text is set directly so that the brace count runs alone, without the reader.
    quoted._txt = u"g {\n\tv = \"{\"\n}\n";
    EXPECT_EQ(quoted.checkGroups(), 1);

    // The reader does see them: one is read as the nesting it makes...
    TKDFFile one;
    // Checks that the text is accepted silently and yields some group; the exact nesting is not
    // pinned.
    EXPECT_EQ(capture([&] { one.loadFromText(u"a {\n\tv = \"a{b\"\n}\n\nh {\n\tn = 4\n}\n"); }), "");
    EXPECT_FALSE(one._grupa->_listaGrup.empty());
    // ...but a run of them, each making its parent read on again, gives up
    // with a message instead of working for ever.
    TKDFFile many;
    // The 60 braces are inside quotes and so pass the count; this message must therefore come from
    // the reader itself. The root is left in place but empty.
    const std::string manyOut =
        capture([&] { many.loadFromText(u"g {\n\tv = \"" + String(60, u'{') + u"\"\n}\n\nh {\n\tn = 4\n}\n"); });
    EXPECT_EQ(manyOut, "Napotkano problem : Blad nawiasow klamrowych! Zbyt wiele niezamknietych grup\n");
    EXPECT_EQ(many._grupa->_id, u"MAINGROUP");
    EXPECT_TRUE(many._grupa->_listaGrup.empty());
}

TEST_F(ConfigFileTest, MissingFileReadsAsEmptyWithAMessage)
{
    // The folder is new for each test, so the file cannot exist.
    const String path = dir + u"/absent.dat";
    std::shared_ptr<TKDFFile> f;
    const std::string out = capture([&] { f = loadConfigFile(path); });
    EXPECT_EQ(out, "Napotkano problem : Nie znaleziono pliku : " + toUtf8(path) + "\n");
    // A failed load still returns an object that can be queried, giving empty text and 0, so
    // callers need not test for null.
    EXPECT_EQ(f->getString(u"any::thing"), u"");
    EXPECT_FLOAT_EQ(f->getFloat(u"any::thing"), 0.f);
}

TEST_F(ConfigFileTest, FailedSaveIsReported)
{
    auto f = createConfigFile();
    f->setFloat(u"g::v", 1.f);
    // The parent folders do not exist, so the file cannot be created.
    const String path = dir + u"/no/such/folder/out.dat";
    // Starts as true so that the false checked below can only come from save.
    bool ok = true;
    const std::string out = capture([&] { ok = f->save(path); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "Napotkano problem : Nie mozna zapisac pliku : " + toUtf8(path) + "\n");
}

TEST_F(ConfigFileTest, EncodingsOnSaveAndLoad)
{
    auto latin = createConfigFile();
    // This character fits in one Latin-1 byte, so the file stays in the narrow encoding.
    latin->setString(u"g::v", u"caf\u00e9");
    const String latinPath = dir + u"/latin.dat";
    ASSERT_TRUE(latin->save(latinPath));
    const auto latinBytes = bytesOf(latinPath);
    ASSERT_GE(latinBytes.size(), 2u);
    EXPECT_EQ(text(latinBytes), u"g {\n\tv = \"caf\u00e9\"\n}\n\n"); // one byte per character, no mark
    EXPECT_EQ(loadConfigFile(latinPath)->getString(u"g::v"), u"caf\u00e9");

    auto wide = createConfigFile();
    // Several of these letters lie above U+00FF and do not fit Latin-1, which makes save switch to
    // the wide encoding for the whole file.
    const String polish = u"Zaż\u00f3łć gęślą";
    wide->setString(u"g::v", polish);
    const String widePath = dir + u"/wide.dat";
    ASSERT_TRUE(wide->save(widePath));
    const auto wideBytes = bytesOf(widePath);
    // Stops the test before the four indexed reads below if the file is too short.
    ASSERT_GE(wideBytes.size(), 4u);
    // FF FE is the UTF-16 little-endian byte order mark; the "g" that follows takes two bytes, low
    // byte first.
    EXPECT_EQ(wideBytes[0], 0xFF);
    EXPECT_EQ(wideBytes[1], 0xFE);
    EXPECT_EQ(wideBytes[2], 'g');
    EXPECT_EQ(wideBytes[3], 0);
    EXPECT_EQ(loadConfigFile(widePath)->getString(u"G::V"), polish);
}

TEST_F(ConfigFileTest, DeeplyNestedFileReadsWithoutExhaustingTheStack)
{
    // Deep enough that a reader using one nested call per level would be likely to run out of
    // stack.
    constexpr int depth = 100000;
    String text(depth, u'{');
    text += u"x = 1\n";
    text += String(depth, u'}');
    {
        const TKDFFile f = parsed(text);
        int levels = 0;
        // Goes down by a loop, not by recursion, so the check itself stays clear of the limit it
        // tests.
        for (auto g = f._grupa; !g->_listaGrup.empty(); g = g->_listaGrup[0])
            ++levels;
        EXPECT_EQ(levels, depth);
    }
}

TEST_F(ConfigFileTest, DebugDumpOfAReadFile)
{
    const TKDFFile f = parsed(u"g {\n\tx = 1\n\ts = \"t\"\n}\n\ne {\n}\n");
    const std::string out = capture([&] { f.printAll(); });
    // Unlike save, the dump includes the root and puts no blank before the brace. The root and e
    // have no entries of their own, and each shows an empty line instead.
    EXPECT_EQ(out, "MAINGROUP{\n\n\tg{\n\t\tx = 1\n\t\ts = \"t\"\n\t}\n\te{\n\n\t}\n}\n");
}

} // namespace
