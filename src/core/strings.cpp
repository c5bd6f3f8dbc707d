/*
 * Cuts text into pieces and separates tagged parts from the rest, with a few small text tests
 * beside them. Two private walkers do the main work: split serves both splitting functions, which
 * differ only in whether quotes shield a separator, and walkTagged serves both tag functions, each
 * passing null for the output it does not want. Inputs are only viewed, and the results are new
 * strings.
 */
#include "core/strings.h"

#include "platform/platform.h"

namespace {

// An empty delimiter text means "none".
bool isDelim(StringView delim, char16_t c)
{
    return !delim.empty() && delim[0] == c;
}

// With a comma as separator and round brackets as delimiters, a,(b,c),d gives the pieces a then
// b,c then d.
std::vector<String> split(StringView text, StringView separator, StringView open, StringView close,
                          bool quoteAware)
{
    std::vector<String> pieces;
    String piece;
    const size_t m = separator.size();
    // Unless both delimiters are given, being inside a part does not hold back separators.
    const bool noDelims = open.empty() || close.empty();
    bool inside = false;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (quoteAware && c == u'"')
            quoted = !quoted;
        // Once the separator no longer fits in what is left, characters are copied unexamined,
        // delimiters included. The same branch catches an empty separator, which would otherwise
        // match forever without advancing.
        if (m == 0 || i + m > text.size()) {
            piece.push_back(c);
            ++i;
            continue;
        }
        if (!quoted && (!inside || noDelims) && text.substr(i, m) == separator) {
            pieces.push_back(std::move(piece));
            // A moved-from string has no guaranteed content, so it is emptied before reuse.
            piece.clear();
            i += m;
            continue;
        }
        if (!open.empty()) {
            // Testing for an opening only while outside lets one character serve as both
            // delimiters. With two different ones, a nested opening is kept as text and a stray
            // closing is dropped.
            if (isDelim(open, c) && !inside)
                inside = true;
            else if (isDelim(close, c))
                inside = false;
            else
                piece.push_back(c);
        } else {
            piece.push_back(c);
        }
        ++i;
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

// One walk serves both tag helpers: the enclosed parts go to `tagged`, the rest to `rest`.
void walkTagged(StringView text, StringView open, StringView close, int mode, std::vector<String>* tagged,
                String* rest)
{
    bool inside = false;
    bool quoted = false;
    String part;
    for (const char16_t c : text) {
        // Quotes are dropped in every mode, but the quoted state matters only in mode 1.
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        const bool counts = mode == 0 || (mode == 1 && !quoted);
        const bool isOpen = counts && isDelim(open, c);
        const bool isClose = counts && isDelim(close, c);
        // With % as both delimiters, x%a%y puts a in the tagged list and leaves xy as the rest.
        if (isOpen && isClose) { // same character both ways: it toggles
            if (inside && tagged)
                tagged->push_back(part);
            part.clear();
            inside = !inside;
        } else if (isOpen) {
            if (inside) {
                plat::notify(u"BLAD! Nieprawidlowa definicja znacznika wewnatrz zmiennej _str$ :" + String(text));
            } else {
                inside = true;
                part.clear();
            }
        } else if (isClose) {
            if (!inside) {
                plat::notify(u"BLAD! Nieprawidlowa definicja znacznika wewnatrz zmiennej _str$ :" + String(text));
            } else {
                // A part still open when the text ends never gets here, so it appears in neither
                // output.
                inside = false;
                if (tagged)
                    tagged->push_back(part);
            }
        } else if (inside) {
            part.push_back(c);
        } else if (rest) {
            rest->push_back(c);
        }
    }
}

} // namespace

void showError(StringView text)
{
    plat::notify(u" >> BLAD! << : " + String(text));
}

float millisecsFloat()
{
    return static_cast<float>(plat::millisecs());
}

String removeQuotes(StringView text)
{
    String out;
    out.reserve(text.size());
    for (const char16_t c : text)
        if (c != u'"')
            out.push_back(c);
    return out;
}

int isNumber(StringView text)
{
    // Signs and decimal points fail the test too, so -5 and 1.5 both give 0.
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return 0;
    return 1;
}

std::vector<String> splitString(StringView text, StringView separator, StringView open, StringView close)
{
    return split(text, separator, open, close, false);
}

std::vector<String> splitQuoted(StringView text, StringView separator, StringView open, StringView close)
{
    return split(text, separator, open, close, true);
}

std::vector<String> extractTagged(StringView text, StringView open, StringView close, int mode)
{
    std::vector<String> tagged;
    walkTagged(text, open, close, mode, &tagged, nullptr);
    return tagged;
}

String removeTagged(StringView text, StringView open, StringView close, int mode)
{
    String rest;
    walkTagged(text, open, close, mode, nullptr, &rest);
    return rest;
}

std::vector<String> dropEmptyStrings(const std::vector<String>& items)
{
    std::vector<String> kept;
    for (const auto& s : items)
        if (!trim(s).empty())
            kept.push_back(s);
    return kept;
}
