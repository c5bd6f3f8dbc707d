#include "gui/bmfont.h"

struct BMFReader {};

void TBMFont::OnCallBack(int, float, float) {}
std::shared_ptr<TBMFont> TBMFont::Create(const String& folder, const String& file)
{
    auto f = std::make_shared<TBMFont>();
    f->Init(folder, file);
    return f;
}
void TBMFont::Init(const String&, const String&) { Align = -1; }
void TBMFont::LoadInfo(BMFReader&) {}
int TBMFont::Pow2Size(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}
void TBMFont::LoadPages(const String&, const std::vector<String>&) {}
void TBMFont::LoadCharacters(BMFReader&) {}
int TBMFont::SignedShort(int v) { return static_cast<int16_t>(v & 0xFFFF); }
int TBMFont::SignedByte(int v) { return static_cast<int8_t>(v & 0xFF); }
int TBMFont::FindChar(int) const { return -1; }
void TBMFont::LoadKerning(BMFReader&) {}
float TBMFont::TextHeight(const String&) { return 0; }
float TBMFont::TextWidth(const String&, int) { return 0; }
void TBMFont::DrawText(const String&, float, float) {}
int TBMFont::ClipByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
void TBMFont::ApplyTexture(const plat::Image&) {}
void TBMFont::EnableCustomTexture(int) {}
void TBMFont::DecodeChannels() {}
void TBMFont::CreateShadow(float, int) {}
int TBMFont::kerningAmount(int, int) const { return 0; }
void TBMFont::checkGlyphs(const String&) {}
void TBMFont::loadCommon(BMFReader&) {}
void initBmFontModule() {}
