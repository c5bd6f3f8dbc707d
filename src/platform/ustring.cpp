/*
 * Converts text between UTF-8, Latin-1 and 16-bit strings, changes letter case, searches and
 * trims, and turns numbers into text and back. Results are built from the arguments alone and no
 * state is kept, so calls need no order. Upper-casing, lower-casing and the case-blind comparison
 * rest on two per-character mappings that never change a string's length. Number parsing first
 * narrows the text to ASCII, then leaves the C library to find where the number ends.
 */
#include "platform/ustring.h"

#include <cstdio>
#include <cstdlib>

// The lead byte gives the sequence length, and each following byte adds six bits: C3 A9 becomes (3
// << 6) | 0x29 = 0xE9.
String fromUtf8(std::string_view in)
{
    String out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(c);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= in.size()) {
                ok = false;
                break;
            }
            const unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken or cut-off sequence yields only its first byte and reading resumes at the very
        // next one, so a valid character right behind it still decodes.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string toUtf8(StringView s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // Joins a high surrogate with the low one behind it and consumes both; the bound is tested
        // before s[i + 1] is read.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

String fromLatin1(std::string_view bytes)
{
    String out;
    out.reserve(bytes.size());
    // Going through unsigned char keeps bytes from 0x80 up positive where char is signed; 0xE9
    // would otherwise become 0xFFE9.
    for (char c : bytes)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

String toStr(int v)
{
    return fromLatin1(std::to_string(v));
}

String toStr(long long v)
{
    return fromLatin1(std::to_string(v));
}

String toStr(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return fromLatin1(buf);
}

namespace {

char16_t upperChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    // 0xF7 is the division sign, not a letter, so it stays.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs upper/lower at even/odd codes, with two shifted runs.
    if (c >= 0x100 && c <= 0x137 && (c & 1))
        return static_cast<char16_t>(c - 1);
    // In this run the capitals have odd codes: 0x142 goes to 0x141.
    if (c >= 0x139 && c <= 0x148 && !(c & 1))
        return static_cast<char16_t>(c - 1);
    if (c >= 0x14A && c <= 0x177 && (c & 1))
        return static_cast<char16_t>(c - 1);
    if ((c == 0x17A || c == 0x17C || c == 0x17E))
        return static_cast<char16_t>(c - 1);
    return c;
}

// Covers the same ranges as upperChar in the other direction, so the parity tests are reversed;
// 0xD7, the multiplication sign, stays.
char16_t lowerChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x137 && !(c & 1))
        return static_cast<char16_t>(c + 1);
    if (c >= 0x139 && c <= 0x148 && (c & 1))
        return static_cast<char16_t>(c + 1);
    if (c >= 0x14A && c <= 0x177 && !(c & 1))
        return static_cast<char16_t>(c + 1);
    if ((c == 0x179 || c == 0x17B || c == 0x17D))
        return static_cast<char16_t>(c + 1);
    return c;
}

// Stops at the first character from 128 up, because narrowing could turn it into a digit: 0x131
// would become '1'. Text after the number, as in "12px", is kept for the parser to stop at.
std::string asciiNumberPrefix(StringView s)
{
    std::string out;
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= 9 && s[i] <= 13)))
        ++i;
    for (; i < s.size() && s[i] < 128; ++i)
        out.push_back(static_cast<char>(s[i]));
    return out;
}

} // namespace

String upper(StringView s)
{
    String out(s);
    for (auto& c : out)
        c = upperChar(c);
    return out;
}

String lower(StringView s)
{
    String out(s);
    for (auto& c : out)
        c = lowerChar(c);
    return out;
}

// Lengths can be compared first because case mapping is one character to one.
bool equalsNoCase(StringView a, StringView b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i]))
            return false;
    return true;
}

String trim(StringView s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && s[b] <= 32)
        ++b;
    // The e > b test lets an all-blank string end as an empty result.
    while (e > b && s[e - 1] <= 32)
        --e;
    return String(s.substr(b, e - b));
}

int toInt(StringView s)
{
    const std::string a = asciiNumberPrefix(s);
    return static_cast<int>(std::strtol(a.c_str(), nullptr, 10));
}

float toFloat(StringView s)
{
    const std::string a = asciiNumberPrefix(s);
    return std::strtof(a.c_str(), nullptr);
}

bool startsWith(StringView s, StringView prefix)
{
    // substr cuts the count to what is there, so a string shorter than the prefix simply compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool endsWith(StringView s, StringView suffix)
{
    // The size test must come first: the unsigned subtraction would wrap and substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

String replaceAll(StringView s, StringView from, StringView to)
{
    // An empty pattern matches everywhere without moving i forward, so the loop would never end.
    if (from.empty())
        return String(s);
    String out;
    size_t i = 0;
    while (i < s.size()) {
        if (s.substr(i, from.size()) == from) {
            // The inserted text is not searched again: "aaa" with "aa" replaced by "a" gives "aa".
            out += to;
            i += from.size();
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}
