// The image decoders (PNG, JPEG, BMP, TGA), picked by content as the game
// picks them, and the frames cut from what they decode.
#include "fuzz_support.h"
#include "platform/gfx_local.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    plat::TPixmap pixmap;
    bool hadAlpha = false;
    if (!plat::detail::decodeImage(bytes, pixmap, hadAlpha))
        return 0;
    if (pixmap.pixels.size() != static_cast<size_t>(pixmap.width) * static_cast<size_t>(pixmap.height))
        std::abort();
    const int cell = std::max(1, pixmap.width / 4);
    plat::loadAnimImageFromPixmap(pixmap, cell, pixmap.height, 0, 4, plat::DEFAULT_IMAGE_FLAGS);
    return 0;
}
