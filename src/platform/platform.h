// The platform layer: window, 2D drawing, images, image fonts, input, audio and
// system services. One seam: init() picks the real backend (SDL2 + OpenGL) or the
// headless one (no window, no sound device, input fed by tests); game code never
// knows which. Every call accepts a missing (null) image, font, sound or channel:
// draws nothing, sizes are 0, queries are false.
#pragma once

#include "platform/ustring.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

// ---------------------------------------------------------------- backend seam

enum class Backend { Real, Headless };

// Called once at process start, before anything else here. The real backend
// falls back to running silently when no sound device can be opened.
void init(Backend backend);
Backend backend();
// Releases the window and the audio device (also run by endProgram).
void shutdown();

// ---------------------------------------------------------------- window

// depth 0 = windowed, 32 = full screen (the desktop's mode, the picture scaled
// to fit and letterboxed; mouse positions map back to w x h). Reopening keeps
// every loaded image and font usable. Returns false when no window could be made.
bool openGraphics(int w, int h, int depth = 0, int hz = 60);
bool graphicsOpen();
int graphicsWidth();
int graphicsHeight();
void setWindowTitle(const String& title);

// Clears the back buffer to the clear colour (the viewport is ignored).
void cls();
// Presents the frame: vsync where the driver gives it, otherwise waits for the
// next 1/60 s so the loop never spins a core.
void flip();
// The same without the wait: for a frame that no loop repeats (a loading
// screen's progress), shown as soon as it is drawn.
void flipAtOnce();
void setClsColor(int r, int g, int b);

// ---------------------------------------------------------------- 2D state
// Global and sticky: each drawing step sets what it needs.

enum Blend : int { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };

void setColor(int r, int g, int b);
void getColor(int& r, int& g, int& b);
void setAlpha(float a);
float getAlpha();
void setBlend(int mode);
int getBlend();
void setScale(float sx, float sy);
void getScale(float& sx, float& sy);
void setRotation(float degrees);
float getRotation();
// Clips drawing to a rectangle in 800x600 coordinates; (0, 0, w, h) resets it.
void setViewport(int x, int y, int w, int h);
void getViewport(int& x, int& y, int& w, int& h);
// Offset added to every draw position.
void setOrigin(float x, float y);
void getOrigin(float& x, float& y);

// Filled rectangle from (x, y), size under the current scale and rotation.
void drawRect(float x, float y, float w, float h);
// Line including its last pixel.
void drawLine(float x1, float y1, float x2, float y2);
void drawOval(float x, float y, float w, float h);
void plotPixel(float x, float y);

// ---------------------------------------------------------------- images

enum ImageFlags : int { MASKEDIMAGE = 1, FILTEREDIMAGE = 2, MIPMAPPEDIMAGE = 4, DYNAMICIMAGE = 8 };
constexpr int DEFAULT_IMAGE_FLAGS = -1; // masked + filtered

// 32-bit pixels 0xAARRGGBB, rows top to bottom.
struct TPixmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    TPixmap() = default;
    TPixmap(int w, int h, uint32_t fill = 0);
    uint32_t read(int x, int y) const;      // 0 outside
    void write(int x, int y, uint32_t argb); // ignored outside
};
using Pixmap = std::shared_ptr<TPixmap>;

struct TImage; // frames, handle, textures; owned by the platform
using Image = std::shared_ptr<TImage>;

// PNG, JPEG, BMP, TGA. Works before the window exists. Null on failure.
Image loadImage(const String& path, int flags = DEFAULT_IMAGE_FLAGS);
// Frames cut left to right, top to bottom from a grid of cellW x cellH cells,
// starting at frame `first`, `count` frames (count <= 0: every whole cell).
Image loadAnimImage(const String& path, int cellW, int cellH, int first = 0, int count = 0,
                    int flags = DEFAULT_IMAGE_FLAGS);
Image loadImageFromPixmap(const TPixmap& pixmap, int flags = DEFAULT_IMAGE_FLAGS);
Image loadAnimImageFromPixmap(const TPixmap& pixmap, int cellW, int cellH, int first = 0, int count = 0,
                              int flags = DEFAULT_IMAGE_FLAGS);
Image createImage(int w, int h, int frames = 1, int flags = DEFAULT_IMAGE_FLAGS);

int imageWidth(const Image& img);
int imageHeight(const Image& img);
int imageFrames(const Image& img);
void setImageHandle(const Image& img, float x, float y);
void midHandleImage(const Image& img);
float imageHandleX(const Image& img);
float imageHandleY(const Image& img);

// Draws frame `frame` (clamped to the last frame) with its handle at (x, y).
void drawImage(const Image& img, float x, float y, int frame = 0);
// Stretched to w x h (before the current scale).
void drawImageRect(const Image& img, float x, float y, float w, float h, int frame = 0);
// The source rectangle (sx, sy, sw, sh) of a frame drawn at (x, y) with size w x h.
void drawSubImageRect(const Image& img, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, int frame = 0);
// Tiles the frame over the viewport, offset by (x, y).
void tileImage(const Image& img, float x, float y, int frame = 0);

// A copy of a frame's pixels, and writing a pixmap back into a frame.
Pixmap lockImage(const Image& img, int frame = 0);
void unlockImage(const Image& img, const TPixmap& pixels, int frame = 0);
// The back buffer in 800x600 coordinates (blank pixels in the headless backend).
Pixmap grabPixmap(int x, int y, int w, int h);
Pixmap loadPixmap(const String& path);
bool savePixmapPNG(const TPixmap& pixmap, const String& path);

// Pixel-exact collisions. Layers are bits of a 32-bit mask.
void resetCollisions(int mask = -1);
// Tests the frame drawn at (x, y) under its handle and the current scale and
// rotation against the layers in collisionMask, returning the ids it overlaps;
// then writes it with `id` into the layers in writeMask.
std::vector<intptr_t> collideImage(const Image& img, float x, float y, int frame, int collisionMask,
                                   int writeMask, intptr_t id = 0);

// ---------------------------------------------------------------- image fonts

constexpr int BOLDFONT = 1;
constexpr int ITALICFONT = 2;
constexpr int SMOOTHFONT = 4;

struct TImageFont;
using ImageFont = std::shared_ptr<TImageFont>;

// A TrueType font rasterised at a pixel size. Null on failure.
ImageFont loadImageFont(const String& path, int size, int style = SMOOTHFONT);
// Null selects the built-in default font.
void setImageFont(const ImageFont& font);
ImageFont getImageFont();
void drawText(const String& text, float x, float y, bool centreX = false, bool centreY = false);
int textWidth(const String& text);
int textHeight(const String& text);

// ---------------------------------------------------------------- input
// Virtual-key numbers as the game uses them.
namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int Num0 = 48; // '0'..'9' are 48..57
constexpr int A = 65;    // 'A'..'Z' are 65..90
constexpr int F1 = 112;  // F1..F12 are 112..123
constexpr int F4 = 115;
constexpr int LShift = 160, RShift = 161, LControl = 162, RControl = 163, LAlt = 164, RAlt = 165;
constexpr int Count = 256;
} // namespace key

// Polls window and input events (also done by flip).
void pollSystem();
// Hits since the previous query of that key; the query consumes them.
int keyHit(int vk);
// The hits of vk made while the modifier heldVk (LShift .. RAlt) was down, 0
// for any other heldVk; consumes every hit of vk, as keyHit does. A hit made
// before the modifier went down is not one of them.
int keyHitWhile(int vk, int heldVk);
// Held now, or pressed at any time since the last flip (a tap shorter than the
// frame still reads as down in it).
bool keyDown(int vk);
// Next typed character (printable, or 8 Backspace, 13 Enter, 27 Escape); 0 when none.
int getChar();
// Drops key hits, held and latched keys and the typed characters.
void flushKeys();
// Drops only the typed characters not read yet.
void flushChars();

// Buttons 1 left, 2 right, 3 middle.
int mouseHit(int button);
bool mouseDown(int button);
int mouseX();
int mouseY();
int mouseZ();
// Clears press counts, held buttons and the wheel.
void flushMouse();
void moveMouse(int x, int y);
void showPointer();
void hidePointer();
// A window-close request, remembered until this reads it.
bool appTerminate();

// ---------------------------------------------------------------- audio

struct TSound;
using Sound = std::shared_ptr<TSound>;
struct TChannel;
// A channel stops playing when the last reference to it is released.
using Channel = std::shared_ptr<TChannel>;

// Ogg Vorbis (streamed for looping music) or WAV. Null on failure.
Sound loadSound(const String& path, bool loop = false);
// Starts the sound on a new channel at volume 1; null for a null sound.
Channel playSound(const Sound& sound);
void setChannelVolume(const Channel& channel, float volume); // clamped to 0..1
void stopChannel(const Channel& channel);
bool channelPlaying(const Channel& channel);
// Length in milliseconds (0 when unknown or null).
int soundLength(const Sound& sound);
// False when the game runs silently (no device, or headless).
bool audioDeviceOpen();

// ---------------------------------------------------------------- system

// Milliseconds since system start (a fake clock in the headless backend).
int millisecs();
void delayMs(int ms);
// From now on the clock moves one sixtieth of a second per flip, as the
// headless one does, so that a benchmark's runs do the same work frame by frame.
void clockFollowsFlips();

void seedRnd(int seed);
int rand(int lo, int hi);               // both ends included, either order
float rnd(float lo = 0.f, float hi = 1.f); // lo <= r < hi
// A seed that differs from run to run.
int entropySeed();

// 0 missing, 1 file, 2 folder. Backslashes in paths are read as slashes.
int fileType(const String& path);
bool createDir(const String& path, bool recurse = false);
bool deleteFile(const String& path);
bool deleteDir(const String& path, bool recurse = false);
bool renameFile(const String& from, const String& to);
std::vector<String> readDir(const String& path); // names without "." and ".."
String currentDir();
bool changeDir(const String& path);
String realPath(const String& path);
String extractDir(const String& path);
// Makes the executable's folder the working folder.
void changeToExecutableDir(const char* argv0);

// Text with byte-order-mark detection: FE FF UTF-16BE, FF FE UTF-16LE, EF BB BF
// UTF-8, else Latin-1. ok (when given) tells whether the file could be read.
String loadText(const String& path, bool* ok = nullptr);
// Latin-1 when every code is <= 255, else FF FE + UTF-16LE. Written to a
// temporary file in the same folder and renamed over the old one. False on failure.
bool saveText(const String& text, const String& path);
bool loadBytes(const String& path, std::vector<uint8_t>& out);
bool saveBytes(const std::vector<uint8_t>& data, const String& path); // same temp + rename
// Removes the temporary files that interrupted saves left in folder (regular
// files named *.tmp-*, directly in it). Links are never followed: a folder
// that is a link is left alone, and nothing below folder is touched.
// Gives the names removed.
std::vector<String> removeStaleTempFiles(const String& folder);

// Decodes the pictures (PNG, JPEG, BMP, TGA) and Ogg Vorbis sounds in a folder
// (and its subfolders when recursive) on worker threads, so that loading them
// finds the work done. A load still reads its own file and gets exactly what
// decoding it gives: results are matched by content, not by name. The
// workers print nothing. endPreload stops them and frees what they decoded.
void preloadFolder(const String& folder, bool recursive);
void endPreload();
// A screen of the game begins. Pictures loaded from files that it has not
// drawn by its second second give their GL memory back, keeping only their
// file's bytes, and are made again (a millisecond or two) when drawn.
void sceneBegins();

// Frames that go on while the program loads (a fade over a loading screen):
// while a step is set, reading a file for a load (loadText, loadBytes and the
// loaders on them) on this thread runs it first whenever a frame is due. The
// step draws and flips one frame; it runs with the drawing state it left the
// time before (at first the state of this call), and the loader's state is
// put back after it. An empty step ends this. Never due on the headless backend.
void setLoadingFrames(std::function<void()> step);
// Runs the step now, the same way; false when none is set or it is running.
bool loadingFrame();
// An exclusive lock on the file at path (created when missing), held until the
// process ends; the system lets go of it however the process ends, a kill
// included. 1 locked (also when this process holds it already), 0 another
// process holds it, -1 the file could not be opened or locked.
int lockForProcess(const String& path);

// printf "%#.9g" of a float.
String floatText(float v);

// The user notification: the text and a line end on standard output, flushed.
void notify(const String& text);
// A line on standard output, flushed at once.
void printLine(const String& text);
// HOME, else the password database; "" when neither answers.
String homeDir();

// Runs exit handlers, releases the window and audio, ends the process.
[[noreturn]] void endProgram(int code);

// ---------------------------------------------------------------- headless control
// Only meaningful with Backend::Headless; tests drive the game through these.
namespace headless {

// The fake clock; flip() advances it by autoAdvanceMs (default 1000/60, in
// fractional steps so 60 flips make 1000 ms).
void setClock(int ms);
void advanceClock(int ms);
void setAutoAdvance(double msPerFlip);

void pressKey(int vk);   // down + one hit
void releaseKey(int vk);
void typeChar(int ch);
void setMouse(int x, int y);
void pressButton(int button); // down + one hit
void releaseButton(int button);
void requestClose();

// Number of flip() calls so far.
long long flipCount();

// Every draw since the last cls() (or since clearDrawLog()).
struct DrawCall {
    enum Kind { ImageDraw, RectDraw, LineDraw, OvalDraw, TextDraw, PixelDraw } kind;
    const TImage* image;
    int frame;
    float x, y, w, h;
    int r, g, b;
    float alpha;
    int blend;
    float scaleX, scaleY, rotation;
    String text;
};
const std::vector<DrawCall>& drawLog();
void clearDrawLog();
// Called at every flip() with the draws of that frame; tests use it to
// script input frame by frame. Empty function to remove.
void onFlip(void (*hook)());

} // namespace headless

// ---------------------------------------------------------------- file-name requester
// Used by the level editor only.

// Asks the user for a file name. `filter` is "description :ext1,ext2". Runs a
// desktop requester program (zenity, else kdialog) found on PATH with the
// texts passed as separate arguments, never through a shell. "" when the user
// cancels or no requester program is installed; noRequester (when given)
// tells the second case apart. The headless backend answers with the text set
// by headless::setFileRequestAnswer, once.
String requestFile(const String& title, const String& filter, bool save, const String& initialFolder,
                   bool* noRequester = nullptr);
// The first executable regular file `name` in the folders of searchPath
// (":"-separated); entries that are not absolute folders are skipped. "" when none.
String findOnPath(const String& name, const String& searchPath);

namespace headless {
void setFileRequestAnswer(const String& answer);
// While set, requestFile reports that no requester program is installed.
void setNoFileRequester(bool missing);
} // namespace headless

} // namespace plat
