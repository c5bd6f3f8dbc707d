// Non-fatal notices and the string helpers shared by the readers of
// configuration, layout and level files. A blank is the space character;
// `open`/`close` delimiters are single characters, or empty for none.
#pragma once

#include "platform/ustring.h"

#include <vector>

// Hands " >> BLAD! << : " + text to the platform's user notification; the caller goes on.
void showError(StringView text);
// The platform's millisecond clock as a float, for animation timers.
float millisecsFloat();

// The text without any double-quote character.
String removeQuotes(StringView text);
// 1 when every character is a digit 0-9 (also for the empty text), else 0.
int isNumber(StringView text);

// Splits at every occurrence of `separator` (one or more characters, never
// empty) outside an open/close part; the delimiters are dropped. Empty pieces
// between separators and before a leading one stay; a trailing separator adds
// no empty piece. The characters of the text's last separator-length - 1
// positions are taken as they are.
std::vector<String> splitString(StringView text, StringView separator, StringView open = u"",
                                StringView close = u"");
// As splitString, but no separator counts inside double quotes, and the quotes
// stay in the pieces.
std::vector<String> splitQuoted(StringView text, StringView separator, StringView open = u"",
                                StringView close = u"");

// The texts enclosed between `open` and `close`, in order; double quotes are
// dropped. mode 0: delimiters always count; 1: not inside double quotes;
// other: never. A misplaced delimiter gives a notice and is skipped.
std::vector<String> extractTagged(StringView text, StringView open, StringView close, int mode);
// The text without the enclosed parts, their delimiters and double quotes (same modes).
String removeTagged(StringView text, StringView open, StringView close, int mode);

// A new array without the entries that are blank after trimming; kept entries are not trimmed.
std::vector<String> dropEmptyStrings(const std::vector<String>& items);
