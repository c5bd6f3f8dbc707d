// Shared insides of the graphics and input half of the platform: images,
// fonts, the 2D state and the input state, used by both backends. The real
// backend's window and GL code sit behind the small seams at the end; nothing
// outside src/platform includes this.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {

struct ImageSource; // a file's picture: where it came from and how it was cut

// An image: equal-sized frames plus, in the real backend, one texture holding
// every frame with a one-pixel extruded border so filtering never bleeds. The
// real backend uploads a picture at the end of the frame it is loaded in (or
// when the window opens, or when the start-up preload ends) and then frees
// the frames' pixels; reading them (lockImage, a collision mask, writing a
// frame) first reads them back from the texture.
struct TImage {
    int width = 0;  // frame size
    int height = 0;
    int flags = 0;
    float handleX = 0.f;
    float handleY = 0.f;
    std::vector<TPixmap> frames;

    // Texture layout (real backend); texture 0 = not uploaded yet. The
    // generation tells which GL context the texture belongs to.
    unsigned texture = 0;
    unsigned textureGen = 0;
    int atlasCols = 1;
    int atlasW = 0; // the frames' block, borders included
    int atlasH = 0;
    // Small pictures share pages, so a run of draws of different pictures
    // stays one batch; page -1 means a texture of its own.
    int page = -1;
    int atlasX = 0, atlasY = 0; // the block's place on its texture
    int texW = 0, texH = 0;     // the texture's size
    bool dirty = true;
    bool opaque = false; // every texel at full alpha, known once uploaded
    // Per frame, the box round its texels with any alpha (frame pixels, right
    // and bottom excluded), known once uploaded; empty when not known.
    struct Ink {
        int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<Ink> ink;
    bool pixelsFreed = false; // frames keep their size but no pixels
    // Solid-pixel masks for collisions, built on first use.
    std::vector<std::vector<uint8_t>> solid;
    // A picture loaded from a file shows the texture (and masks) of a hidden
    // one made from the same bytes with the same cut and flags, which every
    // load of them shares; written to, it goes on with a texture of its own.
    std::shared_ptr<TImage> twin;
    // A hidden picture from a file can give up its texture while the screen
    // does not draw it, and is made again from the file's bytes when drawn.
    std::unique_ptr<ImageSource> source;
    bool evicted = false;
    unsigned lastDrawn = 0; // the renderer's frame count at its last draw
    unsigned residency = 0; // counts the hidden picture's textures, for the ones showing it

    TImage();
    ~TImage();
    // Texture coordinates of a frame's pixel rectangle, in texels.
    float frameTexX(int frame) const { return float(atlasX + (frame % atlasCols) * (width + 2) + 1); }
    float frameTexY(int frame) const { return float(atlasY + (frame / atlasCols) * (height + 2) + 1); }
};

namespace detail {

// ---------------------------------------------------------------- 2D state

struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1.f;
    int blend = MASKBLEND;
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    float rotCos = 1.f, rotSin = 0.f;
    int vpX = 0, vpY = 0, vpW = 800, vpH = 600; // openGraphics sets the picture size
    float originX = 0.f, originY = 0.f;
    int clsR = 0, clsG = 0, clsB = 0;
    ImageFont font;
};
// Read at every draw, from both backends: a plain object, not a function's static.
extern constinit DrawState drawState;
inline DrawState& state()
{
    return drawState;
}

// The picture size the game draws in (800x600 unless opened otherwise).
struct Screen {
    bool open = false;
    int width = 800;
    int height = 600;
    int depth = 0;
    int hz = 60;
};
Screen& screen();

bool headlessBackend();

// ---------------------------------------------------------------- images

// Decoders: every one returns false on any malformed input, never throws.
bool decodePng(const std::vector<uint8_t>& bytes, TPixmap& out);
bool decodeJpeg(const std::vector<uint8_t>& bytes, TPixmap& out);
bool decodeBmp(const std::vector<uint8_t>& bytes, TPixmap& out);
bool decodeTga(const std::vector<uint8_t>& bytes, TPixmap& out);
// Picks the decoder by content. hadAlpha tells whether the file carried an
// alpha channel (masking applies only to files without one). Takes the
// preload's result for the same bytes when there is one.
bool decodeImage(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha);
// The same, always decoding here (what the preload's workers run).
bool decodeImageNow(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha);

// Names a file's bytes whatever its path or working folder: two independent
// hashes and the length.
struct ContentKey {
    size_t hashA = 0, hashB = 0, length = 0;
    bool operator==(const ContentKey&) const = default;
    size_t hash() const { return hashA ^ (hashB * 31u); }
};
ContentKey contentKey(const std::vector<uint8_t>& bytes);

// 0 when the frame index is out of range.
const std::vector<uint8_t>& solidMask(TImage& img, int frame);
// Makes sure the frames hold their pixels (after the upload freed them).
void needPixels(TImage& img);
// The hidden pictures of the file loads alive now.
void forEachLoadedPicture(const std::function<void(TImage&)>& fn);
// Before a picture from a file gives up its texture: reads the file's bytes
// again and keeps them; false (keep the texture) when the file is gone or
// no longer holds the bytes the picture came from.
bool keepSourceBytes(TImage& img);
// An evicted picture's frames made again from the kept bytes, to upload.
bool remakeFrames(TImage& img);
// The same made on another thread: takes the kept bytes and gives the frames
// (none when they cannot be made again); empty when there is nothing to make.
std::function<std::vector<TPixmap>()> remakeJob(TImage& img);

// ---------------------------------------------------------------- fonts

struct Glyph {
    bool loaded = false;
    int page = -1;        // atlas page, -1 for blank glyphs
    int x = 0, y = 0;     // position on the page
    int w = 0, h = 0;
    int left = 0, top = 0; // offset of the bitmap from the pen at the baseline
    int advance = 0;
};

struct FontPage {
    TPixmap pixels; // white, coverage in alpha
    unsigned texture = 0;
    unsigned textureGen = 0;
    bool dirty = true;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    int textureH = 0; // rows of the texture, fewer than the page's once it grew
};

} // namespace detail

struct TImageFont {
    struct Face; // FreeType handles, null for the built-in font
    std::unique_ptr<Face> face;
    int size = 0;
    int style = 0;
    int ascent = 0; // baseline below the top of a line
    int height = 0; // line height
    std::unordered_map<char16_t, detail::Glyph> glyphs;
    std::vector<detail::FontPage> pages;

    TImageFont();
    ~TImageFont();
    const detail::Glyph& glyph(char16_t ch);
};

namespace detail {

const ImageFont& defaultFont();

// ---------------------------------------------------------------- input

constexpr int kModifierCount = key::RAlt - key::LShift + 1;

struct InputState {
    std::array<int, key::Count> keyHits{};
    std::array<bool, key::Count> keyDown{};
    // Pressed since the frame began: a tap shorter than a slow frame still
    // reads as down in that frame.
    std::array<bool, key::Count> keyLatched{};
    // Per key, its hits made while each modifier (LShift .. RAlt) was held.
    std::array<std::array<int, kModifierCount>, key::Count> keyHitsHeld{};
    std::deque<int> chars;
    std::array<int, 4> mouseHits{};
    std::array<bool, 4> mouseDown{};
    bool clickThisFrame = false; // a button came up: later events wait a frame
    int mouseX = 0, mouseY = 0, mouseZ = 0;
    bool closeRequested = false;
    bool pointerVisible = true;
};
InputState& input();
void inputKeyDown(int vk);
void inputKeyUp(int vk);
// Called as a frame ends (flip): the keys latched in it are let go.
void inputNewFrame();
void inputChar(int ch);
void inputButtonDown(int button);
void inputButtonUp(int button);

// ---------------------------------------------------------------- headless

void headlessRecord(headless::DrawCall::Kind kind, const TImage* img, int frame, float x, float y, float w,
                    float h, const String& text = String());
void headlessCls();
void headlessFlip();

// ---------------------------------------------------------------- real backend

struct Vertex {
    float x, y; // picture pixels
    float u, v; // texels; the renderer turns them into texture coordinates
    uint32_t rgba;
};

namespace gl {
bool openWindow(int w, int h, bool fullScreen, int hz);
void closeWindow();
void setTitle(const String& title);
void cls();
void flip(bool paced);
void pollEvents();
void warpMouse(int x, int y);
void showPointer(bool show);
// Makes sure the image's texture exists and holds its current frames; frees
// the frames' pixels once uploaded.
void prepareImage(TImage& img);
// Reads freed frames back from the texture.
void restorePixels(TImage& img);
// Queues a loaded image for uploadWaitingImages.
void imageLoaded(const Image& img);
// Uploads the queued images that are still alive (when the window is open),
// packed tightly on shared pages: when the window opens, after each frame,
// and when the start-up preload ends.
void uploadWaitingImages();
// While the start-up preload runs, frames leave them waiting, so the whole
// start-up's pictures pack together.
void holdUploads(bool hold);
void uploadAfterFrame();
void prepareFontPage(FontPage& page);
// Deletes a texture if its context still exists.
void releaseTexture(unsigned texture, unsigned generation);
// Gives back an image's texture or its place on a shared page.
void releaseImage(TImage& img);
// A screen of the game begins (see plat::sceneBegins).
void sceneBegins();
// Queues triangles (three vertices each) with a texture, 0 = plain white.
// A change of texture, blend or viewport flushes the batch first.
// An opaque texture (every texel at full alpha) drawn at full alpha with
// alpha blending is drawn without blending.
void submit(unsigned texture, int texW, int texH, const Vertex* v, int count, bool opaque = false);
// A picture's whole frame drawn turned, given as its quad's corners in order
// round it (texels of the picture's texture): drawn as the upright rectangle
// around it where that is the faster form. False when it is not drawn here.
bool submitTurned(const TImage& img, const Vertex corners[4]);
// Whether a quad of the picture (texels of its texture) may be cut to its
// frame's ink and a texel round it: filtered, and sampling its full-size level
// alone (no mipmaps, or every texel drawn larger than a pixel). Unfiltered,
// the texel a pixel picks may move with the cut.
bool cutToInk(const TImage& img, const Vertex q[6]);
Pixmap grab(int x, int y, int w, int h);
bool windowOpen();

// Between the window (sdl_window.cpp) and the renderer (gl_renderer.cpp).
bool rendererInit(bool coreProfile);
void rendererResize(int w, int h); // the picture size
void rendererDrawable(int drawableW, int drawableH); // the window's size in pixels
void rendererPresent(int drawableW, int drawableH);
void rendererSwapped(); // after each swap
// Whether the driver keeps the back buffer from swap to swap, so a frame may
// redraw only what changed (software GL only; VELMORA_FULL_REDRAW turns it off).
void rendererProbeBackBuffer(void (*swap)());
void rendererShutdown();
} // namespace gl

} // namespace detail
} // namespace plat
