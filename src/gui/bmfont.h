// Bitmap fonts in the block-structured binary descriptor format (versions 2
// and 3) with their page images. Text is measured and drawn at the current 2D
// scale. A font whose file is missing or unreadable still exists: it draws
// nothing and measures 0; a damaged file loads as far as it is valid.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBMFont;
struct BMFReader;

class TBMFont {
public:
    std::vector<plat::Image> BMFImage;    // pages as loaded (4 per page after channel decoding)
    std::vector<plat::Image> CustomImage; // pages with the fill texture applied
    std::vector<plat::Image> ShadowImage;
    int DrawingShadow = 0;
    std::vector<plat::Image> Image; // pages used for drawing
    std::vector<int> ImageW, ImageH; // page sizes rounded up to powers of two
    int BMFVersion = 0;
    int Shadow = 0;
    int ShadowX = 0, ShadowY = 0;
    float HSpacing = 0; // extra pixels between letters
    float VSpacing = 0; // extra pixels between lines
    int Kerning = 0;
    int Align = 0; // -1 left, 0 centre, 1 right
    float Slant = 0;
    uint16_t FontSize = 0;
    uint8_t Bold = 0, Italic = 0, Unicode = 0, Smooth = 0;
    uint8_t CharSet = 0;
    uint16_t StretchH = 0;
    uint8_t AA = 0, PaddingUp = 0, PaddingRight = 0, SpacingHoriz = 0, SpacingVert = 0, Outline = 0;
    int LineHeight = 0, Base = 0, ScaleW = 0, ScaleH = 0, Pages = 0;
    uint8_t Packed = 0;
    uint8_t Encoded = 0;
    uint8_t AlphaChannel = 0, RedChannel = 0, GreenChannel = 0, BlueChannel = 0;
    String IdStr; // every glyph's code as one character, in glyph order
    std::vector<int> Id;
    std::vector<uint16_t> X, Y, Width, Height;
    std::vector<uint16_t> XOffset, YOffset, XAdvance; // used as signed 16-bit values
    std::vector<uint8_t> Page;
    std::array<int, 256> ASCII{};
    std::vector<String> KerningChars; // per first glyph: the second letters of its pairs
    std::vector<String> KerningValue; // per first glyph: the amounts, low byte, one character each
    float XScale = 1, YScale = 1;
    String LastText;
    float LastWidth = 0, LastXScale = 1, LastYScale = 1, LastLine = -1;
    float dx = 0, dy = 0;
    String CallBackChars; // characters that call OnCallBack when drawn
    String SkipChars;     // characters neither drawn nor measured

    virtual ~TBMFont() = default;

    virtual void OnCallBack(int code, float x, float y);
    // Never null; folder ends with "/".
    static std::shared_ptr<TBMFont> Create(const String& folder, const String& file);
    virtual void Init(const String& folder, const String& file);
    virtual void LoadInfo(BMFReader& in);
    static int Pow2Size(int n);
    virtual void LoadPages(const String& folder, const std::vector<String>& names);
    virtual void LoadCharacters(BMFReader& in);
    static int SignedShort(int v);
    static int SignedByte(int v);
    // Glyph index of a character code, -1 when the font has none for it.
    virtual int FindChar(int code) const;
    virtual void LoadKerning(BMFReader& in);
    virtual float TextHeight(const String& text);
    // Widest line (line -1) or line `line` from 0, in screen pixels; 0 at scale 0.
    virtual float TextWidth(const String& text, int line = -1);
    // Draws nothing at scale 0.
    virtual void DrawText(const String& text, float x, float y);
    static int ClipByte(int v);
    // Null goes back to the plain pages.
    virtual void ApplyTexture(const plat::Image& texture);
    virtual void EnableCustomTexture(int on);
    virtual void DecodeChannels();
    virtual void CreateShadow(float blur, int shade);

    // True when the file gave a glyph table.
    bool isLoaded() const { return !Id.empty(); }
    int glyphCount() const { return static_cast<int>(Id.size()); }

private:
    int kerningAmount(int prev, int code) const;
    void checkGlyphs(const String& file);
    void loadCommon(BMFReader& in);
    std::vector<uint8_t> glyphDrawable_; // 0: the glyph lies outside its page image
    float LastHSpacing_ = 0;
};

// Kept for the start-up sequence; the class needs no registration.
void initBmFontModule();
