// Caption tables (one caption per line, addressed from 1) and image loading
// that tells the user when an image is missing.
#pragma once

#include "platform/platform.h"

#include <memory>
#include <vector>

class TTxtFile {
public:
    std::vector<String> txt; // index 0 is line 1; a CR before a line feed stays on its line

    int lines() const { return static_cast<int>(txt.size()); }
};

// Reads the file every call; a missing file gives a table with no lines. Never null.
std::shared_ptr<TTxtFile> loadTxtFile(const String& path);
// Cuts a text into lines as loadTxtFile does.
std::shared_ptr<TTxtFile> loadTxtFromText(StringView text);
// Line n (from 1); "(BEYOND TEXT ARRAY LENGTH!)" when out of range or the table is null.
String getTxtLine(const std::shared_ptr<TTxtFile>& table, int n);

// The image, or null after the notice "Couldn't load image file: ..." .
plat::Image loadImageChecked(const String& url, int flags = plat::DEFAULT_IMAGE_FLAGS);
