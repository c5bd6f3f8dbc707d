/*
 * Loads a binary bitmap font, with its page images, glyph metrics and kerning pairs, then measures
 * and draws text with it. Init walks the file's blocks in order, and the order matters: the common
 * block sets the page count and packing that pages and characters rely on, and the characters
 * build the index that kerning looks up. Glyph data lies in parallel arrays under one glyph index.
 * Drawing reads its pages from Image, which holds the plain or the textured set and is swapped
 * with ShadowImage during the shadow pass. DrawText relies on TextWidth to refresh the current
 * scale.
 */
#include "gui/bmfont.h"

#include "core/txt_file.h"
#include "core/strings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// A little-endian cursor over a span of the file. Reading past the span gives
// 0 and marks the reader overrun, so a damaged file can never be read beyond
// its data.
struct BMFReader {
    // The reader does not own the bytes; those made by sub point into the same buffer, so the
    // buffer must outlive them all.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool overrun = false;

    // The comparison keeps the unsigned subtraction from wrapping should pos ever lie beyond size.
    size_t remaining() const { return pos < size ? size - pos : 0; }

    uint32_t take(int bytes)
    {
        // A field that is only partly there is not pieced together: the cursor jumps to the end,
        // so later reads fail as well. With one byte left, u16 gives 0.
        if (remaining() < static_cast<size_t>(bytes)) {
            overrun = true;
            pos = size;
            return 0;
        }
        uint32_t v = 0;
        // The lowest byte comes first: the bytes 34 12 (hex) give 0x1234.
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        pos += bytes;
        return v;
    }
    int u8() { return static_cast<int>(take(1)); }
    int u16() { return static_cast<int>(take(2)); }
    uint32_t u32() { return take(4); }
    int s32() { return static_cast<int32_t>(take(4)); }

    // The next `length` bytes (fewer when the data ends first) as a reader of their own.
    BMFReader sub(size_t length) const
    {
        // The parent's cursor does not move; Init advances it after the block has been handled.
        BMFReader r;
        r.data = data + std::min(pos, size);
        r.size = std::min(length, remaining());
        return r;
    }
};

namespace {

constexpr int BLOCK_INFO = 1;
constexpr int BLOCK_COMMON = 2;
constexpr int BLOCK_PAGES = 3;
constexpr int BLOCK_CHARS = 4;
constexpr int BLOCK_KERNING = 5;
constexpr int PAGE_IMAGE_FLAGS = plat::MASKEDIMAGE | plat::FILTEREDIMAGE;
// Side of the square that CreateShadow renders and grabs at a time, which lets it handle pages
// larger than the window.
constexpr int SHADOW_TILE = 256;

bool contains(const String& set, char16_t c)
{
    return !set.empty() && set.find(c) != String::npos;
}

plat::Image pageFromPixmap(const plat::TPixmap& pixmap)
{
    plat::Image img = plat::loadImageFromPixmap(pixmap, PAGE_IMAGE_FLAGS);
    // The handle at the top left corner gives generated pages the same origin as those LoadPages
    // loads.
    plat::setImageHandle(img, 0, 0);
    return img;
}

} // namespace

// Does nothing here. DrawText calls it for each character found in CallBackChars, with the pen's
// scaled position at that moment; with a shadow on, that happens in both passes.
void TBMFont::OnCallBack(int, float, float) {}

std::shared_ptr<TBMFont> TBMFont::Create(const String& folder, const String& file)
{
    auto font = std::make_shared<TBMFont>();
    font->Init(folder, file);
    return font;
}

void TBMFont::Init(const String& folder, const String& file)
{
    const String path = folder + file;
    std::vector<uint8_t> bytes;
    BMFReader in;
    bool damaged = false;

    if (!plat::loadBytes(path, bytes)) {
        showError(u"Couldn't load bitmap font: " + path);
    } else {
        in.data = bytes.data();
        in.size = bytes.size();
        if (!(in.u8() == 'B' && in.u8() == 'M' && in.u8() == 'F')) {
            showError(u"Not a bitmap font file: " + path);
        } else {
            BMFVersion = in.u8();
            if (BMFVersion != 2 && BMFVersion != 3)
                showError(u"Unsupported bitmap font version " + toStr(BMFVersion) + u": " + path);
        }
    }

    // If the file could not be loaded the reader is empty, so the loop ends at its first check.
    while (!in.overrun && (BMFVersion == 2 || BMFVersion == 3)) {
        // The end of the file reads as the closing type 0.
        if (in.remaining() == 0)
            break;
        const int type = in.u8();
        if (type == 0)
            break;
        const int size = in.s32();
        // In version 2 the size includes its own four bytes: 22 there and 18 in version 3 both
        // mean 18 bytes of content. A negative result cannot be skipped over, so reading stops.
        const long long content = BMFVersion == 2 ? static_cast<long long>(size) - 4 : size;
        if (in.overrun || content < 0) {
            damaged = true;
            break;
        }
        // A block that claims more than the file holds is still parsed from the bytes present; the
        // loop ends after it.
        const bool cut = static_cast<size_t>(content) > in.remaining();
        BMFReader block = in.sub(static_cast<size_t>(content));
        if (type == BLOCK_COMMON) {
            // Read for exactly its fields, whatever the block claims to hold.
            BMFReader rest = in.sub(in.remaining());
            loadCommon(rest);
            // The cursor moves by the bytes actually read, 11 in version 2 and 15 in version 3,
            // and not by the declared size.
            in.pos += rest.pos;
            if (rest.overrun)
                damaged = true;
            continue;
        }
        switch (type) {
        case BLOCK_INFO:
            LoadInfo(block);
            break;
        case BLOCK_PAGES: {
            std::vector<String> names;
            String name;
            // Page names are stored one after another, each closed by a zero byte; the last one is
            // also taken without its zero.
            for (size_t i = 0; i < block.size; ++i) {
                if (block.data[i] == 0) {
                    names.push_back(name);
                    name.clear();
                } else {
                    name.push_back(static_cast<char16_t>(block.data[i]));
                }
            }
            if (!name.empty())
                names.push_back(name);
            block.pos = block.size;
            LoadPages(folder, names);
            break;
        }
        case BLOCK_CHARS:
            LoadCharacters(block);
            break;
        case BLOCK_KERNING:
            LoadKerning(block);
            break;
        // Other block types are skipped by their size.
        default:
            break;
        }
        if (block.overrun || cut) {
            damaged = true;
            break;
        }
        // The step is the whole block, however much of it the loader consumed, so the next type
        // byte is found even after unused content.
        in.pos += block.size;
    }
    if (damaged)
        showError(u"Bitmap font file is damaged, loaded as far as it is valid: " + path);
    else if ((BMFVersion == 2 || BMFVersion == 3) && Id.empty())
        showError(u"Bitmap font file holds no characters: " + path);

    // Align -1 starts the text at x, 0 centres it on x and 1 ends it there. The shadow is switched
    // off here, so CreateShadow has to come after Init.
    HSpacing = VSpacing = 0;
    Align = -1;
    Shadow = 0;
    DrawingShadow = 0;
    Slant = 0;
    // This has to wait until both the pages and the characters are in, because it compares the
    // two.
    checkGlyphs(path);
}

// A block too short for these fields leaves the remaining ones at 0 and the reader overrun, which
// Init reports as damage.
void TBMFont::LoadInfo(BMFReader& in)
{
    FontSize = static_cast<uint16_t>(in.u16());
    const int flags = in.u8();
    Bold = (flags & 0x80) ? 1 : 0;
    Italic = (flags & 0x40) ? 1 : 0;
    Unicode = (flags & 0x20) ? 1 : 0;
    Smooth = (flags & 0x10) ? 1 : 0;
    CharSet = static_cast<uint8_t>(in.u8());
    StretchH = static_cast<uint16_t>(in.u16());
    AA = static_cast<uint8_t>(in.u8());
    PaddingUp = static_cast<uint8_t>(in.u8());
    PaddingRight = static_cast<uint8_t>(in.u8());
    SpacingHoriz = static_cast<uint8_t>(in.u8());
    SpacingVert = static_cast<uint8_t>(in.u8());
    Outline = static_cast<uint8_t>(in.u8());
    // The font name and anything after it are not used.
    if (!in.overrun)
        in.pos = in.size;
}

// Pages limits how many names LoadPages takes, and Packed decides how LoadPages and LoadCharacters
// number the pages, so both must be known before those blocks arrive. The last four bytes exist
// only in the newer layout, hence the version test.
void TBMFont::loadCommon(BMFReader& in)
{
    LineHeight = in.u16();
    Base = in.u16();
    ScaleW = in.u16();
    ScaleH = in.u16();
    Pages = in.u16();
    const int flags = in.u8();
    Packed = (flags & 1) ? 1 : 0;
    if (BMFVersion == 2) {
        Encoded = (flags & 2) ? 1 : 0;
    } else {
        AlphaChannel = static_cast<uint8_t>(in.u8());
        RedChannel = static_cast<uint8_t>(in.u8());
        GreenChannel = static_cast<uint8_t>(in.u8());
        BlueChannel = static_cast<uint8_t>(in.u8());
    }
}

// Smallest power of two not below n: 200 gives 256, 256 stays, 0 gives 1. The cap at 2^30 keeps
// the shift from overflowing.
int TBMFont::Pow2Size(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

void TBMFont::LoadPages(const String& folder, const std::vector<String>& names)
{
    const int declared = Pages;
    // The shorter of the declared count and the name list wins, so neither spare names nor
    // undeclared pages are touched.
    const int count = std::min<int>(declared, static_cast<int>(names.size()));
    if (count < declared)
        showError(u"Bitmap font names " + toStr(static_cast<int>(names.size())) + u" of its " + toStr(declared) +
                  u" pages: " + folder);
    Pages = count;
    BMFImage.assign(count, nullptr);
    for (int i = 0; i < count; ++i) {
        BMFImage[i] = loadImageChecked(folder + names[i], PAGE_IMAGE_FLAGS);
        plat::setImageHandle(BMFImage[i], 0, 0);
    }
    // Decoding replaces the page list with four images per page, so it must come before the sizes
    // below are taken per image.
    if (Packed)
        DecodeChannels();
    ImageW.assign(BMFImage.size(), 1);
    ImageH.assign(BMFImage.size(), 1);
    for (size_t i = 0; i < BMFImage.size(); ++i) {
        ImageW[i] = Pow2Size(plat::imageWidth(BMFImage[i]));
        ImageH[i] = Pow2Size(plat::imageHeight(BMFImage[i]));
    }
    // All sets start out as the plain pages, so Image and ShadowImage have the same page numbering
    // from the beginning.
    Image = CustomImage = ShadowImage = BMFImage;
    EnableCustomTexture(0);
}

void TBMFont::DecodeChannels()
{
    // A page that is missing or cannot be locked leaves four empty slots, which keeps page * 4 + j
    // right for the pages after it.
    std::vector<plat::Image> decoded(BMFImage.size() * 4);
    for (size_t page = 0; page < BMFImage.size(); ++page) {
        const plat::Pixmap src = BMFImage[page] ? plat::lockImage(BMFImage[page]) : nullptr;
        if (!src)
            continue;
        for (int j = 0; j < 4; ++j) {
            // Channel j is the pixel's blue, green, red or alpha byte.
            plat::TPixmap out(src->width, src->height);
            for (int y = 0; y < src->height; ++y)
                for (int x = 0; x < src->width; ++x) {
                    // The chosen byte becomes the opacity of a white pixel, so the drawing colour
                    // can tint the glyph. For the pixel 0x80FF4020, j = 1 picks green, 0x40, and
                    // writes 0x40FFFFFF.
                    const uint32_t alpha = (src->read(x, y) >> (8 * j)) & 0xFF;
                    out.write(x, y, (alpha << 24) | 0xFFFFFF);
                }
            decoded[page * 4 + j] = pageFromPixmap(out);
        }
    }
    BMFImage = std::move(decoded);
    Pages *= 4;
}

void TBMFont::LoadCharacters(BMFReader& in)
{
    // Both layouts hold seven 16-bit metrics and two single bytes; the character ID takes 2 bytes
    // in version 2 and 4 in version 3. An incomplete record at the end is not counted.
    const int recordSize = BMFVersion == 2 ? 18 : 20;
    const int count = static_cast<int>(in.size / recordSize);
    ASCII.fill(0);
    IdStr.clear();
    Id.assign(count, 0);
    X.assign(count, 0);
    Y.assign(count, 0);
    Width.assign(count, 0);
    Height.assign(count, 0);
    XOffset.assign(count, 0);
    YOffset.assign(count, 0);
    XAdvance.assign(count, 0);
    Page.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        const int id = BMFVersion == 2 ? in.u16() : static_cast<int>(in.u32());
        Id[i] = id;
        if (id >= 0 && id < 256)
            ASCII[id] = i;
        // One character is added per record, whatever the ID, because a position in IdStr serves
        // as the glyph index.
        IdStr.push_back(static_cast<char16_t>(id & 0xFFFF));
        X[i] = static_cast<uint16_t>(in.u16());
        Y[i] = static_cast<uint16_t>(in.u16());
        Width[i] = static_cast<uint16_t>(in.u16());
        Height[i] = static_cast<uint16_t>(in.u16());
        // Offsets and advance are kept as raw 16-bit values; their sign is restored by SignedShort
        // where they are used.
        XOffset[i] = static_cast<uint16_t>(in.u16());
        YOffset[i] = static_cast<uint16_t>(in.u16());
        XAdvance[i] = static_cast<uint16_t>(in.u16());
        const int page = in.u8();
        const int channel = in.u8();
        Page[i] = static_cast<uint8_t>(page);
        if (Packed) {
            // The channel is a bit mask: 1, 2, 4 and 8 select decoded images 0 to 3, and any other
            // value selects 0. Page 1 with channel 4 becomes 4 * 1 + 2 = 6. The cap at 255 keeps
            // the number within a byte.
            const int j = channel == 2 ? 1 : channel == 4 ? 2 : channel == 8 ? 3 : 0;
            Page[i] = static_cast<uint8_t>(std::min(4 * page + j, 255));
        }
    }
    in.pos = in.size;
    Kerning = 0;
    // Each glyph gets two strings of equal length: the characters that may follow it and, at the
    // same positions, the kerning amounts. Both are emptied here, so kerning has to be loaded
    // after the characters.
    KerningChars.assign(count, String());
    KerningValue.assign(count, String());
}

int TBMFont::SignedShort(int v)
{
    // Reads the low 16 bits as a signed number: 65534 gives -2.
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

int TBMFont::SignedByte(int v)
{
    return static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF));
}

int TBMFont::FindChar(int code) const
{
    if (Id.empty())
        return -1;
    // IdStr holds only the low 16 bits of each ID, so the code is cut the same way. Codes up to
    // 255 come straight from the table; higher ones are searched for, with -1 when absent.
    code &= 0xFFFF;
    if (code <= 255)
        return ASCII[code];
    const size_t at = IdStr.find(static_cast<char16_t>(code));
    return at == String::npos ? -1 : static_cast<int>(at);
}

void TBMFont::LoadKerning(BMFReader& in)
{
    // A record is two character codes and a 16-bit amount; the codes take 2 bytes each in version
    // 2 and 4 in version 3.
    const int recordSize = BMFVersion == 2 ? 6 : 10;
    const int count = static_cast<int>(in.size / recordSize);
    for (int i = 0; i < count; ++i) {
        int first = 0;
        int second = 0;
        if (BMFVersion == 2) {
            first = in.u16();
            second = in.u16();
        } else {
            first = static_cast<int>(in.u32() & 0xFFFF);
            second = static_cast<int>(in.u32() & 0xFFFF);
        }
        const int amount = in.u16();
        const size_t g = IdStr.find(static_cast<char16_t>(first));
        // A pair whose first character has no glyph is dropped; with no characters loaded that is
        // the case for all pairs.
        if (g == String::npos || g >= KerningChars.size())
            continue;
        KerningChars[g].push_back(static_cast<char16_t>(second));
        // Only the low byte is kept and kerningAmount reads it back as signed: 0xFFFE is stored as
        // 0xFE and gives -2. Amounts therefore range from -128 to 127.
        KerningValue[g].push_back(static_cast<char16_t>(amount & 0xFF));
        Kerning = 1;
    }
    in.pos = in.size;
}

void TBMFont::checkGlyphs(const String& path)
{
    // Marks the glyphs whose rectangle lies within an existing page. DrawText leaves the others
    // undrawn but still advances the pen, and ApplyTexture reads pixels of marked glyphs only. A
    // glyph at X 240 with width 16 just fits a page 256 wide.
    glyphDrawable_.assign(Id.size(), 0);
    int outside = 0;
    for (size_t i = 0; i < Id.size(); ++i) {
        const size_t page = Page[i];
        if (page < BMFImage.size() && !BMFImage[page])
            continue; // the missing page was reported when it was loaded
        const bool inside = page < BMFImage.size() && X[i] + Width[i] <= plat::imageWidth(BMFImage[page]) &&
                            Y[i] + Height[i] <= plat::imageHeight(BMFImage[page]);
        if (inside)
            glyphDrawable_[i] = 1;
        else
            ++outside;
    }
    if (outside > 0)
        showError(u"Bitmap font has " + toStr(outside) + u" glyphs outside its page images: " + path);
}

int TBMFont::kerningAmount(int prev, int code) const
{
    // prev is a glyph index, while code is a character. A prev of -1, as at the start of a line,
    // gives no kerning.
    if (!Kerning || prev < 0 || prev >= static_cast<int>(KerningChars.size()))
        return 0;
    const size_t k = KerningChars[prev].find(static_cast<char16_t>(code));
    if (k == String::npos || k >= KerningValue[prev].size())
        return 0;
    return SignedByte(KerningValue[prev][k]);
}

float TBMFont::TextHeight(const String& text)
{
    plat::getScale(XScale, YScale);
    // Empty text counts as one line and a trailing line break adds another. Two lines at size 20
    // with a spacing of 1 and scale 1 are 42 high.
    const auto lines = std::count(text.begin(), text.end(), u'\n') + 1;
    return static_cast<float>(lines) * YScale * (FontSize + SpacingVert + VSpacing);
}

float TBMFont::TextWidth(const String& text, int line)
{
    // The scale is read before the cached width can be returned, because DrawText uses XScale and
    // YScale after calling this. The result is in scaled pixels: line -1 gives the widest line,
    // another number that line alone, and a line that does not exist gives 0.
    plat::getScale(XScale, YScale);
    if (XScale == 0 || YScale == 0)
        return 0;
    // The spacing is part of the key, or changing it would return a stale width.
    if (text == LastText && XScale == LastXScale && YScale == LastYScale && static_cast<float>(line) == LastLine &&
        HSpacing == LastHSpacing_)
        return LastWidth;
    LastText = text;
    LastXScale = XScale;
    LastYScale = YScale;
    LastLine = static_cast<float>(line);
    LastHSpacing_ = HSpacing;

    float widest = 0;
    float width = 0;
    float selected = 0;
    int lineNo = 0;
    int prev = -1;
    for (size_t j = 0; j < text.size(); ++j) {
        const char16_t c = text[j];
        if (c == u'\n') {
            widest = std::max(widest, width);
            if (lineNo == line)
                selected = width;
            ++lineNo;
            prev = -1;
            width = 0;
            continue;
        }
        if (line != -1 && line != lineNo)
            continue;
        const int g = FindChar(c);
        if (g < 0 || contains(SkipChars, c))
            continue;
        width += static_cast<float>(kerningAmount(prev, c));
        width += static_cast<float>(SignedShort(XAdvance[g]));
        prev = g;
        // The last character of the whole text adds no spacing after it.
        if (j + 1 != text.size())
            width += SpacingHoriz + HSpacing;
    }
    widest = std::max(widest, width);
    // The last line has no line break to close it, so it is picked up here.
    if (lineNo == line)
        selected = width;
    LastWidth = XScale * (line == -1 ? widest : selected);
    return LastWidth;
}

void TBMFont::DrawText(const String& text, float x, float y)
{
    // The shadow is drawn first by a nested call that finds DrawingShadow set and so does not
    // start another. Swapping the sets lets the same glyph loop draw the shadow pages. That pass
    // sets the colour to white for each glyph, which is why the colour is restored before the text
    // itself is drawn.
    if (Shadow && !DrawingShadow) {
        DrawingShadow = 1;
        std::swap(Image, ShadowImage);
        const int blend = plat::getBlend();
        const float alpha = plat::getAlpha();
        int r = 0, g = 0, b = 0;
        plat::getColor(r, g, b);
        plat::setBlend(plat::SHADEBLEND);
        DrawText(text, x + ShadowX, y + ShadowY);
        plat::setColor(r, g, b);
        plat::setBlend(blend);
        plat::setAlpha(alpha);
        std::swap(Image, ShadowImage);
        DrawingShadow = 0;
    }

    // The width is asked for even when the text starts at x, since this call refreshes the scale;
    // a zero scale must stop here, before the divisions below.
    float w = TextWidth(text, 0);
    if (XScale == 0 || YScale == 0 || Id.empty())
        return;
    // An odd width is made even so that half of it is a whole number: 101 becomes 102, and the
    // text starts 51 to the left.
    if (Align == 0 && std::fmod(w, 2.0f) == 1.0f)
        w += 1;
    // The pen counts in unscaled units, hence the division of the scaled width. A width of 100 at
    // scale 2, centred, starts the pen at -25, which is drawn 50 pixels left of x.
    float penX = 0;
    float penY = 0;
    if (Align == 1)
        penX = -w / XScale;
    else if (Align == 0)
        penX = -w / XScale / 2;
    int prev = -1;
    int line = 0;
    dx = dy = 0;

    for (const char16_t c : text) {
        // Tested before SkipChars, so a character can trigger the call without being drawn.
        if (contains(CallBackChars, c))
            OnCallBack(c, x + XScale * penX, y + YScale * penY);
        if (contains(SkipChars, c))
            continue;
        if (c == u'\n') {
            penY += FontSize + SpacingVert + VSpacing;
            ++line;
            prev = -1;
            // Each line is aligned by its own width.
            const float lw = TextWidth(text, line);
            penX = 0;
            if (Align == 1)
                penX = -lw / XScale;
            else if (Align == 0)
                penX = -lw / XScale / 2;
            continue;
        }
        const int g = FindChar(c);
        if (g < 0)
            continue;
        penX += static_cast<float>(kerningAmount(prev, c));
        const size_t page = Page[g];
        if (static_cast<size_t>(g) < glyphDrawable_.size() && glyphDrawable_[g] && page < Image.size()) {
            float sx = X[g], sy = Y[g], sw = Width[g], sh = Height[g];
            // The shadow takes a larger piece of the page, reaching into the spacing and padding
            // round the glyph where the blur spreads. White leaves the shades stored in the shadow
            // page as they are.
            if (DrawingShadow) {
                sx -= SpacingHoriz / 2;
                sy -= PaddingUp / 2;
                sw += (SpacingHoriz + PaddingRight) / 2;
                sh += (PaddingUp + SpacingVert) / 2;
                plat::setColor(255, 255, 255);
            }
            plat::drawSubImageRect(Image[page], x + XScale * (penX + SignedShort(XOffset[g]) + dx),
                                   y + YScale * (penY + SignedShort(YOffset[g]) + dy), sw, sh, sx, sy, sw, sh, 0);
        }
        penX += SpacingHoriz + SignedShort(XAdvance[g]) + HSpacing;
        prev = g;
    }
}

int TBMFont::ClipByte(int v)
{
    return std::clamp(v, 0, 255);
}

void TBMFont::ApplyTexture(const plat::Image& texture)
{
    const plat::Pixmap tex = texture ? plat::lockImage(texture) : nullptr;
    // An unusable texture puts the plain pages back, so passing null removes an earlier texture.
    if (!tex || tex->width <= 0 || tex->height <= 0) {
        Image = CustomImage = BMFImage;
        EnableCustomTexture(0);
        return;
    }
    const int tw = tex->width;
    const int th = tex->height;
    CustomImage.assign(BMFImage.size(), nullptr);
    for (size_t i = 0; i < BMFImage.size(); ++i) {
        if (!BMFImage[i])
            continue;
        const plat::Pixmap page = plat::lockImage(BMFImage[i]);
        if (!page)
            continue;
        plat::TPixmap out(page->width, page->height, 0);
        for (size_t g = 0; g < Id.size(); ++g) {
            // Skipping unmarked glyphs keeps the reads below within the page. Pixels outside the
            // glyph rectangles stay transparent.
            if (Page[g] != i || !glyphDrawable_[g])
                continue;
            for (int k = 0; k < Height[g]; ++k)
                for (int l = 0; l < Width[g]; ++l) {
                    // The texture's centre is laid on the middle of each glyph's advance and font
                    // size, and its border pixels repeat beyond its edges. With a texture 64 wide,
                    // an offset of 2 and an advance of 20, column 8 reads 32 + 2 + 8 - 10 = 32.
                    const int tx = std::clamp(tw / 2 + SignedShort(XOffset[g]) + l - XAdvance[g] / 2, 0, tw - 1);
                    const int ty = std::clamp(th / 2 + SignedShort(YOffset[g]) + k - FontSize / 2, 0, th - 1);
                    const uint32_t gp = page->read(X[g] + l, Y[g] + k);
                    const uint32_t tp = tex->read(tx, ty);
                    uint32_t pixel = gp & 0xFF000000u;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int gc = static_cast<int>((gp >> shift) & 0xFF);
                        const int tc = static_cast<int>((tp >> shift) & 0xFF);
                        // A texture value of 192 leaves the glyph's colour unchanged, lower ones
                        // darken it and higher ones brighten it: 200 * 255 / 192 is 265, clipped
                        // to 255. The glyph's own alpha is kept.
                        pixel |= static_cast<uint32_t>(ClipByte(gc * tc / 192)) << shift;
                    }
                    out.write(X[g] + l, Y[g] + k, pixel);
                }
        }
        CustomImage[i] = pageFromPixmap(out);
    }
    EnableCustomTexture(1);
}

void TBMFont::EnableCustomTexture(int on)
{
    // Only the selection changes; both sets stay in memory, so the texture can be switched without
    // being computed again.
    Image = on ? CustomImage : BMFImage;
}

// Blurs the current pages into shadow pages by drawing each one n * n times, slightly shifted,
// into the back buffer and grabbing the result. It overwrites what is drawn there, so it must not
// run in the middle of a frame. The pages come from Image, so a texture in use goes into the
// shadow too.
void TBMFont::CreateShadow(float blur, int shade)
{
    if (shade == 0) {
        ShadowImage = Image;
        return;
    }
    const int n = std::max(1, static_cast<int>(blur));
    float sx = 1, sy = 1;
    plat::getScale(sx, sy);
    const float alpha = plat::getAlpha();
    const int blend = plat::getBlend();
    const float rotation = plat::getRotation();
    int r = 0, g = 0, b = 0;
    plat::getColor(r, g, b);

    plat::setScale(1, 1);
    plat::setRotation(0);
    plat::setColor(shade, shade, shade);
    plat::setBlend(plat::ALPHABLEND);
    plat::setClsColor(0, 0, 0);
    // Weights copies near the middle of the shift range most: for n = 4, step 0 gives 0.71, step 2
    // gives 1 and step 3 gives 0.92.
    auto weight = [n](int t) {
        const double v = std::sin((45.0 + 90.0 * t / n) * std::numbers::pi / 180.0);
        return v < 0 ? 0.0 : v;
    };

    std::vector<plat::Image> shadows(Image.size());
    for (size_t p = 0; p < Image.size(); ++p) {
        const plat::Image& page = Image[p];
        if (!page)
            continue;
        const int pw = plat::imageWidth(page);
        const int ph = plat::imageHeight(page);
        plat::TPixmap out(pw, ph, 0);
        for (int ty = 0; ty < ph; ty += SHADOW_TILE)
            for (int tx = 0; tx < pw; tx += SHADOW_TILE) {
                plat::cls();
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        plat::setAlpha(static_cast<float>((weight(j) + weight(i)) / (n * n)));
                        // The shifts are centred on the page, -2 to 1 for n = 4; subtracting tx
                        // and ty brings the wanted part of a large page into the corner that is
                        // grabbed.
                        plat::drawImage(page, static_cast<float>(j - n / 2 - tx), static_cast<float>(i - n / 2 - ty));
                    }
                const plat::Pixmap tile = plat::grabPixmap(0, 0, SHADOW_TILE, SHADOW_TILE);
                if (!tile)
                    continue;
                // The copies are light on black, so the colours are inverted: untouched background
                // turns white, which SHADEBLEND leaves invisible, and covered pixels turn dark.
                // The pages are opaque because the shade carries the shape.
                for (int y = 0; y < tile->height; ++y)
                    for (int x = 0; x < tile->width; ++x)
                        out.write(tx + x, ty + y, (~tile->read(x, y) & 0xFFFFFFu) | 0xFF000000u);
            }
        shadows[p] = pageFromPixmap(out);
    }
    ShadowImage = std::move(shadows);
    Shadow = 1;

    // The drawing state saved at the top is put back, so the caller's scale, alpha, blend,
    // rotation and colour survive.
    plat::setScale(sx, sy);
    plat::setAlpha(alpha);
    plat::setBlend(blend);
    plat::setRotation(rotation);
    plat::setColor(r, g, b);
}

// There is nothing to set up; programMain calls it ahead of createGlobals.
void initBmFontModule() {}
