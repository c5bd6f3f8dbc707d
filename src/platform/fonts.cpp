// Image fonts: TrueType faces rasterised by FreeType into atlas pages, one
// glyph at a time as characters are first used, and the built-in pixel font
// that draws text before any font is set. Both work headless (widths and
// heights are real), so layouts measure the same with and without a window.
#include "platform/gfx_local.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr int kPageSize = 512;
// Doubling from 64 gives 128, 256 and then exactly kPageSize, so a growing page ends at the limit
// and never passes it. Keep the ratio a power of two when changing either value.
constexpr int kFirstPageHeight = 64;

// The built-in font: 5 x 9 cells (7 rows above the baseline, 2 below),
// one byte per row, bit 4 the leftmost pixel, for the codes 32 to 126.
constexpr int kPixelW = 5, kPixelRows = 9, kPixelAdvance = 6, kPixelAscent = 8, kPixelHeight = 10;
// Entries must stay in code order with kPixelRows bytes each, because pixelGlyph finds a character
// by arithmetic alone.
constexpr uint8_t kPixelFont[95 * kPixelRows] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // ' '
    0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04, 0x00, 0x00, // '!'
    0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // '"'
    0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A, 0x00, 0x00, // '#'
    0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04, 0x00, 0x00, // '$'
    0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00, 0x00, // '%'
    0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D, 0x00, 0x00, // '&'
    0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // "'"
    0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02, 0x00, 0x00, // '('
    0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08, 0x00, 0x00, // ')'
    0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00, 0x00, 0x00, // '*'
    0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00, 0x00, 0x00, // '+'
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x04, 0x08, // ','
    0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, // '-'
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00, 0x00, // '.'
    0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00, 0x00, 0x00, // '/'
    0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0x00, 0x00, // '0'
    0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00, // '1'
    0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F, 0x00, 0x00, // '2'
    0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E, 0x00, 0x00, // '3'
    0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0x00, 0x00, // '4'
    0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E, 0x00, 0x00, // '5'
    0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0x00, 0x00, // '6'
    0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x00, 0x00, // '7'
    0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0x00, 0x00, // '8'
    0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C, 0x00, 0x00, // '9'
    0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00, 0x00, 0x00, // ':'
    0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x04, 0x08, 0x00, // ';'
    0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02, 0x00, 0x00, // '<'
    0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00, // '='
    0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08, 0x00, 0x00, // '>'
    0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00, 0x00, // '?'
    0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E, 0x00, 0x00, // '@'
    0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00, 0x00, // 'A'
    0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E, 0x00, 0x00, // 'B'
    0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E, 0x00, 0x00, // 'C'
    0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C, 0x00, 0x00, // 'D'
    0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F, 0x00, 0x00, // 'E'
    0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10, 0x00, 0x00, // 'F'
    0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F, 0x00, 0x00, // 'G'
    0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00, 0x00, // 'H'
    0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00, // 'I'
    0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C, 0x00, 0x00, // 'J'
    0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11, 0x00, 0x00, // 'K'
    0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F, 0x00, 0x00, // 'L'
    0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11, 0x00, 0x00, // 'M'
    0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x00, 0x00, // 'N'
    0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00, // 'O'
    0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10, 0x00, 0x00, // 'P'
    0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D, 0x00, 0x00, // 'Q'
    0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11, 0x00, 0x00, // 'R'
    0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E, 0x00, 0x00, // 'S'
    0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00, // 'T'
    0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00, // 'U'
    0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00, 0x00, // 'V'
    0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A, 0x00, 0x00, // 'W'
    0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11, 0x00, 0x00, // 'X'
    0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00, // 'Y'
    0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00, 0x00, // 'Z'
    0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E, 0x00, 0x00, // '['
    0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0x00, 0x00, // backslash
    0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E, 0x00, 0x00, // ']'
    0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // '^'
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, // '_'
    0x08, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // '`'
    0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0x00, 0x00, // 'a'
    0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E, 0x00, 0x00, // 'b'
    0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E, 0x00, 0x00, // 'c'
    0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F, 0x00, 0x00, // 'd'
    0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0x00, 0x00, // 'e'
    0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08, 0x00, 0x00, // 'f'
    0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E, 0x00, // 'g'
    0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00, 0x00, // 'h'
    0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00, // 'i'
    0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x12, 0x0C, 0x00, // 'j'
    0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12, 0x00, 0x00, // 'k'
    0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00, // 'l'
    0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11, 0x00, 0x00, // 'm'
    0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00, 0x00, // 'n'
    0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00, // 'o'
    0x00, 0x00, 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x00, // 'p'
    0x00, 0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x00, // 'q'
    0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10, 0x00, 0x00, // 'r'
    0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E, 0x00, 0x00, // 's'
    0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06, 0x00, 0x00, // 't'
    0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D, 0x00, 0x00, // 'u'
    0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04, 0x00, 0x00, // 'v'
    0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A, 0x00, 0x00, // 'w'
    0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00, 0x00, // 'x'
    0x00, 0x00, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E, 0x00, // 'y'
    0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F, 0x00, 0x00, // 'z'
    0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02, 0x00, 0x00, // '{'
    0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00, // '|'
    0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08, 0x00, 0x00, // '}'
    0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00, // '~'
};

// Started on the first call and kept until the process ends, so faces held by globals can still be
// released during exit. A failed start is remembered as null, and loadImageFont then returns no
// font.
FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

} // namespace

struct TImageFont::Face {
    FT_Face face = nullptr;
    // FreeType reads the face from this memory, which every size of the
    // same file shares.
    std::shared_ptr<const std::vector<uint8_t>> data;
    // A destructor's body runs before its members are destroyed, so FreeType lets go of the face
    // while the bytes it reads are still held. The null test covers a Face dropped before FreeType
    // opened it.
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

// The constructor and destructor are defined below Face, where that type is complete.
TImageFont::TImageFont() = default;

TImageFont::~TImageFont()
{
    // Texture 0 means that none was made for the page. A headless run has no pages at all, since
    // both glyph makers return before reserving room.
    for (auto& page : pages)
        if (page.texture != 0)
            detail::gl::releaseTexture(page.texture, page.textureGen);
}

namespace {

// Room for a w x h bitmap on the font's pages (a new page when the last is full).
// A page is as tall as its shelves need, in powers of two: a font's glyphs
// mostly fit on a shelf or two, and a full page would cost its texels twice
// (here and in the texture).
bool reserve(TImageFont& font, int w, int h, int& page, int& x, int& y)
{
    // Leaves a free texel on either side, so the largest bitmap that fits is 510 x 510. On failure
    // page, x and y are left untouched.
    if (w + 2 > kPageSize || h + 2 > kPageSize)
        return false;
    if (font.pages.empty())
        font.pages.push_back({TPixmap(kPageSize, kFirstPageHeight), 0, 0, true, 1, 1, 0});
    auto* p = &font.pages.back();
    // The shelf is full when the glyph and its gap would pass the page's edge: at shelfX 500 a
    // width of 11 still fits, and 12 starts a new shelf. The new one lies below the tallest glyph
    // of the old, so a shelf at 1 of height 20 is followed by one at 22.
    if (p->shelfX + w + 1 > kPageSize) {
        p->shelfX = 1;
        p->shelfY += p->shelfH + 1;
        p->shelfH = 0;
    }
    // Checked after the shelf change, which may have pushed the glyph off the bottom. Earlier
    // pages are not tried again. push_back can move the pages in memory, so p has to be taken
    // afresh.
    if (p->shelfY + h + 1 > kPageSize) {
        font.pages.push_back({TPixmap(kPageSize, kFirstPageHeight), 0, 0, true, 1, 1, 0});
        p = &font.pages.back();
    }
    TPixmap& pm = p->pixels;
    // A glyph 20 high on a shelf at 60 needs 81 rows, so a page of 64 grows to 128. The width
    // stays the same, so existing texels keep their index and the new rows are appended clear.
    if (p->shelfY + h + 1 > pm.height) {
        int rows = pm.height;
        while (rows < p->shelfY + h + 1)
            rows *= 2;
        pm.pixels.resize(static_cast<size_t>(pm.width) * static_cast<size_t>(rows), 0u);
        pm.height = rows;
    }
    // Handed out as an index, since a pointer would not survive a later push_back.
    page = static_cast<int>(font.pages.size()) - 1;
    x = p->shelfX;
    y = p->shelfY;
    // The gap of one texel keeps a filtered sample at a glyph's edge from picking up its
    // neighbour.
    p->shelfX += w + 1;
    p->shelfH = std::max(p->shelfH, h);
    // Set at each reservation because the caller writes new texels straight afterwards.
    p->dirty = true;
    return true;
}

// The advance is set before any return, so spaces, headless runs and glyphs without room still
// measure correctly. Codes outside 32 to 126 are drawn as a question mark, and each such code gets
// its own copy on the page, since the caller stores glyphs by the original character.
void pixelGlyph(TImageFont& font, char16_t ch, detail::Glyph& g)
{
    g.advance = kPixelAdvance;
    if (ch == u' ')
        return;
    if (ch < 32 || ch > 126)
        ch = u'?';
    if (detail::headlessBackend())
        return;
    // The codes start at 32, so 'A', code 65, begins at byte 33 * 9 = 297.
    const uint8_t* rows = kPixelFont + (ch - 32) * kPixelRows;
    int page = 0, px = 0, py = 0;
    if (!reserve(font, kPixelW, kPixelRows, page, px, py))
        return;
    auto& pm = font.pages[static_cast<size_t>(page)].pixels;
    // The mask moves from bit 4 at x 0 to bit 0 at x 4. Only set pixels are written, as the
    // reserved room is already clear, and they are white so that the vertex colour decides the
    // tint.
    for (int y = 0; y < kPixelRows; ++y)
        for (int x = 0; x < kPixelW; ++x)
            if (rows[y] & (0x10 >> x))
                pm.write(px + x, py + y, 0xFFFFFFFFu);
    g.page = page;
    g.x = px;
    g.y = py;
    g.w = kPixelW;
    g.h = kPixelRows;
    g.left = 0;
    // With the ascent of 8 the cell starts one pixel below the top of the line, and its 9 rows end
    // at the line's height of 10.
    g.top = 7;
}

void faceGlyph(TImageFont& font, char16_t ch, detail::Glyph& g)
{
    FT_Face face = font.face->face;
    const bool smooth = font.style & SMOOTHFONT;
    // The hinting target matches the render mode chosen below, so outlines are fitted for the kind
    // of bitmap they become.
    FT_Int32 loadFlags = FT_LOAD_DEFAULT | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    // One UTF-16 unit is looked up at a time, so the halves of a surrogate pair are treated as two
    // characters. On failure the glyph keeps its default values.
    if (FT_Load_Char(face, ch, loadFlags) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    int extra = 0;
    if ((font.style & BOLDFONT) && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // FreeType measures in 1/64 pixel here, so 64 is the minimum of one pixel. An em of 48
        // pixels gives 3072 / 24 = 128, two pixels; an em of 12 gives 32 and is raised to 64.
        const FT_Pos strength = std::max<FT_Pos>(64, FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24);
        FT_Outline_Embolden(&slot->outline, strength);
        // Emboldening changes the outline but not the slot's advance, so the added width, rounded
        // up to whole pixels, goes into the advance by hand.
        extra = static_cast<int>((strength + 63) >> 6);
    }
    // Rounded to the nearest pixel: 500 / 64 is 7.8 and becomes 8. It is set before the headless
    // return below, so text measures the same in both backends.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
    // Headless runs only measure text: no bitmaps are kept.
    if (detail::headlessBackend() || FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return;
    // The bitmap belongs to the face's single glyph slot, which the next load overwrites, so it is
    // copied to the page now.
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A space ends here, with an advance but no page.
    if (w == 0 || h == 0)
        return;
    int page = 0, px = 0, py = 0;
    if (!reserve(font, w, h, page, px, py))
        return;
    auto& pm = font.pages[static_cast<size_t>(page)].pixels;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, which may include padding, and not by the width. The signed
        // cast keeps the product signed as well.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < w; ++x) {
            unsigned a = 0;
            // Monochrome rows hold eight pixels to a byte with the highest bit leftmost: x 10 is
            // bit 0x20 of byte 1. Grey values are stretched to 0 to 255, which leaves them
            // unchanged at the usual 256 levels.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                a = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                a = bm.num_grays > 1 ? row[x] * 255u / (bm.num_grays - 1) : row[x];
            // Coverage goes into alpha over white, so the text colour comes from the vertices.
            if (a)
                pm.write(px + x, py + y, (a << 24) | 0x00FFFFFFu);
        }
    }
    g.page = page;
    g.x = px;
    g.y = py;
    g.w = w;
    g.h = h;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
}

} // namespace

const detail::Glyph& TImageFont::glyph(char16_t ch)
{
    auto& g = glyphs[ch];
    if (g.loaded)
        return g;
    // Set before the work and not after, so a character that fails to load or finds no room is not
    // tried again on each draw.
    g.loaded = true;
    if (ch < 32)
        return g; // control characters take no room
    if (face)
        faceGlyph(*this, ch, g);
    else
        pixelGlyph(*this, ch, g);
    return g;
}

namespace detail {

// It has no face, and that is what sends glyph() to the built-in pixels.
const ImageFont& defaultFont()
{
    static const ImageFont font = [] {
        auto f = std::make_shared<TImageFont>();
        f->size = kPixelHeight;
        f->ascent = kPixelAscent;
        f->height = kPixelHeight;
        return f;
    }();
    return font;
}

} // namespace detail

namespace {

// A font file's bytes, shared by the faces made from the same bytes.
std::shared_ptr<const std::vector<uint8_t>> fontFile(const String& path)
{
    std::vector<uint8_t> bytes;
    // An unreadable file and an empty one are treated alike: no bytes, so no font.
    if (!loadBytes(path, bytes) || bytes.empty())
        return nullptr;
    struct Hash {
        size_t operator()(const detail::ContentKey& k) const { return k.hash(); }
    };
    // Never destroyed: fonts held by globals die after it otherwise.
    static auto& files = *new std::unordered_map<detail::ContentKey, std::weak_ptr<const std::vector<uint8_t>>, Hash>;
    // Keyed by content and not by path, so copies of a file under different names share one block
    // of memory. The file is still read on each call to get the key. The key must be taken before
    // the bytes are moved away below.
    const detail::ContentKey key = detail::contentKey(bytes);
    // The map holds weak pointers, so it does not keep the bytes alive. Once the last face using
    // them is gone, lock() returns null and the entry is filled anew.
    if (auto known = files[key].lock())
        return known;
    auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    files[key] = data;
    return data;
}

} // namespace

// Returns null on any failure, and the returns on the way release the half-made face through its
// destructor.
ImageFont loadImageFont(const String& path, int size, int style)
{
    if (size <= 0 || size > 1000 || !library())
        return nullptr;
    auto face = std::make_unique<TImageFont::Face>();
    // Stored in the Face before FreeType opens it, because FreeType reads from this memory for as
    // long as the face exists and makes no copy.
    face->data = fontFile(path);
    if (!face->data)
        return nullptr;
    if (FT_New_Memory_Face(library(), face->data->data(), static_cast<FT_Long>(face->data->size()), 0, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(size)) != 0)
        return nullptr;
    if (style & ITALICFONT) {
        // The matrix is in 16.16 fixed point, so 0x3800 is 0.21875: a point 16 pixels above the
        // baseline moves 3.5 to the right. It applies to later glyph loads, so setting it once is
        // enough.
        FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees of slant
        FT_Set_Transform(face->face, &shear, nullptr);
    }
    auto font = std::make_shared<TImageFont>();
    const auto& m = face->face->size->metrics;
    font->size = size;
    font->style = style;
    // Both parts are rounded up from 1/64 pixel so that no row is lost, and the descender is
    // negative below the baseline. An ascender of 700 gives 11 and a descender of -200 gives 4, so
    // the line is 15 high.
    font->ascent = static_cast<int>((m.ascender + 63) >> 6);
    font->height = font->ascent + static_cast<int>((-m.descender + 63) >> 6);
    if (font->height <= 0)
        font->height = size;
    font->face = std::move(face);
    return font;
}

// Null is allowed and selects the built-in font; getImageFont then returns null too, not the
// built-in one.
void setImageFont(const ImageFont& font)
{
    detail::state().font = font;
}

ImageFont getImageFont()
{
    return detail::state().font;
}

namespace {

TImageFont& currentFont()
{
    const auto& f = detail::state().font;
    return f ? *f : *detail::defaultFont();
}

} // namespace

// The width is the plain sum of advances, without kerning. A line break has no advance, so the
// text counts as one line. Measuring loads the glyphs on first use, and with a window it also
// places them on the pages.
int textWidth(const String& text)
{
    auto& font = currentFont();
    int w = 0;
    for (char16_t ch : text)
        w += font.glyph(ch).advance;
    return w;
}

int textHeight(const String& text)
{
    (void)text; // every line of a font is equally high
    return currentFont().height;
}

void drawText(const String& text, float x, float y, bool centreX, bool centreY)
{
    auto& font = currentFont();
    if (detail::headlessBackend()) {
        detail::headlessRecord(headless::DrawCall::TextDraw, nullptr, 0, x, y, static_cast<float>(textWidth(text)),
                               static_cast<float>(font.height), text);
        return;
    }
    if (!detail::gl::windowOpen())
        return;
    const auto& st = detail::state();
    // Offsets are local to the text so scale and rotation carry them too.
    float penX = centreX ? -std::floor(textWidth(text) / 2.f) : 0.f;
    // Halves are rounded down to keep whole-pixel offsets: a height of 15 with an ascent of 11
    // puts the centred baseline at -8 + 11 = 3 from y.
    const float baseline = (centreY ? -std::floor(font.height / 2.f) : 0.f) + font.ascent;
    // The same order as Transform::current in draw.cpp, scale before rotation; the two must agree
    // for text to line up with other draws.
    const float m00 = st.rotCos * st.scaleX, m01 = -st.rotSin * st.scaleY;
    const float m10 = st.rotSin * st.scaleX, m11 = st.rotCos * st.scaleY;
    float ax = x + st.originX, ay = y + st.originY;
    // Tests the angle as it was set, so 360 degrees counts as rotated and is not snapped.
    if (st.rotation == 0.f) {
        // Whole pixels keep unrotated glyphs as sharp as they were rasterised.
        ax = std::floor(ax + 0.5f);
        ay = std::floor(ay + 0.5f);
    }
    const uint32_t a = static_cast<uint32_t>(std::lround(st.alpha * 255.f));
    const uint32_t c = static_cast<uint32_t>(st.r) | (static_cast<uint32_t>(st.g) << 8) |
                       (static_cast<uint32_t>(st.b) << 16) | (a << 24);
    for (char16_t ch : text) {
        // Must come before the page is looked up: a first use may add a page, which can move the
        // others, or make the last one taller.
        const auto& g = font.glyph(ch);
        if (g.page >= 0) {
            auto& page = font.pages[static_cast<size_t>(g.page)];
            // Run for each glyph, since the lookup above may just have written to this page.
            detail::gl::prepareFontPage(page);
            const float x0 = penX + g.left, y0 = baseline - g.top;
            const float x1 = x0 + g.w, y1 = y0 + g.h;
            auto at = [&](float lx, float ly, float u, float v) {
                return detail::Vertex{ax + m00 * lx + m01 * ly, ay + m10 * lx + m11 * ly, u, v, c};
            };
            const float u0 = static_cast<float>(g.x), v0 = static_cast<float>(g.y);
            const float u1 = u0 + g.w, v1 = v0 + g.h;
            // Corners 0 and 2 are computed twice from the same inputs, so they come out identical
            // and isQuad accepts the six as a quad.
            const detail::Vertex q[6] = {at(x0, y0, u0, v0), at(x1, y0, u1, v0), at(x1, y1, u1, v1),
                                         at(x0, y0, u0, v0), at(x1, y1, u1, v1), at(x0, y1, u0, v1)};
            detail::gl::submit(page.texture, page.pixels.width, page.pixels.height, q, 6);
        }
        // Outside the page test, so characters without a bitmap still move the pen.
        penX += g.advance;
    }
}

} // namespace plat
