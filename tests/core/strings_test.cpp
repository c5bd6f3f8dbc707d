/*
 * Checks the string helpers through tables of input and expected output: cutting text at
 * separators, reading or removing marked parts, and small tests on quotes, blanks and digits. Each
 * table loop puts the input into the failure trace, since the assertion alone would not tell which
 * row broke. Helpers that print are run between a capture and its release, so their console text
 * is compared too.
 */
#include "core/strings.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pieces = std::vector<String>;

struct SplitCase {
    const char16_t* text;
    const char16_t* separator;
    const char16_t* open;
    const char16_t* close;
    Pieces expected;
};

TEST(StringHelpers, SplitString)
{
    // A separator at the end adds no empty piece, while a leading or doubled one does: "1,,2," and
    // "1,,2" both give three pieces. Open and close marks are dropped, and text after a close mark
    // stays in the same piece, so "a[b,c]d,e" starts with "ab,cd".
    const SplitCase cases[] = {
        {u"1,,2", u",", u"", u"", {u"1", u"", u"2"}},
        {u"1,,2,", u",", u"", u"", {u"1", u"", u"2"}},
        {u",a", u",", u"", u"", {u"", u"a"}},
        {u"", u",", u"", u"", {}},
        {u"a::b", u"::", u"", u"", {u"a", u"b"}},
        {u"a::b::", u"::", u"", u"", {u"a", u"b"}},
        {u"NORMAL [a b] 3", u" ", u"[", u"]", {u"NORMAL", u"a b", u"3"}},
        {u"a[b,c]d,e", u",", u"[", u"]", {u"ab,cd", u"e"}},
        {u"'a b' c", u" ", u"'", u"'", {u"a b", u"c"}},
        // Where the separator no longer fits, characters are taken as they are.
        {u"x[y]", u"::", u"[", u"]", {u"xy]"}},
        {u"ab:", u"::", u"", u"", {u"ab:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(splitString(c.text, c.separator, c.open, c.close), c.expected);
    }
}

TEST(StringHelpers, SplitQuotedKeepsQuotesAndIgnoresSeparatorsInside)
{
    // Quotes stay in the pieces and blanks after a comma are not trimmed. Open and close marks are
    // dropped even between quotes.
    const SplitCase cases[] = {
        {u" \"a,b\", \"c\"", u",", u"", u"", {u" \"a,b\"", u" \"c\""}},
        {u"a,\"b,c\",d,", u",", u"", u"", {u"a", u"\"b,c\"", u"d"}},
        {u"\"x [y] z\" [p q]", u" ", u"[", u"]", {u"\"x y z\"", u"p q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(splitQuoted(c.text, c.separator, c.open, c.close), c.expected);
    }
}

struct TagCase {
    const char16_t* text;
    int mode;
    Pieces extracted;
    const char16_t* removed;
};

TEST(StringHelpers, TaggedParts)
{
    // Mode 0 takes tags inside and outside quotes, mode 1 passes over the quoted ones, and mode 2
    // takes neither tag of its row. The remaining text loses its quotes in all three modes.
    const TagCase cases[] = {
        {u"ANIM(100)", 0, {u"100"}, u"ANIM"},
        {u"a(1)b(2)", 0, {u"1", u"2"}, u"ab"},
        {u"\"x(1)\"y(2)", 0, {u"1", u"2"}, u"xy"},
        {u"\"x(1)\"y(2)", 1, {u"2"}, u"x(1)y"},
        {u"\"x(1)\"y(2)", 2, {}, u"x(1)y(2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(extractTagged(c.text, u"(", u")", c.mode), c.extracted);
        EXPECT_EQ(removeTagged(c.text, u"(", u")", c.mode), c.removed);
    }
}

TEST(StringHelpers, MisplacedDelimiterGivesANoticeAndIsSkipped)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(removeTagged(u"a)b", u"(", u")", 0), u"ab");
    EXPECT_EQ(extractTagged(u"(a(b)", u"(", u")", 0), Pieces{u"ab"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "BLAD! Nieprawidlowa definicja znacznika wewnatrz zmiennej _str$ :a)b\n"
              "BLAD! Nieprawidlowa definicja znacznika wewnatrz zmiennej _str$ :(a(b)\n");
}

TEST(StringHelpers, SmallHelpers)
{
    EXPECT_EQ(removeQuotes(u"\"a\"b\""), u"ab");
    // A string of nothing but whitespace counts as empty, yet a kept string is not trimmed.
    EXPECT_EQ(dropEmptyStrings({u"a", u" ", u"", u"\t\r", u" b "}), (Pieces{u"a", u" b "}));

    // Only plain digits pass, but empty text passes as well.
    const std::pair<const char16_t*, int> numbers[] = {
        {u"", 1}, {u"0123", 1}, {u"-1", 0}, {u"+1", 0}, {u"1.5", 0}, {u"12a", 0}, {u" 1", 0},
    };
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(isNumber(text), expected) << toUtf8(text);
}

TEST(StringHelpers, ShowErrorWritesThePrefixEvenForEmptyText)
{
    testing::internal::CaptureStdout();
    showError(u"");
    showError(u"missing layout");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " >> BLAD! << : \n >> BLAD! << : missing layout\n");
}

TEST(StringHelpers, MillisecsFloatFollowsTheClock)
{
    plat::headless::setClock(12345);
    EXPECT_FLOAT_EQ(millisecsFloat(), 12345.f);
}

} // namespace
