// The bitmap-font reader and text drawn with the font it builds. The game's
// page pictures are linked beside the input, so the pages a seed names load.
#include "fuzz_support.h"
#include "gui/bmfont.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    std::error_code ec;
    for (const auto& page : std::filesystem::directory_iterator("gfx/fonts", ec))
        if (page.path().extension() == ".png")
            std::filesystem::create_symlink(std::filesystem::absolute(page.path()),
                                            fuzz::workFolder() + "/" + page.path().filename().string(), ec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeInput(data, size, "input.fnt");
    const auto font = TBMFont::Create(fromUtf8(fuzz::workFolder() + "/"), u"input.fnt");
    font->DrawText(u"Velmora 0123 \u0105\u0142!", 10, 20);
    font->TextWidth(u"Velmora");
    return 0;
}
