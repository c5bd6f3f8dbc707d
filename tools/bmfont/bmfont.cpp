// Bitmap-font generator: rasterises a TrueType/OpenType font with FreeType into
// one page PNG (white glyphs, coverage in alpha) and a binary font descriptor
// (block format, version 3, little-endian) as the game's bitmap-font reader
// reads it:
//   - info block bytes 9 and 10 hold the letter spacing and the line spacing;
//   - the line step is FontSize + line spacing;
//   - the first glyph record is the space, so a character the font lacks
//     draws as a blank.
//
// Usage:
//   velmora_bmfont --font FILE --size PX --out DIR/NAME
//                  [--fit-step N] [--spacing LETTER LINE] [--line-gap N]
// --fit-step shrinks the size until every letter and digit advances at most N
// pixels (M and W a quarter more), for texts laid out one character per step.
// Writes DIR/NAME.fnt and DIR/NAME_0.png.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Glyph {
    uint32_t code = 0;
    int w = 0, h = 0;
    int xoff = 0, yoff = 0, xadv = 0;
    int x = 0, y = 0;
    std::vector<uint8_t> cover;
};

struct Options {
    std::string font;
    std::string out;
    int size = 0;
    int fitStep = 0;
    int letterSpacing = 0;
    int lineSpacing = 0;
    int lineGap = 0;
};

[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "velmora_bmfont: %s\n", msg.c_str());
    std::exit(1);
}

Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--font") o.font = next();
        else if (a == "--out") o.out = next();
        else if (a == "--size") o.size = std::atoi(next().c_str());
        else if (a == "--fit-step") o.fitStep = std::atoi(next().c_str());
        else if (a == "--line-gap") o.lineGap = std::atoi(next().c_str());
        else if (a == "--spacing") {
            o.letterSpacing = std::atoi(next().c_str());
            o.lineSpacing = std::atoi(next().c_str());
        } else fail("unknown argument " + a);
    }
    if (o.font.empty() || o.out.empty() || o.size <= 0) fail("need --font, --size and --out");
    if (o.letterSpacing < 0 || o.letterSpacing > 255 || o.lineSpacing < 0 || o.lineSpacing > 255)
        fail("spacings must be 0..255");
    return o;
}

// The characters every font carries: printable ASCII, Latin-1, the letters of
// Central European names and a few typographic marks.
std::vector<uint32_t> characterSet() {
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 161; c < 256; ++c)
        if (c != 173) set.push_back(c);
    for (uint32_t c : {0x104u, 0x105u, 0x106u, 0x107u, 0x118u, 0x119u, 0x141u, 0x142u, 0x143u, 0x144u, 0x15Au,
                       0x15Bu, 0x179u, 0x17Au, 0x17Bu, 0x17Cu, 0x160u, 0x161u, 0x17Du, 0x17Eu, 0x10Cu, 0x10Du,
                       0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x20ACu})
        set.push_back(c);
    return set; // ascending, space first
}

int advanceOf(FT_Face face, uint32_t code) {
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT)) return 0;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// Every letter and digit advances at most `step`; the four widest letters
// (M, W, m, w) may reach a quarter more, which one-per-step layouts absorb.
bool fitsStep(FT_Face face, int step) {
    for (uint32_t c = 32; c < 127; ++c) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
        bool wide = c == 'M' || c == 'W' || c == 'm' || c == 'w';
        if (advanceOf(face, c) > (wide ? step + step / 4 : step)) return false;
    }
    return true;
}

bool pack(std::vector<Glyph*>& order, int pageW, int pageH) {
    int x = 1, y = 1, shelf = 0;
    for (Glyph* g : order) {
        if (g->w == 0 || g->h == 0) {
            g->x = g->y = 0;
            continue;
        }
        if (x + g->w + 1 > pageW) {
            x = 1;
            y += shelf + 2;
            shelf = 0;
        }
        if (y + g->h + 1 > pageH || g->w + 2 > pageW) return false;
        g->x = x;
        g->y = y;
        x += g->w + 2;
        shelf = std::max(shelf, g->h);
    }
    return true;
}

void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) fail("png error writing " + path);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * w * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

struct Out {
    std::vector<uint8_t> b;
    void u8(int v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(int v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<int>((v >> (8 * i)) & 0xFF));
    }
    void block(int type, const Out& content) {
        u8(type);
        u32(static_cast<uint32_t>(content.b.size()));
        b.insert(b.end(), content.b.begin(), content.b.end());
    }
};

} // namespace

int main(int argc, char** argv) {
    Options opt = parseArgs(argc, argv);
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) fail("FreeType did not start");
    FT_Face face;
    if (FT_New_Face(lib, opt.font.c_str(), 0, &face)) fail("cannot open font " + opt.font);

    int px = opt.size;
    for (;;) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px))) fail("cannot size the font");
        if (opt.fitStep <= 0 || fitsStep(face, opt.fitStep) || px <= 6) break;
        --px;
    }
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender) >> 6);
    const int lineHeight = ascender + descender + opt.lineGap;

    std::vector<Glyph> glyphs;
    for (uint32_t code : characterSet()) {
        if (code != 32 && FT_Get_Char_Index(face, code) == 0) continue;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        FT_GlyphSlot s = face->glyph;
        Glyph g;
        g.code = code;
        g.w = static_cast<int>(s->bitmap.width);
        g.h = static_cast<int>(s->bitmap.rows);
        g.xoff = s->bitmap_left;
        g.yoff = ascender - s->bitmap_top;
        g.xadv = static_cast<int>((s->advance.x + 32) >> 6);
        g.cover.resize(static_cast<size_t>(g.w) * g.h);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                int v = s->bitmap.buffer[y * s->bitmap.pitch + x];
                if (s->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = (s->bitmap.buffer[y * s->bitmap.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                g.cover[static_cast<size_t>(y) * g.w + x] = static_cast<uint8_t>(v);
            }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.empty() || glyphs.front().code != 32) fail("the font has no space");

    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->h > b->h; });
    int pageW = 128, pageH = 128;
    while (!pack(order, pageW, pageH)) {
        if (pageW <= pageH) pageW *= 2;
        else pageH *= 2;
        if (pageW > 4096) fail("glyphs do not fit one page");
    }

    const std::string name = opt.out.substr(opt.out.find_last_of('/') + 1);
    std::vector<uint8_t> rgba(static_cast<size_t>(pageW) * pageH * 4, 0);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(g.y + y) * pageW + g.x + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = g.cover[static_cast<size_t>(y) * g.w + x];
            }

    std::string pageName = name + "_0.png";
    writePng(opt.out + "_0.png", pageW, pageH, rgba);

    // Kerning of the pairs the font's kerning table holds (the reader keeps the low byte).
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, int>> kerns;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                if (a.code > 255 || b.code > 255 || a.code == 32 || b.code == 32) continue;
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code),
                                   FT_KERNING_DEFAULT, &k) == 0) {
                    int v = static_cast<int>(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                    if (v != 0 && v >= -128 && v <= 127) kerns.push_back({{a.code, b.code}, v});
                }
            }
    }

    Out file;
    file.b = {'B', 'M', 'F', 3};
    Out info;
    info.u16(px);             // FontSize
    info.u8(0x10 | 0x20);     // smooth, unicode
    info.u8(0);               // charset
    info.u16(100);            // stretchH
    info.u8(1);               // aa
    info.u8(0);               // padding up
    info.u8(0);               // padding right
    info.u8(opt.letterSpacing);                  // byte 9: letter spacing
    info.u8(lineHeight - px + opt.lineSpacing);  // byte 10: line spacing
    info.u8(0);               // outline
    info.u8(opt.letterSpacing);
    info.u8(lineHeight - px + opt.lineSpacing);
    // Named after our file, not the source family: a converted font keeps no reserved font name.
    for (char c : name) info.u8(c);
    info.u8(0);
    if (lineHeight - px + opt.lineSpacing < 0 || lineHeight - px + opt.lineSpacing > 255) fail("line spacing out of range");
    file.block(1, info);

    Out common;
    common.u16(lineHeight);
    common.u16(ascender);
    common.u16(pageW);
    common.u16(pageH);
    common.u16(1);  // pages
    common.u8(0);   // not packed
    common.u8(0);   // alpha channel: glyph
    common.u8(4);   // red, green, blue: one (white)
    common.u8(4);
    common.u8(4);
    file.block(2, common);

    Out pages;
    for (char c : pageName) pages.u8(c);
    pages.u8(0);
    file.block(3, pages);

    Out chars;
    for (const Glyph& g : glyphs) {
        chars.u32(g.code);
        chars.u16(g.x);
        chars.u16(g.y);
        chars.u16(g.w);
        chars.u16(g.h);
        chars.u16(g.xoff & 0xFFFF);
        chars.u16(g.yoff & 0xFFFF);
        chars.u16(g.xadv & 0xFFFF);
        chars.u8(0);   // page
        chars.u8(15);  // all channels
    }
    file.block(4, chars);

    if (!kerns.empty()) {
        Out k;
        for (auto& [pair, v] : kerns) {
            k.u32(pair.first);
            k.u32(pair.second);
            k.u16(v & 0xFFFF);
        }
        file.block(5, k);
    }

    std::string fnt = opt.out + ".fnt";
    FILE* f = std::fopen(fnt.c_str(), "wb");
    if (!f) fail("cannot write " + fnt);
    std::fwrite(file.b.data(), 1, file.b.size(), f);
    std::fclose(f);
    std::printf("%s: %d px, line %d, %zu glyphs, %zu kerning pairs, page %dx%d\n", fnt.c_str(), px, lineHeight,
                glyphs.size(), kerns.size(), pageW, pageH);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
