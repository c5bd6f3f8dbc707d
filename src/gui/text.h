// Text labels of the layouts, and the caption references they and the text
// buttons share: "[file|n]" names line n (from 1) of a text table.
#pragma once

#include "gui/gui_object.h"

class TText : public TGuiObject {
public:
    // Line n of the table named in "[file|n]", read relative to the working
    // folder; a missing file or line gives the table's out-of-range text.
    static String odczytajTekst(const String& reference);
};
