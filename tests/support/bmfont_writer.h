// Writes small bitmap-font files (versions 2 and 3) and their page images for
// tests, in the block layout the game's reader expects.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace testfont {

// Serialises a font description into a binary bitmap font and puts it, with plain page images, on
// disk for a test. A Spec holds the input; bytes() fills one vector per block and block() appends
// each with its type and length, so a length is known before it is written. Page names go into the
// font only as text, so a test that needs the images makes them separately with writePage(). Files
// placed under TempDir last as long as that object.
struct Glyph {
    int id = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int xoff = 0, yoff = 0, xadv = 0;
    int page = 0;
    int channel = 15;
};

struct Pair {
    int first = 0, second = 0, amount = 0;
};

struct Spec {
    int version = 3;
    int fontSize = 20;
    int spacingHoriz = 0; // info byte 9
    int spacingVert = 0;  // info byte 10
    int paddingUp = 0;
    int paddingRight = 0;
    int lineHeight = 24;
    int packed = 0;
    std::vector<std::string> pages{"page0.png"};
    std::vector<Glyph> glyphs;
    std::vector<Pair> kerning;
};

// Lowest byte first, and bits beyond the given width are dropped. Negative values arrive as two's
// complement: -2 in two bytes gives FE FF.
inline void put(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

inline void block(std::vector<uint8_t>& out, int version, int type, const std::vector<uint8_t>& content)
{
    out.push_back(static_cast<uint8_t>(type));
    // In version 2 the stored length counts its own four bytes. The common block therefore stores
    // 15 in both versions: 11 + 4 in version 2, plain 15 in version 3.
    put(out, static_cast<uint32_t>(content.size() + (version == 2 ? 4 : 0)), 4);
    out.insert(out.end(), content.begin(), content.end());
}

inline std::vector<uint8_t> bytes(const Spec& s)
{
    std::vector<uint8_t> out{'B', 'M', 'F', static_cast<uint8_t>(s.version)};
    std::vector<uint8_t> info;
    put(info, s.fontSize, 2);
    put(info, 0, 1);
    put(info, 0, 1);
    put(info, 100, 2);
    put(info, 1, 1);
    put(info, s.paddingUp, 1);
    put(info, s.paddingRight, 1);
    put(info, s.spacingHoriz, 1);
    put(info, s.spacingVert, 1);
    put(info, 0, 1);
    for (char c : std::string("TestFace"))
        info.push_back(static_cast<uint8_t>(c));
    info.push_back(0);
    block(out, s.version, 1, info);

    std::vector<uint8_t> common;
    put(common, s.lineHeight, 2);
    put(common, 16, 2);
    put(common, 64, 2);
    put(common, 64, 2);
    put(common, static_cast<uint32_t>(s.pages.size()), 2);
    put(common, s.packed ? 1 : 0, 1);
    if (s.version == 3)
        put(common, 0, 4);
    block(out, s.version, 2, common);

    std::vector<uint8_t> pages;
    // Each name ends in a zero, its only separator.
    for (const auto& name : s.pages) {
        pages.insert(pages.end(), name.begin(), name.end());
        pages.push_back(0);
    }
    block(out, s.version, 3, pages);

    std::vector<uint8_t> chars;
    for (const auto& g : s.glyphs) {
        // No glyph count is stored, only the block length: a record takes 20 bytes in version 3
        // and 18 in version 2, where ids above 65535 lose their high bits.
        put(chars, static_cast<uint32_t>(g.id), s.version == 2 ? 2 : 4);
        for (int v : {g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.xadv})
            put(chars, static_cast<uint32_t>(v), 2);
        put(chars, g.page, 1);
        put(chars, g.channel, 1);
    }
    block(out, s.version, 4, chars);

    // Without pairs the block is left out, not written empty.
    if (!s.kerning.empty()) {
        std::vector<uint8_t> kern;
        for (const auto& k : s.kerning) {
            put(kern, static_cast<uint32_t>(k.first), s.version == 2 ? 2 : 4);
            put(kern, static_cast<uint32_t>(k.second), s.version == 2 ? 2 : 4);
            put(kern, static_cast<uint32_t>(k.amount), 2);
        }
        block(out, s.version, 5, kern);
    }
    out.push_back(0);
    return out;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& data)
{
    // Binary mode keeps bytes equal to a newline from being translated on some platforms.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A page image of w x h filled with one colour.
inline void writePage(const std::filesystem::path& path, int w, int h, uint32_t argb = 0xFFFFFFFFu)
{
    plat::TPixmap page(w, h, argb);
    plat::savePixmapPNG(page, fromUtf8(path.string()));
}

// A fresh temporary folder, removed when the object goes.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        path = std::filesystem::temp_directory_path() /
               ("velmora-fx-test-" + std::to_string(std::random_device{}()) + "-" +
                std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        // The error code overload stops a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy's destructor would delete the folder the other object still uses.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    String folder() const { return fromUtf8(path.string() + "/"); }
};

} // namespace testfont
