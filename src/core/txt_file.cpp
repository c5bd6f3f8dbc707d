/*
 * Cuts text into a table of lines, looks lines up by number, and loads images with a notice on
 * failure. Loading a file means reading its whole text and handing it to the same cutter.
 */
#include "core/txt_file.h"

std::shared_ptr<TTxtFile> loadTxtFromText(StringView text)
{
    auto table = std::make_shared<TTxtFile>();
    String piece;
    for (const char16_t c : text) {
        if (c == u'\n') {
            table->txt.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // A final line feed adds no empty line, though empty lines further up are kept.
    if (!piece.empty())
        table->txt.push_back(std::move(piece));
    return table;
}

std::shared_ptr<TTxtFile> loadTxtFile(const String& path)
{
    return loadTxtFromText(plat::loadText(path));
}

String getTxtLine(const std::shared_ptr<TTxtFile>& table, int n)
{
    // The null test must come first, because lines() reads through the pointer.
    if (!table || n < 1 || n > table->lines())
        return u"(BEYOND TEXT ARRAY LENGTH!)";
    return table->txt[static_cast<size_t>(n - 1)];
}

plat::Image loadImageChecked(const String& url, int flags)
{
    auto img = plat::loadImage(url, flags);
    if (!img)
        plat::notify(u"Couldn't load image file: " + url + u" - program will probably crash!");
    return img;
}
