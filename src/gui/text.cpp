#include "gui/text.h"

#include "core/txt_file.h"
#include "gui/strings.h"

String TText::odczytajTekst(const String& reference)
{
    const String inner = reference.size() >= 2 ? reference.substr(1, reference.size() - 2) : String();
    const std::vector<String> parts = splitString(inner, u"|");
    const String file = parts.empty() ? String() : parts[0];
    const int line = parts.size() > 1 ? toInt(parts[1]) : 0;
    return getTxtLine(loadTxtFile(file), line);
}
