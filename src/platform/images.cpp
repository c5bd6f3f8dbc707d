// Images: loading and cutting into frames, handles, and reading and writing
// a frame's pixels. Loading works before the window exists: the real backend
// uploads each picture when it is loaded, or when the window opens, so no
// frame of play stalls on a first draw; after the upload the texture alone
// holds the pixels.
#include "platform/gfx_local.h"
#include "platform/files_local.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace plat {

// How a hidden picture was loaded, to load it again the same way; while it is
// evicted, the file's bytes.
struct ImageSource {
    std::string path; // absolute: loaders change the working folder
    detail::ContentKey content;
    int cellW = 0, cellH = 0, first = 0, count = 0;
    bool whole = false;
    std::vector<uint8_t> bytes;
};

TImage::TImage() = default;

TImage::~TImage()
{
    if (texture != 0 && !twin)
        detail::gl::releaseImage(*this);
}

namespace detail {

namespace {

int effectiveFlags(int flags)
{
    return flags == DEFAULT_IMAGE_FLAGS ? (MASKEDIMAGE | FILTEREDIMAGE) : flags;
}

bool fullyOpaque(const TPixmap& pm)
{
    return std::all_of(pm.pixels.begin(), pm.pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
}

// Masking makes pure black transparent; it applies to pictures without alpha.
void applyMask(TPixmap& pm)
{
    for (auto& p : pm.pixels)
        if ((p & 0x00FFFFFFu) == 0)
            p = 0;
}

Image cutFrames(const TPixmap& source, int cellW, int cellH, int first, int count, int flags)
{
    if (cellW <= 0 || cellH <= 0 || first < 0 || source.width < cellW || source.height < cellH)
        return nullptr;
    const int cols = source.width / cellW;
    const int rows = source.height / cellH;
    const int total = cols * rows;
    if (first >= total)
        return nullptr;
    const int n = count <= 0 ? total - first : std::min(count, total - first);
    auto img = std::make_shared<TImage>();
    img->width = cellW;
    img->height = cellH;
    img->flags = flags;
    img->frames.reserve(static_cast<size_t>(n));
    for (int f = first; f < first + n; ++f) {
        const int ox = (f % cols) * cellW;
        const int oy = (f / cols) * cellH;
        TPixmap frame(cellW, cellH);
        for (int y = 0; y < cellH; ++y)
            std::copy_n(source.pixels.begin() + static_cast<ptrdiff_t>(oy + y) * source.width + ox, cellW,
                        frame.pixels.begin() + static_cast<ptrdiff_t>(y) * cellW);
        img->frames.push_back(std::move(frame));
    }
    return img;
}

// The frames of a picture, masked and cut as the flags say; not uploaded.
Image maskedFrames(TPixmap& pm, bool hadAlpha, int cellW, int cellH, int first, int count, int flags)
{
    flags = effectiveFlags(flags);
    if ((flags & MASKEDIMAGE) && !hadAlpha)
        applyMask(pm);
    return cutFrames(pm, cellW, cellH, first, count, flags);
}

// The frames a file's bytes give, as a load of them makes them.
Image framesOf(const std::vector<uint8_t>& bytes, int cellW, int cellH, int first, int count, int flags, bool whole)
{
    TPixmap pm;
    bool hadAlpha = false;
    if (!decodeImage(bytes, pm, hadAlpha))
        return nullptr;
    if (whole) {
        cellW = pm.width;
        cellH = pm.height;
    }
    return maskedFrames(pm, hadAlpha, cellW, cellH, first, count, flags);
}

Image fromPixmap(TPixmap pm, bool hadAlpha, int cellW, int cellH, int first, int count, int flags)
{
    Image img = maskedFrames(pm, hadAlpha, cellW, cellH, first, count, flags);
    if (img && !headlessBackend())
        gl::imageLoaded(img);
    return img;
}

// What a load from a file makes: the file's bytes and how they are cut.
struct LoadKey {
    ContentKey content;
    int cellW = 0, cellH = 0, first = 0, count = 0, flags = 0;
    bool whole = false;

    bool operator==(const LoadKey&) const = default;
};

struct LoadKeyHash {
    size_t operator()(const LoadKey& k) const { return k.content.hash() ^ static_cast<size_t>(k.cellW); }
};

LoadKey keyOf(const std::vector<uint8_t>& bytes, int cellW, int cellH, int first, int count, int flags, bool whole)
{
    LoadKey k;
    k.content = contentKey(bytes);
    k.cellW = whole ? 0 : cellW;
    k.cellH = whole ? 0 : cellH;
    k.first = first;
    k.count = count;
    k.flags = effectiveFlags(flags);
    k.whole = whole;
    return k;
}

// The hidden pictures of the loads made so far, while any load of them lives.
// Never destroyed: images held by globals die after it otherwise.
std::unordered_map<LoadKey, std::weak_ptr<TImage>, LoadKeyHash>& loaded()
{
    static auto& cache = *new std::unordered_map<LoadKey, std::weak_ptr<TImage>, LoadKeyHash>;
    return cache;
}

// A load's own image showing the hidden one's texture: its handle and any
// later writes are its own.
Image shownFrom(const Image& twin)
{
    auto img = std::make_shared<TImage>();
    img->width = twin->width;
    img->height = twin->height;
    img->flags = twin->flags;
    img->dirty = false;
    img->twin = twin;
    if (headlessBackend()) {
        img->frames = twin->frames; // nothing is uploaded, so no texture to share
    } else {
        img->frames.assign(twin->frames.size(), TPixmap());
        for (auto& f : img->frames) {
            f.width = twin->width;
            f.height = twin->height;
        }
        img->pixelsFreed = true;
    }
    return img;
}

Image loadFile(const String& path, int cellW, int cellH, int first, int count, int flags, bool whole)
{
    std::vector<uint8_t> bytes;
    if (!loadBytes(path, bytes))
        return nullptr;
    const LoadKey key = keyOf(bytes, cellW, cellH, first, count, flags, whole);
    auto& cache = loaded();
    if (const auto it = cache.find(key); it != cache.end()) {
        if (const Image twin = it->second.lock())
            return shownFrom(twin);
        cache.erase(it);
    }
    const Image twin = framesOf(bytes, cellW, cellH, first, count, flags, whole);
    if (!twin)
        return nullptr;
    std::error_code error;
    const std::filesystem::path where = std::filesystem::absolute(nativePath(path), error);
    if (!error)
        twin->source.reset(new ImageSource{where.string(), key.content, cellW, cellH, first, count, whole, {}});
    if (!headlessBackend())
        gl::imageLoaded(twin);
    if (cache.size() > 64 && cache.size() % 64 == 0)
        std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[key] = twin;
    return shownFrom(twin);
}

} // namespace

ContentKey contentKey(const std::vector<uint8_t>& bytes)
{
    ContentKey k;
    k.hashA = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    uint64_t fnv = 14695981039346656037ull;
    for (const uint8_t b : bytes)
        fnv = (fnv ^ b) * 1099511628211ull;
    k.hashB = static_cast<size_t>(fnv);
    k.length = bytes.size();
    return k;
}

// Frees pixels read back for a moment when the texture still holds them.
void freeAgain(TImage& img, bool wasFreed)
{
    if (!wasFreed || img.dirty)
        return;
    for (auto& f : img.frames)
        std::vector<uint32_t>().swap(f.pixels);
    img.pixelsFreed = true;
}

void forEachLoadedPicture(const std::function<void(TImage&)>& fn)
{
    for (const auto& entry : loaded())
        if (const Image img = entry.second.lock())
            fn(*img);
}

bool keepSourceBytes(TImage& img)
{
    if (!img.source)
        return false;
    ImageSource& src = *img.source;
    std::vector<uint8_t> bytes;
    if (!readNativeFile(src.path, bytes) || !(contentKey(bytes) == src.content))
        return false;
    src.bytes = std::move(bytes);
    return true;
}

std::function<std::vector<TPixmap>()> remakeJob(TImage& img)
{
    if (!img.source || !img.evicted || img.source->bytes.empty())
        return {};
    const ImageSource& src = *img.source;
    std::vector<uint8_t> bytes;
    bytes.swap(img.source->bytes);
    return [bytes = std::move(bytes), cellW = src.cellW, cellH = src.cellH, first = src.first, count = src.count,
            whole = src.whole, flags = img.flags, width = img.width, height = img.height,
            frames = img.frames.size()]() -> std::vector<TPixmap> {
        const Image again = framesOf(bytes, cellW, cellH, first, count, flags, whole);
        if (again && again->frames.size() == frames && again->width == width && again->height == height)
            return std::move(again->frames);
        return {}; // cannot happen with the bytes checked; a blank picture rather than none
    };
}

bool remakeFrames(TImage& img)
{
    if (!img.source || !img.evicted)
        return false;
    const auto job = remakeJob(img);
    std::vector<TPixmap> again = job ? job() : std::vector<TPixmap>{};
    const bool same = !again.empty();
    if (same)
        img.frames = std::move(again);
    else // cannot happen with the bytes checked; a blank picture rather than none
        for (auto& f : img.frames)
            f.pixels.assign(static_cast<size_t>(img.width) * img.height, 0u);
    img.evicted = false;
    img.pixelsFreed = false;
    img.dirty = true;
    return same;
}

void needPixels(TImage& img)
{
    if (!img.pixelsFreed)
        return;
    if (img.evicted) {
        remakeFrames(img);
        return;
    }
    if (!img.twin) {
        gl::restorePixels(img);
        return;
    }
    TImage& twin = *img.twin;
    const bool wasFreed = twin.pixelsFreed;
    needPixels(twin);
    for (size_t f = 0; f < img.frames.size() && f < twin.frames.size(); ++f)
        img.frames[f].pixels = twin.frames[f].pixels;
    freeAgain(twin, wasFreed);
    img.pixelsFreed = false;
}

const std::vector<uint8_t>& solidMask(TImage& img, int frame)
{
    static const std::vector<uint8_t> none;
    if (frame < 0 || frame >= static_cast<int>(img.frames.size()))
        return none;
    if (img.twin && !img.dirty)
        return solidMask(*img.twin, frame); // the same pixels
    if (img.solid.size() != img.frames.size())
        img.solid.assign(img.frames.size(), {});
    auto& mask = img.solid[static_cast<size_t>(frame)];
    if (mask.empty()) {
        // Every frame's mask at once, so the pixels are read back once and
        // freed again: only the masks stay.
        const bool wasFreed = img.pixelsFreed;
        needPixels(img);
        for (size_t f = 0; f < img.frames.size(); ++f) {
            const auto& px = img.frames[f].pixels;
            auto& m = img.solid[f];
            m.resize(px.size());
            for (size_t i = 0; i < px.size(); ++i)
                m[i] = (px[i] >> 24) != 0;
        }
        freeAgain(img, wasFreed);
    }
    return mask;
}

} // namespace detail

Image loadImage(const String& path, int flags)
{
    return detail::loadFile(path, 0, 0, 0, 1, flags, true);
}

Image loadAnimImage(const String& path, int cellW, int cellH, int first, int count, int flags)
{
    return detail::loadFile(path, cellW, cellH, first, count, flags, false);
}

Image loadImageFromPixmap(const TPixmap& pixmap, int flags)
{
    return detail::fromPixmap(pixmap, !detail::fullyOpaque(pixmap), pixmap.width, pixmap.height, 0, 1, flags);
}

Image loadAnimImageFromPixmap(const TPixmap& pixmap, int cellW, int cellH, int first, int count, int flags)
{
    return detail::fromPixmap(pixmap, !detail::fullyOpaque(pixmap), cellW, cellH, first, count, flags);
}

Image createImage(int w, int h, int frames, int flags)
{
    if (w <= 0 || h <= 0 || frames <= 0)
        return nullptr;
    auto img = std::make_shared<TImage>();
    img->width = w;
    img->height = h;
    img->flags = detail::effectiveFlags(flags);
    img->frames.assign(static_cast<size_t>(frames), TPixmap(w, h));
    return img;
}

int imageWidth(const Image& img)
{
    return img ? img->width : 0;
}

int imageHeight(const Image& img)
{
    return img ? img->height : 0;
}

int imageFrames(const Image& img)
{
    return img ? static_cast<int>(img->frames.size()) : 0;
}

void setImageHandle(const Image& img, float x, float y)
{
    if (!img)
        return;
    img->handleX = x;
    img->handleY = y;
}

void midHandleImage(const Image& img)
{
    if (img)
        setImageHandle(img, img->width / 2.f, img->height / 2.f);
}

float imageHandleX(const Image& img)
{
    return img ? img->handleX : 0.f;
}

float imageHandleY(const Image& img)
{
    return img ? img->handleY : 0.f;
}

Pixmap lockImage(const Image& img, int frame)
{
    if (!img || frame < 0 || frame >= imageFrames(img))
        return nullptr;
    const bool wasFreed = img->pixelsFreed;
    detail::needPixels(*img);
    auto copy = std::make_shared<TPixmap>(img->frames[static_cast<size_t>(frame)]);
    detail::freeAgain(*img, wasFreed);
    return copy;
}

void unlockImage(const Image& img, const TPixmap& pixels, int frame)
{
    if (!img || frame < 0 || frame >= imageFrames(img))
        return;
    detail::needPixels(*img);
    auto& dst = img->frames[static_cast<size_t>(frame)];
    // Only the part that fits is copied; the rest of the frame stays as it was.
    const int w = std::min(dst.width, pixels.width);
    const int h = std::min(dst.height, pixels.height);
    if (pixels.pixels.size() < static_cast<size_t>(pixels.width) * pixels.height)
        return;
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.pixels.begin() + static_cast<ptrdiff_t>(y) * pixels.width, w,
                    dst.pixels.begin() + static_cast<ptrdiff_t>(y) * dst.width);
    img->dirty = true;
    if (frame < static_cast<int>(img->solid.size()))
        img->solid[static_cast<size_t>(frame)].clear();
}

} // namespace plat
