// Image file decoders (PNG and JPEG through their libraries, BMP and TGA of
// our own) and the PNG writer. Every reader checks sizes against the bytes
// it has, so truncated or malformed files fail cleanly.
#include "platform/gfx_local.h"
#include "platform/preload_local.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace plat {

// Negative sizes become 0, so the buffer is empty instead of the casts wrapping to huge counts.
// The pixel count uses the clamped members, which must therefore be declared before pixels.
TPixmap::TPixmap(int w, int h, uint32_t fill)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
{
}

// Returns 0, transparent black, outside the picture, which a caller cannot tell from a stored
// pixel of that value. Rows lie top to bottom without padding, so in a picture 10 wide (3, 2) is
// element 23.
uint32_t TPixmap::read(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[static_cast<size_t>(y) * width + x];
}

// Writes outside the picture are dropped, so callers may draw across an edge without clipping
// first.
void TPixmap::write(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<size_t>(y) * width + x] = argb;
}

namespace detail {

namespace {

// Larger pictures are refused rather than risking a huge allocation from a
// corrupt header: a long strip may be wide, but no picture holds more than
// 4096 x 4096 pixels.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 4096LL * 4096;

// The side limits are tested before the product, so w * h stays small and cannot overflow. 16384 x
// 1024 is exactly the pixel limit and passes; 16384 x 1025 does not. Passing sizes also fit an
// int, which the callers' casts rely on.
bool sizeOk(long long w, long long h)
{
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// Each channel must already be within 0..255; a larger value would spill into the channel above
// it.
uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

unsigned u16le(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

uint32_t u32le(const uint8_t* p)
{
    // The top byte is widened first: shifted as a plain int, a value of 128 or more would run into
    // the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// ---------------------------------------------------------------- BMP

// Scales a bit field of a pixel to 0..255.
unsigned fieldValue(uint32_t pixel, uint32_t mask)
{
    // A zero mask has no lowest set bit, so the shift search below would never end on it.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const uint32_t m = mask >> shift;
    const uint32_t v = (pixel & mask) >> shift;
    // Adding half of m rounds to nearest. With mask 0x7C00 and pixel 0x4000, shift is 10, m is 31
    // and v is 16, giving (4080 + 15) / 31 = 132; a full field of 31 gives 255.
    return static_cast<unsigned>((v * 255u + m / 2) / m);
}

} // namespace

// Reads the headers, then any masks and palette, then the rows, checking each block against n
// before touching it. out is assigned only on success. Alpha is not reported here; decodeImageNow
// scans the finished pixels for it.
bool decodeBmp(const std::vector<uint8_t>& bytes, TPixmap& out)
{
    const size_t n = bytes.size();
    const uint8_t* d = bytes.data();
    // 26 bytes cover the file header and the smallest info header, so the 12-byte branch below can
    // read without further checks.
    if (n < 26 || d[0] != 'B' || d[1] != 'M')
        return false;
    const uint32_t dataOffset = u32le(d + 10);
    const uint32_t headerSize = u32le(d + 14);
    if (headerSize < 12 || 14ull + headerSize > n)
        return false;
    long long w = 0, h = 0;
    unsigned bpp = 0;
    uint32_t compression = 0, colours = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    size_t paletteEntry = 4;
    if (headerSize == 12) {
        w = u16le(d + 18);
        // The height is read as signed here too, so a negative one means top-down rows just as
        // with the larger headers.
        h = static_cast<int16_t>(u16le(d + 20));
        bpp = u16le(d + 24);
        paletteEntry = 3;
    } else {
        // With at least 40 header bytes, the earlier length check guarantees 54 bytes in the file,
        // enough for every fixed field up to offset 49.
        if (headerSize < 40)
            return false;
        w = static_cast<int32_t>(u32le(d + 18));
        h = static_cast<int32_t>(u32le(d + 22));
        bpp = u16le(d + 28);
        compression = u32le(d + 30);
        colours = u32le(d + 46);
        if (compression == 3 || compression == 6) {
            // Masks follow a 40-byte header, or sit inside a larger one.
            if (14ull + 40 + 12 > n)
                return false;
            rMask = u32le(d + 54);
            gMask = u32le(d + 58);
            bMask = u32le(d + 62);
            if (headerSize >= 56 || compression == 6) {
                if (14ull + 40 + 16 > n)
                    return false;
                aMask = u32le(d + 66);
            }
        }
    }
    const bool topDown = h < 0;
    // h is a long long, so even the lowest 32-bit height can be negated without overflow.
    if (topDown)
        h = -h;
    if (!sizeOk(w, h))
        return false;
    if (compression != 0 && compression != 3 && compression != 6)
        return false; // run-length compressed files are not supported
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    // Uncompressed files carry no masks: 16-bit pixels are five bits per channel and 32-bit ones a
    // byte each. aMask stays 0, so the spare bits are ignored and the pixels come out opaque.
    if (compression == 0) {
        if (bpp == 16) {
            rMask = 0x7C00;
            gMask = 0x03E0;
            bMask = 0x001F;
        } else if (bpp == 32) {
            rMask = 0x00FF0000;
            gMask = 0x0000FF00;
            bMask = 0x000000FF;
        }
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A colour count of 0 means the full range for the depth, 16 entries at 4 bits. Larger
        // counts are capped at 256, the most an 8-bit index can reach.
        const size_t count = colours ? std::min<uint32_t>(colours, 256) : (1u << bpp);
        const size_t at = 14 + headerSize;
        if (at + count * paletteEntry > n)
            return false;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = d + at + i * paletteEntry;
            palette.push_back(argb(255, p[2], p[1], p[0]));
        }
    }
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 of data.
    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    // The offset is tested first so that n - dataOffset cannot wrap below zero.
    if (dataOffset > n || stride * static_cast<size_t>(h) > n - dataOffset)
        return false;
    TPixmap pm(static_cast<int>(w), static_cast<int>(h));
    bool anyAlpha = false;
    for (long long row = 0; row < h; ++row) {
        const uint8_t* src = d + dataOffset + stride * static_cast<size_t>(row);
        // Rows are stored bottom first unless the height was negative: with h = 3, stored row 0
        // lands on y = 2.
        const int y = static_cast<int>(topDown ? row : h - 1 - row);
        for (long long x = 0; x < w; ++x) {
            uint32_t c = 0;
            if (bpp <= 8) {
                const size_t bit = static_cast<size_t>(x) * bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 for
                // the high half of the byte and x = 1 shifts by 0 for the low half.
                const unsigned idx = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // The palette may be shorter than the index range, so an index past its end
                // becomes opaque black.
                c = idx < palette.size() ? palette[idx] : argb(255, 0, 0, 0);
            } else if (bpp == 24) {
                const uint8_t* p = src + x * 3;
                c = argb(255, p[2], p[1], p[0]);
            } else {
                const uint32_t v = bpp == 16 ? u16le(src + x * 2) : u32le(src + x * 4);
                const unsigned a = aMask ? fieldValue(v, aMask) : 255;
                if (aMask && a != 0)
                    anyAlpha = true;
                c = argb(a, fieldValue(v, rMask), fieldValue(v, gMask), fieldValue(v, bMask));
            }
            pm.write(static_cast<int>(x), y, c);
        }
    }
    // An alpha field that is zero everywhere was never meant as transparency.
    if (aMask && !anyAlpha)
        for (auto& p : pm.pixels)
            p |= 0xFF000000u;
    out = std::move(pm);
    return true;
}

// ---------------------------------------------------------------- TGA

namespace {

// Serves both palette entries and direct pixels. Bytes are stored blue first; a 16-bit value holds
// five bits per colour, with its top bit as on-or-off alpha. Without useAlpha the result is opaque
// whatever the file stores there.
uint32_t tgaPixel(const uint8_t* p, unsigned bytesPerPixel, bool useAlpha)
{
    switch (bytesPerPixel) {
    case 1:
        return argb(255, p[0], p[0], p[0]);
    case 2: {
        const unsigned v = u16le(p);
        const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        const unsigned a = useAlpha ? ((v & 0x8000) ? 255 : 0) : 255;
        return argb(a, (r * 255 + 15) / 31, (g * 255 + 15) / 31, (b * 255 + 15) / 31);
    }
    case 3:
        return argb(255, p[2], p[1], p[0]);
    default:
        return argb(useAlpha ? p[3] : 255, p[2], p[1], p[0]);
    }
}

} // namespace

// Unpacks all pixels in file order first, then copies them into place by the origin bits, so runs
// may cross row ends. out changes only on success, but hadAlpha may already be set when the data
// later proves too short.
bool decodeTga(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha)
{
    const size_t n = bytes.size();
    const uint8_t* d = bytes.data();
    if (n < 18)
        return false;
    const unsigned idLength = d[0];
    const unsigned mapType = d[1];
    const unsigned type = d[2];
    const unsigned mapFirst = u16le(d + 3);
    const unsigned mapLength = u16le(d + 5);
    const unsigned mapBits = d[7];
    const int w = static_cast<int>(u16le(d + 12));
    const int h = static_cast<int>(u16le(d + 14));
    const unsigned bits = d[16];
    const unsigned descriptor = d[17];
    const bool rle = type >= 9 && type <= 11;
    const unsigned base = rle ? type - 8 : type;
    if (base < 1 || base > 3 || !sizeOk(w, h) || mapType > 1)
        return false;
    size_t at = 18 + idLength;
    std::vector<uint32_t> palette;
    const unsigned alphaBits = descriptor & 15;
    // A colour map can accompany a true-colour picture too; it is still read here so that at moves
    // past it to the pixel data.
    if (mapType == 1) {
        const unsigned entryBytes = (mapBits + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4 || at + static_cast<size_t>(mapLength) * entryBytes > n)
            return false;
        for (unsigned i = 0; i < mapLength; ++i)
            palette.push_back(tgaPixel(d + at + i * entryBytes, entryBytes, entryBytes == 4 && alphaBits > 0));
        at += static_cast<size_t>(mapLength) * entryBytes;
    }
    // Rounding up to whole bytes makes 15-bit pixels two bytes. The checks that follow rule out 0,
    // so the later division by bpp is sound.
    const unsigned bpp = (bits + 7) / 8;
    if (base == 1 && (mapType != 1 || (bpp != 1 && bpp != 2)))
        return false;
    if (base == 2 && (bpp < 2 || bpp > 4))
        return false;
    if (base == 3 && bpp != 1)
        return false;
    // Two-byte indexes into a palette are not colours, so they carry no alpha of their own; a
    // palette's alpha is applied when its entries are read.
    const bool useAlpha = (bpp == 4 || (bpp == 2 && base == 2)) && alphaBits > 0;
    hadAlpha = useAlpha || (base == 1 && !palette.empty() && alphaBits > 0);

    const size_t total = static_cast<size_t>(w) * h;
    // Every pixel takes bpp bytes, or a run of up to 128 takes 1 + bpp: a
    // header that claims more pixels than the data can hold is refused first.
    const size_t left = n > at ? n - at : 0;
    // The extra 128 covers what the division rounds away. With bpp 3 and 40 bytes left, 10 runs of
    // 4 bytes give at most 1280 pixels, and anything above 1408 is refused before memory is
    // reserved.
    if (rle ? total > left / (1 + bpp) * 128 + 128 : total > left / bpp)
        return false;
    std::vector<uint32_t> pixels;
    pixels.reserve(total);
    auto readPixel = [&](const uint8_t* p) -> uint32_t {
        if (base == 1) {
            // The subtraction is unsigned, so an index below mapFirst wraps to a huge number and
            // falls to the opaque black of the next line.
            const unsigned idx = (bpp == 1 ? p[0] : u16le(p)) - mapFirst;
            return idx < palette.size() ? palette[idx] : argb(255, 0, 0, 0);
        }
        return tgaPixel(p, bpp, useAlpha);
    };
    while (pixels.size() < total) {
        if (!rle) {
            if (at + bpp > n)
                return false;
            pixels.push_back(readPixel(d + at));
            at += bpp;
            continue;
        }
        if (at >= n)
            return false;
        const unsigned header = d[at++];
        // The low seven bits hold the count less one. It is cut to the pixels still missing, so a
        // packet running past the end of the picture cannot overfill it; at least one pixel is
        // added per packet, so the loop ends.
        const size_t count = std::min<size_t>((header & 127) + 1, total - pixels.size());
        if (header & 128) {
            if (at + bpp > n)
                return false;
            const uint32_t c = readPixel(d + at);
            at += bpp;
            pixels.insert(pixels.end(), count, c);
        } else {
            if (at + count * bpp > n)
                return false;
            for (size_t i = 0; i < count; ++i, at += bpp)
                pixels.push_back(readPixel(d + at));
        }
    }
    const bool topOrigin = descriptor & 0x20;
    const bool rightOrigin = descriptor & 0x10;
    TPixmap pm(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Mirrors columns when the file starts at the right: in a picture 4 wide, x = 0 takes
            // stored column 3.
            const int sx = rightOrigin ? w - 1 - x : x;
            const int sy = topOrigin ? y : h - 1 - y;
            pm.pixels[static_cast<size_t>(y) * w + x] = pixels[static_cast<size_t>(sy) * w + sx];
        }
    out = std::move(pm);
    return true;
}

// For callers that do not need to know whether the file carried alpha.
bool decodeTga(const std::vector<uint8_t>& bytes, TPixmap& out)
{
    bool hadAlpha = false;
    return decodeTga(bytes, out, hadAlpha);
}

// ---------------------------------------------------------------- PNG

namespace {

bool decodePngImpl(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // Must be read before format is overwritten below: until then it describes the file,
    // afterwards the requested output.
    hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeOk(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes read as little-endian 32-bit words are 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    TPixmap pm(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, matching TPixmap's layout. On success libpng
    // releases its own state, so that path needs no png_image_free.
    if (!png_image_finish_read(&image, nullptr, pm.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out = std::move(pm);
    return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
    // Must stay the first member: jpegFail casts the pointer to mgr back to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. The library expects this function
// not to return, hence the jump back into decodeJpegInto.
void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Drops the warnings and trace messages that libjpeg would otherwise print to stderr.
void jpegQuiet(j_common_ptr, int) {}

// Plain C data only between setjmp and the longjmp that may come back to it.
bool decodeJpegInto(const uint8_t* data, size_t size, std::vector<uint8_t>& rgb, int& w, int& h)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    // setjmp returns 0 when first called and 1 when jpegFail jumps back, so this block is the
    // shared exit for errors raised by the library calls below.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is known only once decompression has started. Three components are required
    // because the buffer and row offsets below assume 3 bytes per pixel.
    if (!sizeOk(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    rgb.resize(static_cast<size_t>(w) * h * 3);
    while (info.output_scanline < info.output_height) {
        // Each call reads one row and moves output_scanline on, so the target is recomputed from
        // it every time.
        JSAMPROW row = rgb.data() + static_cast<size_t>(info.output_scanline) * w * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool decodePng(const std::vector<uint8_t>& bytes, TPixmap& out)
{
    bool hadAlpha = false;
    return decodePngImpl(bytes, out, hadAlpha);
}

bool decodeJpeg(const std::vector<uint8_t>& bytes, TPixmap& out)
{
    if (bytes.size() < 4)
        return false;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!decodeJpegInto(bytes.data(), bytes.size(), rgb, w, h))
        return false;
    TPixmap pm(w, h);
    for (size_t i = 0; i < pm.pixels.size(); ++i)
        pm.pixels[i] = argb(255, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    out = std::move(pm);
    return true;
}

// Asks for a preloaded result first and decodes on the spot only when there is none.
bool decodeImage(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha)
{
    return preloadedImage(bytes, out, hadAlpha) || decodeImageNow(bytes, out, hadAlpha);
}

// Picks the decoder by leading bytes, not by file name. A file whose signature matches but whose
// decoding fails is refused, not tried as another format.
bool decodeImageNow(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha)
{
    // decodeJpeg does not report alpha, so the flag has to start out false.
    hadAlpha = false;
    const size_t n = bytes.size();
    const uint8_t* d = bytes.data();
    if (n >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return decodePngImpl(bytes, out, hadAlpha);
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return decodeJpeg(bytes, out);
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') {
        if (!decodeBmp(bytes, out))
            return false;
        // One pixel that is not fully opaque is enough. Images loaded with masking rely on this
        // flag: without alpha, their pure black turns transparent.
        for (uint32_t p : out.pixels)
            if ((p >> 24) != 255) {
                hadAlpha = true;
                break;
            }
        return true;
    }
    // TGA has no signature: it is whatever is left.
    return decodeTga(bytes, out, hadAlpha);
}

} // namespace detail

// Returns null both when the file cannot be read and when it cannot be decoded. The alpha flag is
// dropped, so no black masking happens on this route.
Pixmap loadPixmap(const String& path)
{
    std::vector<uint8_t> bytes;
    if (!loadBytes(path, bytes))
        return nullptr;
    auto pm = std::make_shared<TPixmap>();
    bool hadAlpha = false;
    if (!detail::decodeImage(bytes, *pm, hadAlpha))
        return nullptr;
    return pm;
}

bool savePixmapPNG(const TPixmap& pixmap, const String& path)
{
    // The buffer must match the stated size, since libpng reads width * height pixels from it. An
    // image frame whose pixels were freed keeps its width and height and is refused here.
    if (pixmap.width <= 0 || pixmap.height <= 0 ||
        pixmap.pixels.size() != static_cast<size_t>(pixmap.width) * pixmap.height)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixmap.width);
    image.height = static_cast<png_uint_32>(pixmap.height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the bytes needed; the second call writes them and
    // updates size to the length used, to which the vector is then trimmed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixmap.pixels.data(), 0, nullptr))
        return false;
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixmap.pixels.data(), 0, nullptr))
        return false;
    bytes.resize(size);
    return saveBytes(bytes, path);
}

} // namespace plat
