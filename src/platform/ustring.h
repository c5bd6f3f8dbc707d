// The game's one string type: 16-bit characters (profile ids, file encodings
// and text drawing depend on them). Literals are written u"...". Conversions
// to and from UTF-8 exist only for the OS boundary (paths, stdout).
#pragma once

#include <string>
#include <string_view>

using String = std::u16string;
using StringView = std::u16string_view;

// UTF-8 <-> String. Invalid UTF-8 bytes are taken as Latin-1 characters.
String fromUtf8(std::string_view utf8);
std::string toUtf8(StringView s);
// One byte per character, codes 0..255.
String fromLatin1(std::string_view bytes);

String toStr(int v);
String toStr(long long v);
// Shortest round-trip-ish text of a float ("%g"), for captions and diagnostics.
String toStr(float v);

// Upper-casing as the platform does it: ASCII and the Latin-1/Latin Extended-A
// letters the game's languages use.
String upper(StringView s);
String lower(StringView s);
bool equalsNoCase(StringView a, StringView b);
// Removes characters with codes up to 32 at both ends.
String trim(StringView s);

// Text to number the C way: leading white space skipped, then as many
// characters as form a number; 0 when none do.
int toInt(StringView s);
float toFloat(StringView s);

bool startsWith(StringView s, StringView prefix);
bool endsWith(StringView s, StringView suffix);
String replaceAll(StringView s, StringView from, StringView to);
