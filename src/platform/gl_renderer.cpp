// The OpenGL renderer of the real backend. The game draws in picture pixels
// (800x600) straight into the window: the GL viewport is the letterboxed
// rectangle of the picture, so the scale costs nothing, and there is no
// offscreen copy to pay for each frame (a software GL pays for every pixel).
// Draws are batched by texture, blend mode and clip rectangle; a draw joins an
// earlier batch of its kind when nothing drawn in between overlaps it, so the
// order of what overlaps never changes. The batches reach GL at flip (or when
// something needs the picture or a texture changes), one vertex upload for
// them all. A frame's batches are kept until the
// next cls or flip, so a grab in a scaled window can draw them again at picture
// size. Opaque pictures drawn with alpha blending are drawn without it (the
// same pixels, at a fraction of the cost).
// On a software rasterizer that keeps the back buffer across swaps, a frame
// redraws only where it differs from the one before: every draw of the frame is
// kept until flip, compared with the last frame's draws, and what changed (or
// changed places with other draws) marks cells of the window; those cells are
// cleared and everything over them is drawn again, clipped to them. A typical
// frame changes a fifth of the picture. A picture under all the others that
// covers the window and stays is copied back to those cells from a copy of
// it at window size, instead of drawn again.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/clip_geometry.h"
#include "platform/gfx_local.h"
#include "platform/letterbox.h"
#include "platform/mip_chain.h"
#include "platform/redraw_changes.h"
#include "platform/worker_pool.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <limits>
#include <malloc.h>
#include <unordered_map>
#include <unordered_set>

namespace plat::detail::gl {

namespace {

// One program per kind of fragment work, so the common draw carries no test
// for the others: plain (texture times colour), mask (drops pixels under half
// alpha), shade (multiplies the picture, white where transparent) and
// untinted (the texture alone, for draws in opaque white: a software GL pays
// for the multiply at every pixel, and times 1 it changes nothing).
enum ProgramKind { PLAIN, MASK, SHADE, UNTINTED, PROGRAMS };

struct Program {
    GLuint id = 0;
    GLint uScreen = -1;
};

struct Batch {
    GLuint texture = 0;
    int blend = -1;
    int vp[4] = {0, 0, 0, 0};
    size_t first = 0, count = 0; // in the frame's vertices, once drawn
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounds of its draws, picture pixels
    float area = 0;                       // sum of its draws' bounds
    // Of a filtered mipmapped texture: the fewest picture pixels a texel of
    // its draws covers (0 = not known). Drawn larger than a texel, it samples
    // the full-size level alone, as the mipmap would.
    float texelScale = 0;
    // Window pixels (left, top, right, bottom) the draws stay inside, when
    // they are drawn again over part of a frame whole; right 0 = none.
    int cut[4] = {0, 0, 0, 0};
    int32_t head = -1, tail = -1; // its runs in its list's pool, while it waits
    bool slanted = false; // holds a draw that is not an upright rectangle
    bool tinted = true;   // its colour is not opaque white

    // Drawn with the same state but perhaps the colour's program.
    bool sameBut(const Batch& o) const
    {
        return texture == o.texture && blend == o.blend && std::equal(vp, vp + 4, o.vp) &&
               std::equal(cut, cut + 4, o.cut);
    }
    bool sameKind(const Batch& o) const { return sameBut(o) && tinted == o.tinted; }
    bool overlaps(const Batch& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A texel drawn over at least this many pixels is magnified for certain
// (a software GL estimates the level; the margin keeps clear of its rounding).
constexpr float kMagnified = 1.05f;

// Eight bits a channel, as GL_RGBA8, but in the order of our pixels.
constexpr GLint kTexelFormat = GL_RGBA;

// How far back a draw looks for a batch of its kind.
constexpr int kMergeDepth = 24;

// Picture pixels of opaque white draws that may go with the colour's program
// to save a batch (a software GL copies its whole state at every batch).
constexpr float kTintJoinArea = 2048.f;

// Vertices per GL draw call: whole quads, under the 4096 a software GL takes
// in one piece.
constexpr size_t kDrawPiece = 682 * 6;

// A software GL draws every tile of its scene that holds a slanted triangle
// (a turned sprite) on its slow path, the upright pictures in it too. A batch
// with this many vertices and slanted draws among them gets a scene of its
// own, ended before and after it.
constexpr size_t kSlantedRun = 16 * 6;

// Scenes ended early that may wait for the rasterizer at once. It keeps every
// scene it ever had to make, each holding its last commands until reused (at
// the peak, 0.2 MB each full screen but 1 MB in a window, for reasons not
// known). But a scene that cannot end puts every draw after a turned sprite
// in the tiles it touches on the slow path too: with two, a busy board's slow
// tiles held three times the draws. Its cascade uses about ten.
constexpr size_t kScenesWaiting = 16;
// A software GL holds a scene's commands until it draws them: a frame drawn
// upright all through would be one scene holding them all. One ends after
// this many vertices.
constexpr size_t kSceneVertices = 1000;
// The clear margin round a turned copy's block, in texels: at each mipmap
// level up to kTurnedLevels its edge texels, which the GL repeats past the
// texture's edge, stay clear.
constexpr int kTurnedMargin = 32;
constexpr float kTurnedLevels = 4;
// The most alpha (of 255) a picture's edge texels may have for it to be drawn so.
constexpr uint32_t kTurnedEdgeAlpha = 16;

enum class Target { Window, Picture };

// One draw of the frame, kept until flip so the next frame can tell what
// changed: what it draws (hashed) and where (picture pixels).
struct Record {
    uint64_t hash = 0;
    GLuint texture = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t slot = 0, first = 0, count = 0; // its batch, and its vertices in the pending pool
    bool changed = false;
    bool upright = false; // a rectangle with edges along the axes: clipped exactly
    bool nearest = false; // unfiltered: a texel picked at a rounding's edge would show
};

// Batches waiting to be drawn, in order. Their vertices lie in one pool in
// the order the draws came, a run of them per stretch of one batch's draws:
// per-batch buffers would each keep the most they ever held, frame after
// frame, many times what one frame uses.
struct BatchList {
    struct Run {
        uint32_t first = 0, count = 0;
        int32_t next = -1;
    };
    std::vector<Batch> batches; // slots reused from frame to frame
    size_t count = 0;
    std::vector<Vertex> pool;
    std::vector<Run> runs;

    Batch& operator[](size_t i) { return batches[i]; }
    // The pool's last `n` vertices join batch `slot`.
    void took(size_t slot, size_t n)
    {
        Batch& b = batches[slot];
        const auto first = static_cast<uint32_t>(pool.size() - n);
        if (b.tail >= 0 && runs[b.tail].first + runs[b.tail].count == first) {
            runs[b.tail].count += static_cast<uint32_t>(n);
            return;
        }
        runs.push_back({first, static_cast<uint32_t>(n), -1});
        const auto run = static_cast<int32_t>(runs.size() - 1);
        (b.tail >= 0 ? runs[b.tail].next : b.head) = run;
        b.tail = run;
    }
    // Appends each batch's vertices to `out` in batch order, setting its
    // first and count there.
    void gather(std::vector<Vertex>& out)
    {
        for (size_t i = 0; i < count; ++i) {
            Batch& b = batches[i];
            b.first = out.size();
            for (int32_t r = b.head; r >= 0; r = runs[r].next)
                out.insert(out.end(), pool.begin() + runs[r].first, pool.begin() + runs[r].first + runs[r].count);
            b.count = out.size() - b.first;
        }
    }
    void clear()
    {
        count = 0;
        pool.clear();
        runs.clear();
    }
};

// Changed places are marked in cells of this many window pixels; more than
// this share of the picture changed, and the whole frame is drawn. Smaller
// cells redraw fewer pixels, but hundreds of small changes (falling snow)
// then cut the draws under them into many more pieces, each a rectangle and
// every span a blit for the GL to set up.
constexpr int kCell = 16;
constexpr double kMostChanged = 0.7;

// The frame's first picture, when it covers the window opaque and stays put
// this many frames, is drawn once more into a window-sized texture; changed
// cells get it back from there as a copy of bytes, where drawing it again
// would scale and filter every pixel of them on the rasterizer's threads.
constexpr int kUnderSettle = 4;

// A texture with a framebuffer that draws into it.
struct Framebuffer {
    GLuint fbo = 0, colour = 0;
};

struct Under {
    Framebuffer target;
    int w = 0, h = 0;
    GLuint source = 0; // the picture's texture
    uint64_t hash = 0; // of the draw it holds; 0 = none
    uint64_t seen = 0; // the first draw of the latest frames, and how many in a row
    int frames = 0;
};

struct Cells {
    // Cells [c0, c1) x [r0, r1): the ones a draw touches, or a run of dirty ones.
    struct Span {
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        bool empty() const { return c0 >= c1 || r0 >= r1; }
        int size() const { return (c1 - c0) * (r1 - r0); }
    };
    int cols = 0, rows = 0;
    std::vector<Span> ranges; // the cells of this frame's draws, in order
    std::vector<uint8_t> dirty;
    std::vector<int> sum; // prefix sums of dirty, (cols + 1) x (rows + 1)
    std::vector<Span> spans; // the dirty cells as rectangles, all of them
    std::vector<Span> local; // those of one draw's cells
    std::vector<size_t> open, nextOpen; // spans reaching the row above, left to right
};

// Frames between two trims of the heap.
constexpr int kTrimFrames = 180;

// A frame that is never cleared keeps no more than this for grabs.
constexpr size_t kKeptVertices = 1u << 20;

// A shared texture for small pictures, filled shelf by shelf; deleted when
// the last picture on it goes. A page made for a set of pictures uploaded
// together is only as tall as they need (a software GL keeps every texel of
// a texture in memory, drawn or not), in a power of two: texel coordinates
// stay exact, and a software GL builds no other code for it.
constexpr int kPageSize = 1024;
constexpr int kLargestShared = 512; // larger blocks get a texture of their own
constexpr int kPageRows = 32;       // the lowest page
constexpr int kTwinFrame = 128;     // the largest frame of a mipmapped picture with a twin

struct Page {
    GLuint texture = 0;
    bool filtered = false;
    int height = kPageSize;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    int users = 0;
};

// Frames presented so far, and the frame the current screen began at (0
// before the first screen); kept over a new context.
unsigned frameCount = 1;
unsigned sceneStart = 0;
// A screen's pictures are all drawn by this many frames after it began; the
// ones it has not drawn by then give back their texture.
constexpr unsigned kSceneSettle = 60;
// Smaller pictures are not worth reading again.
constexpr size_t kEvictBytes = 64u << 10;

// A picture given back earlier, decoded again on a worker while the frame is
// drawn: its place is taken at once, its block written there before the
// frame's first draw.
struct Remake {
    std::future<std::vector<TPixmap>> frames;
    GLuint texture = 0; // 0 once the texture is gone
    int x = 0, y = 0;
    int width = 0, height = 0, cols = 1, blockW = 0, blockH = 0;
};

struct Renderer {
    bool ready = false;
    std::vector<Page> pages;
    int newPageHeight = kPageSize; // for the next page made
    bool core = false;
    unsigned generation = 0;
    Program programs[PROGRAMS];
    GLuint vao = 0, vbo = 0;
    GLuint white = 0;
    Framebuffer picture; // picture-sized, made for the first grab in a scaled window
    int picW = 0, picH = 0;
    int drawW = 0, drawH = 0; // the window's drawable
    Letterbox box;
    int maxTexture = 2048;
    int clsR = 0, clsG = 0, clsB = 0;
    bool presented = false; // nothing drawn since the last flip
    size_t freedSinceTrim = 0; // picture bytes freed since the heap was last trimmed
    int framesSinceTrim = 0;

    // This frame's drawn vertices and batches (kept for grabs), and the
    // batches not drawn yet (slots reused from frame to frame).
    std::vector<Vertex> verts;
    std::vector<Batch> done;
    BatchList pending;

    // What GL holds now, so unchanged state is not set again.
    Target target = Target::Window;
    int appliedProgram = -1;
    int appliedBlend = -1;
    GLuint appliedTexture = ~0u;
    bool appliedScissor = false;
    int appliedScissorBox[4] = {-1, -1, -1, -1};
    GLuint magSampler = 0; // linear, no mipmap (core profile only)
    GLuint appliedSampler = 0;
    std::unordered_set<GLuint> mipmapped; // filtered mipmapped textures
    std::unordered_set<GLuint> unfiltered;
    // A small mipmapped picture keeps a copy of its full-size level on a
    // shared page, for its draws larger than a texel: the same pixels, in one
    // batch with the pictures around it (a software GL pays for every change
    // of texture).
    struct Twin {
        int page;
        int x, y;
    };
    std::unordered_map<GLuint, Twin> twins; // by the picture's own texture
    // A small mipmapped picture drawn turned also gets a copy of its texture
    // with a clear margin (see submitTurned), made at its first turned draw.
    struct TurnedCopy {
        GLuint texture = 0; // 0: the picture's edge is not clear, it is drawn turned as it is
        int w = 0, h = 0;
    };
    std::unordered_map<GLuint, TurnedCopy> turnedCopies; // by the picture's own texture
    std::vector<Vertex> twinVerts;
    std::vector<Vertex> clipVerts; // a draw cut at the picture's edge
    // Scenes of a software GL (see drawBatch) ended early and not yet drawn;
    // whether the current one holds a large run of slanted draws.
    std::deque<GLsync> scenes;
    bool slantedScene = false;
    size_t sceneVertices = 0; // drawn since the last scene ended early
    std::vector<Remake> remakes;
    bool software = false; // a software rasterizer
    bool fences = false;   // sync objects to be had

    // Redrawing only what changed (see the top of the file).
    bool incremental = false; // the back buffer keeps the last frame
    bool clearPending = false; // the frame began with cls; the clear waits for flip
    bool cleared = false;      // this frame began with cls
    bool lastWhole = false;    // the back buffer holds exactly lastRecords
    int lastCls[3] = {-1, -1, -1};
    std::vector<Record> records, lastRecords;
    std::unordered_set<GLuint> touched; // textures written or deleted since the last flip
    ChangeScratch changes;
    Cells cells;
    BatchList redraw; // this flip's draws over the changed cells
    Under under;
    std::vector<Vertex> redrawVerts;
    uint8_t probe[4] = {0, 0, 0, 0}; // a pixel of the presented frame, to check after the swap
    bool probed = false;
};

// Never destroyed: images and fonts held by other modules' globals release
// their textures during static destruction, in no order we control.
Renderer& rd = *new Renderer;

const char* const kVertexBody = R"(
uniform vec2 screen;
IN vec2 pos;
IN vec2 uv;
IN vec4 colour;
OUT vec4 vColour;
OUT vec2 vUv;
void main() {
    vUv = uv;
    vColour = colour;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentBody = R"(
uniform sampler2D tex;
// The colour comes first, here and in the vertex shader: with the vec2
// first, a software GL's fast path for textured rectangles (which needs BGRA
// textures) took each input for the other.
IN vec4 vColour;
IN vec2 vUv;
void main() {
#if KIND == 3
    vec4 c = TEXTURE(tex, vUv);
#else
    vec4 c = TEXTURE(tex, vUv) * vColour;
#endif
#if KIND == 1
    if (c.a < 0.5)
        discard;
#elif KIND == 2
    c = vec4(mix(vec3(1.0), c.rgb, c.a), 1.0);
#endif
    FRAG = c;
}
)";

GLuint compile(GLenum kind, const std::string& source)
{
    const GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        printLine(u"Shader error: " + fromUtf8(log));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool buildProgram(ProgramKind kind)
{
    const std::string head = rd.core ? "#version 330 core\n#define IN in\n#define OUT out\n"
                                     : "#version 120\n#define IN attribute\n#define OUT varying\n";
    const std::string fragHead = rd.core
        ? "#version 330 core\n#define IN in\n#define TEXTURE texture\n#define FRAG fragColour\nout vec4 fragColour;\n"
        : "#version 120\n#define IN varying\n#define TEXTURE texture2D\n#define FRAG gl_FragColor\n";
    const GLuint vs = compile(GL_VERTEX_SHADER, head + kVertexBody);
    const GLuint fs =
        compile(GL_FRAGMENT_SHADER, fragHead + "#define KIND " + std::to_string(int(kind)) + "\n" + kFragmentBody);
    if (!vs || !fs)
        return false;
    Program& p = rd.programs[kind];
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glBindAttribLocation(p.id, 0, "pos");
    glBindAttribLocation(p.id, 1, "uv");
    glBindAttribLocation(p.id, 2, "colour");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok)
        return false;
    glUseProgram(p.id);
    p.uScreen = glGetUniformLocation(p.id, "screen");
    glUniform1i(glGetUniformLocation(p.id, "tex"), 0);
    return true;
}

int programFor(const Batch& b)
{
    return b.blend == MASKBLEND ? MASK : b.blend == SHADEBLEND ? SHADE : b.tinted ? PLAIN : UNTINTED;
}

void applyBlend(int blend)
{
    switch (blend) {
    case MASKBLEND:
    case SOLIDBLEND:
        glDisable(GL_BLEND);
        break;
    case LIGHTBLEND:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case SHADEBLEND:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    default:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// The GL viewport that maps the picture onto the current target.
void applyTargetViewport()
{
    if (rd.target == Target::Picture)
        glViewport(0, 0, rd.picW, rd.picH);
    else
        glViewport(rd.box.x, rd.drawH - rd.box.y - rd.box.h, rd.box.w, rd.box.h);
}

// The game's clip rectangle (picture pixels) in pixels of the current target,
// within the batch's cut if it has one; none when that holds the whole
// picture (the GL viewport clips to that).
void applyClip(const int vp[4], const int cut[4])
{
    const bool whole = vp[0] <= 0 && vp[1] <= 0 && vp[0] + vp[2] >= rd.picW && vp[1] + vp[3] >= rd.picH;
    const bool cutting = cut[2] > 0 && rd.target == Target::Window;
    if (whole && !cutting) {
        if (rd.appliedScissor)
            glDisable(GL_SCISSOR_TEST);
        rd.appliedScissor = false;
        return;
    }
    int b[4];
    if (rd.target == Target::Picture) {
        b[0] = vp[0];
        b[1] = rd.picH - vp[1] - vp[3];
        b[2] = vp[2];
        b[3] = vp[3];
    } else {
        const auto sx = [](long long v) { return static_cast<int>(v * rd.box.w / std::max(1, rd.picW)); };
        const auto sy = [](long long v) { return static_cast<int>(v * rd.box.h / std::max(1, rd.picH)); };
        int x0 = rd.box.x + sx(vp[0]), x1 = rd.box.x + sx(vp[0] + vp[2]);
        int y0 = rd.box.y + sy(vp[1]), y1 = rd.box.y + sy(vp[1] + vp[3]);
        if (cutting) {
            x0 = std::max(x0, cut[0]);
            y0 = std::max(y0, cut[1]);
            x1 = std::max(x0, std::min(x1, cut[2]));
            y1 = std::max(y0, std::min(y1, cut[3]));
        }
        b[0] = x0;
        b[1] = rd.drawH - y1;
        b[2] = x1 - x0;
        b[3] = y1 - y0;
    }
    if (!rd.appliedScissor)
        glEnable(GL_SCISSOR_TEST);
    rd.appliedScissor = true;
    if (!std::equal(b, b + 4, rd.appliedScissorBox)) {
        glScissor(b[0], b[1], std::max(0, b[2]), std::max(0, b[3]));
        std::copy(b, b + 4, rd.appliedScissorBox);
    }
}

// Window pixels a picture pixel covers (1 when drawing at picture size).
float targetScale()
{
    if (rd.target == Target::Picture)
        return 1.f;
    return std::min(static_cast<float>(rd.box.w) / std::max(1, rd.picW),
                    static_cast<float>(rd.box.h) / std::max(1, rd.picH));
}

// Ends the GL's scene here, unless too many ended ones still wait for its
// rasterizer: it keeps every scene it had to make, with its memory.
bool newScene()
{
    while (!rd.scenes.empty()) {
        const GLenum state = glClientWaitSync(rd.scenes.front(), 0, 0);
        if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
            break;
        glDeleteSync(rd.scenes.front());
        rd.scenes.pop_front();
    }
    if (!rd.software || !rd.fences || rd.scenes.size() >= kScenesWaiting)
        return false;
    rd.scenes.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    return true;
}

// The frames' block on a texture: each frame with its edge pixels repeated
// one pixel outwards, so filtering never bleeds. Frames without pixels leave
// their cell blank.
std::vector<uint32_t> frameBlock(const std::vector<TPixmap>& frames, int width, int height, int cols, int blockW,
                                 int blockH)
{
    std::vector<uint32_t> block(static_cast<size_t>(blockW) * blockH, 0);
    const int cellW = width + 2, cellH = height + 2;
    for (size_t f = 0; f < frames.size(); ++f) {
        const auto& src = frames[f].pixels;
        if (src.size() != static_cast<size_t>(width) * height)
            continue;
        const int ox = (static_cast<int>(f) % cols) * cellW, oy = (static_cast<int>(f) / cols) * cellH;
        for (int y = -1; y <= height; ++y) {
            const int sy = std::clamp(y, 0, height - 1);
            uint32_t* row = block.data() + static_cast<size_t>(oy + y + 1) * blockW + ox;
            const uint32_t* in = src.data() + static_cast<size_t>(sy) * width;
            row[0] = in[0];
            std::copy_n(in, width, row + 1);
            row[width + 1] = in[width - 1];
        }
    }
    return block;
}

// The pictures decoded on workers go to their textures; the first draw of a
// frame, or a read of a texture, waits for them.
void finishRemakes()
{
    if (rd.remakes.empty())
        return;
    std::vector<Remake> remakes;
    remakes.swap(rd.remakes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (Remake& r : remakes) {
        std::vector<TPixmap> frames;
        try {
            frames = r.frames.get();
        } catch (...) {
            // out of memory on the worker: the picture stays blank
        }
        if (r.texture == 0)
            continue;
        const std::vector<uint32_t> block = frameBlock(frames, r.width, r.height, r.cols, r.blockW, r.blockH);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.blockW, r.blockH, GL_BGRA, GL_UNSIGNED_BYTE, block.data());
        rd.freedSinceTrim += block.size() * sizeof(uint32_t) * 2;
    }
    rd.appliedTexture = ~0u;
}

void drawBatch(const Batch& b)
{
    finishRemakes();
    const bool run = b.slanted && b.count >= kSlantedRun;
    if (run != rd.slantedScene && (run || !b.slanted) && newScene()) {
        rd.slantedScene = run;
        rd.sceneVertices = 0;
    } else if (rd.sceneVertices > kSceneVertices && newScene()) {
        rd.sceneVertices = 0;
    }
    rd.sceneVertices += b.count;
    const int prog = programFor(b);
    if (prog != rd.appliedProgram) {
        glUseProgram(rd.programs[prog].id);
        rd.appliedProgram = prog;
    }
    if (b.blend != rd.appliedBlend) {
        applyBlend(b.blend);
        rd.appliedBlend = b.blend;
    }
    applyClip(b.vp, b.cut);
    const GLuint tex = b.texture ? b.texture : rd.white;
    if (tex != rd.appliedTexture) {
        glBindTexture(GL_TEXTURE_2D, tex);
        rd.appliedTexture = tex;
    }
    // A software GL works out the mipmap level at every pixel: not needed
    // where every texel covers more than a pixel, as the level is the first.
    const GLuint sampler = b.texelScale * targetScale() >= kMagnified ? rd.magSampler : 0;
    if (sampler != rd.appliedSampler) {
        glBindSampler(0, sampler);
        rd.appliedSampler = sampler;
    }
    // A software GL takes a draw in pieces of at most 4096 vertices, and finds
    // the rectangles among them only in pieces made of whole quads.
    for (size_t at = 0; at < b.count; at += kDrawPiece)
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first + at),
                     static_cast<GLsizei>(std::min(kDrawPiece, b.count - at)));
}

void upload(const Vertex* v, size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, rd.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), v, GL_STREAM_DRAW);
}

void clearNow();

// Clears the target and draws the frame's kept batches on it again.
void redrawKept()
{
    clearNow();
    upload(rd.verts.data(), rd.verts.size());
    for (const Batch& b : rd.done)
        if (b.count > 0)
            drawBatch(b);
}

// Moves the pending batches to the frame's kept ones (drawn or not).
void keepPending()
{
    rd.pending.gather(rd.verts);
    rd.done.insert(rd.done.end(), rd.pending.batches.begin(), rd.pending.batches.begin() + rd.pending.count);
    rd.pending.clear();
}

// Draws what is pending now. In the middle of a frame that waited with its
// clear, the frame is drawn whole.
void flush()
{
    if (rd.clearPending) {
        rd.clearPending = false;
        clearNow();
    }
    if (rd.pending.count == 0)
        return;
    const size_t start = rd.verts.size(), firstBatch = rd.done.size();
    keepPending();
    upload(rd.verts.data() + start, rd.verts.size() - start);
    for (size_t i = firstBatch; i < rd.done.size(); ++i) {
        Batch b = rd.done[i];
        b.first -= start; // the buffer holds this flush alone
        drawBatch(b);
    }
}

// Whether a pending draw uses the texture, so it must be drawn before the
// texture changes or goes.
bool pendingUses(GLuint texture)
{
    for (size_t i = 0; i < rd.pending.count; ++i)
        if (rd.pending[i].texture == texture)
            return true;
    return false;
}

// A new frame: no batches kept, nothing pending.
void startFrame()
{
    rd.verts.clear();
    rd.done.clear();
    rd.pending.clear();
}

void setScreenUniforms()
{
    for (const Program& p : rd.programs) {
        glUseProgram(p.id);
        glUniform2f(p.uScreen, static_cast<float>(rd.picW), static_cast<float>(rd.picH));
    }
    rd.appliedProgram = -1;
}

GLuint newTexture(int w, int h, const void* bgra, bool filtered, bool mipmapped)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    const GLint mag = filtered ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    if (mipmapped)
        min = filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    // The filter goes first: the GL sizes the texture's storage from it at
    // the first upload, so a mipmapped one gets room for every level at once
    // instead of a second copy until its first draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Unsized, so the GL keeps the texels in the order we give them (BGRA):
    // a software GL draws such textures on its much faster 8-bit path.
    glTexImage2D(GL_TEXTURE_2D, 0, kTexelFormat, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    // The name may have been another texture's, deleted by any path.
    rd.unfiltered.erase(t);
    rd.mipmapped.erase(t);
    if (!filtered)
        rd.unfiltered.insert(t);
    if (mipmapped) {
        // Made here rather than by glGenerateMipmap: a software GL runs that
        // as a draw and a wait per level.
        MipLevel level;
        const auto* from = static_cast<const std::uint32_t*>(bgra);
        int lw = w, lh = h;
        for (GLint n = 1; lw > 1 || lh > 1; ++n) {
            level = halfLevel(from, lw, lh);
            glTexImage2D(GL_TEXTURE_2D, n, kTexelFormat, level.w, level.h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         level.texels.data());
            lw = level.w;
            lh = level.h;
            from = level.texels.data();
        }
        if (filtered)
            rd.mipmapped.insert(t);
    }
    rd.appliedTexture = t;
    return t;
}

// A new w x h texture and a framebuffer drawing into it, left bound; false
// when the GL cannot draw into it.
bool makeFramebuffer(Framebuffer& f, int w, int h)
{
    f.colour = newTexture(w, h, nullptr, false, false);
    glGenFramebuffers(1, &f.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.colour, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void dropFramebuffer(Framebuffer& f)
{
    if (!f.fbo)
        return;
    glDeleteFramebuffers(1, &f.fbo);
    glDeleteTextures(1, &f.colour);
    f = Framebuffer{};
}

// Whether a texture is a filtered picture's (not the plain white one): only
// those are drawn untinted, so only their untinted programs are warmed.
bool filteredPicture(GLuint texture)
{
    return texture != 0 && texture != rd.white && rd.unfiltered.count(texture) == 0;
}

bool current(unsigned texture, unsigned generation)
{
    return texture != 0 && generation == rd.generation && rd.ready;
}

bool fitOnShelf(Page& pg, int w, int h, int& x, int& y)
{
    if (pg.shelfX + w > kPageSize) {
        pg.shelfY += pg.shelfH;
        pg.shelfX = 0;
        pg.shelfH = 0;
    }
    if (pg.shelfY + h > pg.height)
        return false;
    x = pg.shelfX;
    y = pg.shelfY;
    pg.shelfX += w;
    pg.shelfH = std::max(pg.shelfH, h);
    return true;
}

// How the frames of an image lie on its texture: columns and rows of cells
// (a frame and its border), laid out to fit a shared page when they can.
void frameLayout(const TImage& img, int& cols, int& rows)
{
    const int frames = static_cast<int>(img.frames.size());
    const int cellW = img.width + 2, cellH = img.height + 2;
    cols = std::clamp(rd.maxTexture / std::max(1, cellW), 1, std::max(1, frames));
    const int sharedCols = std::clamp(kLargestShared / std::max(1, cellW), 1, std::max(1, frames));
    if (((frames + sharedCols - 1) / sharedCols) * cellH <= kLargestShared)
        cols = sharedCols;
    rows = (frames + cols - 1) / cols;
}

// A place for a w x h block on a page of the filter kind; false when the
// block is too large to share.
bool placeOnPage(bool filtered, int w, int h, TImage& img)
{
    if (w > kLargestShared || h > kLargestShared)
        return false;
    for (size_t i = 0; i < rd.pages.size(); ++i) {
        Page& pg = rd.pages[i];
        if (pg.texture != 0 && pg.filtered == filtered && fitOnShelf(pg, w, h, img.atlasX, img.atlasY)) {
            img.page = static_cast<int>(i);
            ++pg.users;
            return true;
        }
    }
    Page pg;
    pg.filtered = filtered;
    pg.height = std::max(h, rd.newPageHeight);
    pg.texture = newTexture(kPageSize, pg.height, nullptr, filtered, false);
    fitOnShelf(pg, w, h, img.atlasX, img.atlasY);
    pg.users = 1;
    // A page given back leaves its place for the next one.
    const auto freed = std::find_if(rd.pages.begin(), rd.pages.end(), [](const Page& p) { return p.texture == 0; });
    img.page = static_cast<int>(freed - rd.pages.begin());
    if (freed == rd.pages.end())
        rd.pages.push_back(pg);
    else
        *freed = pg;
    return true;
}

// Whether a picture keeps its own mipmapped texture and a twin on a page:
// small filtered ones (tiles, particles), drawn by the dozen among others.
bool twinned(const TImage& img)
{
    return (img.flags & MIPMAPPEDIMAGE) && (img.flags & FILTEREDIMAGE) && img.width <= kTwinFrame &&
           img.height <= kTwinFrame;
}

void addTwin(GLuint texture, int w, int h, const uint32_t* pixels)
{
    TImage place;
    if (!placeOnPage(true, w, h, place))
        return;
    const Page& pg = rd.pages[static_cast<size_t>(place.page)];
    glBindTexture(GL_TEXTURE_2D, pg.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, place.atlasX, place.atlasY, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, texture);
    rd.appliedTexture = texture;
    rd.twins[texture] = {place.page, place.atlasX, place.atlasY};
}

// A picture gives up its place on a page; the last one gives the page back
// (a software GL gives the texels back to the heap, which keeps them until
// trimmed).
void leavePage(int page)
{
    Page& pg = rd.pages[static_cast<size_t>(page)];
    if (--pg.users > 0)
        return;
    rd.freedSinceTrim += static_cast<size_t>(kPageSize) * pg.height * sizeof(uint32_t);
    const GLuint t = pg.texture;
    pg = Page{};
    releaseTexture(t, rd.generation);
}

// The turned copy goes with its picture's texture.
void dropTurnedCopy(GLuint texture)
{
    const auto it = rd.turnedCopies.find(texture);
    if (it == rd.turnedCopies.end())
        return;
    const GLuint copy = it->second.texture;
    rd.turnedCopies.erase(it);
    releaseTexture(copy, rd.generation);
}

// The twin's place is given up with its picture's texture.
void dropTwin(GLuint texture)
{
    const auto it = rd.twins.find(texture);
    if (it == rd.twins.end())
        return;
    const int page = it->second.page;
    rd.twins.erase(it);
    leavePage(page);
}

} // namespace

bool rendererInit(bool coreProfile)
{
    rd = Renderer{};
    rd.core = coreProfile;
    static unsigned generations = 0;
    rd.generation = ++generations;
    for (int k = 0; k < PROGRAMS; ++k)
        if (!buildProgram(static_cast<ProgramKind>(k)))
            return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &rd.maxTexture);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    rd.software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                  renderer.find("Software Rasterizer") != std::string::npos;
    const char* extensions = rd.core ? nullptr : reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    rd.fences = rd.core || (extensions && std::strstr(extensions, "GL_ARB_sync"));
    if (rd.core) {
        glGenVertexArrays(1, &rd.vao);
        glBindVertexArray(rd.vao);
    }
    glGenBuffers(1, &rd.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, rd.vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    if (rd.core) {
        glGenSamplers(1, &rd.magSampler);
        glSamplerParameteri(rd.magSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(rd.magSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(rd.magSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(rd.magSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const uint32_t whitePixel = 0xFFFFFFFFu;
    rd.white = newTexture(1, 1, &whitePixel, false, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    rd.verts.reserve(6 * 4096);
    rd.ready = true;
    return true;
}

// A software GL builds the code of each mix of program, blend and texture
// filter on its first draw, which stalls that frame. Every mix the game uses
// is drawn once here, one pixel at alpha 0 in a corner the first cls clears.
void warmUp()
{
    const uint32_t px[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::vector<GLuint> textures = {rd.white};
    for (int filtered = 0; filtered < 2; ++filtered)
        for (int mip = 0; mip < 2; ++mip)
            textures.push_back(newTexture(2, 2, px, filtered != 0, mip != 0));
    const Vertex tri[3] = {{0.f, 0.f, 0.5f, 0.5f, 0u}, {1.f, 0.f, 0.5f, 0.5f, 0u}, {0.f, 1.f, 0.5f, 0.5f, 0u}};
    rd.verts.assign(tri, tri + 3);
    upload(rd.verts.data(), 3);
    for (GLuint t : textures)
        for (int blend : {SOLIDBLEND, MASKBLEND, ALPHABLEND, LIGHTBLEND, SHADEBLEND})
            for (bool tinted : {true, false}) {
                Batch b;
                b.texture = t;
                b.blend = blend;
                b.tinted = tinted;
                if (!tinted && (!filteredPicture(t) || programFor(b) != UNTINTED))
                    continue; // never drawn so
                b.vp[2] = rd.picW;
                b.vp[3] = rd.picH;
                b.count = 3;
                drawBatch(b);
                if (rd.mipmapped.count(t)) {
                    b.texelScale = 1e9f; // and with the full-size-level sampler
                    drawBatch(b);
                }
            }
    glFinish();
    for (size_t i = 1; i < textures.size(); ++i)
        glDeleteTextures(1, &textures[i]);
    rd.appliedTexture = ~0u;
    startFrame();
}

void rendererResize(int w, int h)
{
    if (!rd.ready || (w == rd.picW && h == rd.picH))
        return;
    flush();
    const bool first = rd.picW == 0;
    rd.picW = w;
    rd.picH = h;
    dropFramebuffer(rd.picture);
    rd.box = fitLetterbox(rd.picW, rd.picH, rd.drawW, rd.drawH);
    rd.lastWhole = false;
    applyTargetViewport();
    setScreenUniforms();
    if (first)
        warmUp();
}

void rendererDrawable(int drawableW, int drawableH)
{
    if (!rd.ready || (drawableW == rd.drawW && drawableH == rd.drawH))
        return;
    flush();
    rd.drawW = drawableW;
    rd.drawH = drawableH;
    rd.box = fitLetterbox(rd.picW, rd.picH, rd.drawW, rd.drawH);
    rd.lastWhole = false; // a new back buffer
    rd.probed = false;
    applyTargetViewport();
    rd.appliedScissorBox[0] = -1;
}

namespace {

// Two hashes of one draw only agree when it is the same draw: the same
// texture, blend, clip and vertices.
uint64_t mixHash(uint64_t h, uint32_t word)
{
    h ^= word;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

uint64_t drawHash(const Batch& kind, const Vertex* v, size_t count)
{
    uint64_t h = 0xcbf29ce484222325ull;
    h = mixHash(h, kind.texture);
    h = mixHash(h, static_cast<uint32_t>(kind.blend));
    for (int c : kind.vp)
        h = mixHash(h, static_cast<uint32_t>(c));
    for (size_t i = 0; i < count; ++i) {
        uint32_t w[4];
        std::memcpy(w, &v[i], sizeof w);
        for (uint32_t x : w)
            h = mixHash(h, x);
        h = mixHash(h, v[i].rgba);
    }
    return h;
}

// Window pixel columns/rows of picture coordinates, widened by a pixel.
int windowX(float x, bool high)
{
    const double wx = rd.box.x + static_cast<double>(x) * rd.box.w / std::max(1, rd.picW);
    return high ? static_cast<int>(std::ceil(wx)) + 1 : static_cast<int>(std::floor(wx)) - 1;
}
int windowY(float y, bool high)
{
    const double wy = rd.box.y + static_cast<double>(y) * rd.box.h / std::max(1, rd.picH);
    return high ? static_cast<int>(std::ceil(wy)) + 1 : static_cast<int>(std::floor(wy)) - 1;
}

// The cells a record's bounds touch, clamped to the grid.
Cells::Span cellRange(const Record& r)
{
    const Cells& g = rd.cells;
    return {std::max(0, (windowX(r.x0, false) - rd.box.x) / kCell), std::max(0, (windowY(r.y0, false) - rd.box.y) / kCell),
            std::min(g.cols, (windowX(r.x1, true) - rd.box.x) / kCell + 1),
            std::min(g.rows, (windowY(r.y1, true) - rd.box.y) / kCell + 1)};
}

void markCells(const Cells::Span& c)
{
    if (c.empty())
        return;
    for (int y = c.r0; y < c.r1; ++y)
        std::fill_n(rd.cells.dirty.begin() + y * rd.cells.cols + c.c0, c.c1 - c.c0, uint8_t{1});
}

void sumCells()
{
    Cells& g = rd.cells;
    const int w = g.cols + 1;
    g.sum.assign(static_cast<size_t>(w) * (g.rows + 1), 0);
    for (int y = 0; y < g.rows; ++y) {
        const uint8_t* row = g.dirty.data() + static_cast<size_t>(y) * g.cols;
        const int* above = g.sum.data() + static_cast<size_t>(y) * w + 1;
        int* out = g.sum.data() + static_cast<size_t>(y + 1) * w + 1;
        int run = 0;
        for (int x = 0; x < g.cols; ++x) {
            run += row[x];
            out[x] = above[x] + run;
        }
    }
}

int dirtyIn(const Cells::Span& c)
{
    const Cells& g = rd.cells;
    const int w = g.cols + 1;
    return g.sum[c.r1 * w + c.c1] - g.sum[c.r0 * w + c.c1] - g.sum[c.r1 * w + c.c0] + g.sum[c.r0 * w + c.c0];
}

// The dirty cells of `in` as rectangles: runs along each row, joined with the
// same run of the row above.
void buildSpans(const Cells::Span& in, std::vector<Cells::Span>& out)
{
    Cells& g = rd.cells;
    out.clear();
    g.open.clear();
    for (int y = in.r0; y < in.r1; ++y) {
        g.nextOpen.clear();
        size_t k = 0;
        const uint8_t* row = g.dirty.data() + static_cast<size_t>(y) * g.cols;
        for (int x = in.c0; x < in.c1;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < in.c1 && row[x])
                ++x;
            while (k < g.open.size() && out[g.open[k]].c0 < x0)
                ++k;
            if (k < g.open.size() && out[g.open[k]].c0 == x0 && out[g.open[k]].c1 == x) {
                out[g.open[k]].r1 = y + 1;
                g.nextOpen.push_back(g.open[k++]);
            } else {
                out.push_back({x0, y, x, y + 1});
                g.nextOpen.push_back(out.size() - 1);
            }
        }
        g.open.swap(g.nextOpen);
    }
}

// A span's rectangle in picture coordinates.
void spanRect(const Cells::Span& sp, float& x0, float& y0, float& x1, float& y1)
{
    const Letterbox& b = rd.box;
    const auto px = [&](int c) {
        return static_cast<float>(std::min(c * kCell, b.w)) * rd.picW / std::max(1, b.w);
    };
    const auto py = [&](int r) {
        return static_cast<float>(std::min(r * kCell, b.h)) * rd.picH / std::max(1, b.h);
    };
    x0 = px(sp.c0);
    x1 = px(sp.c1);
    y0 = py(sp.r0);
    y1 = py(sp.r1);
}

// A span's window pixels (left, top, right, bottom), within the picture's box.
void spanPixels(const Cells::Span& sp, int out[4])
{
    const Letterbox& b = rd.box;
    out[0] = b.x + sp.c0 * kCell;
    out[1] = b.y + sp.r0 * kCell;
    out[2] = std::min(b.x + sp.c1 * kCell, b.x + b.w);
    out[3] = std::min(b.y + sp.r1 * kCell, b.y + b.h);
}

// The batch of the kind a draw goes into: the latest one of its kind that
// nothing queued since overlaps, or a new one at the end.
size_t batchFor(BatchList& list, const Batch& d)
{
    const size_t n = list.count;
    const float area = (d.x1 - d.x0) * (d.y1 - d.y0);
    const auto join = [&](Batch& p) {
        p.texelScale = std::min(p.texelScale, d.texelScale);
        p.slanted = p.slanted || d.slanted;
        p.x0 = std::min(p.x0, d.x0);
        p.y0 = std::min(p.y0, d.y0);
        p.x1 = std::max(p.x1, d.x1);
        p.y1 = std::max(p.y1, d.y1);
        p.area += area;
    };
    for (size_t k = 0; k < n && k < static_cast<size_t>(kMergeDepth); ++k) {
        Batch& p = list[n - 1 - k];
        if (p.sameKind(d)) {
            join(p);
            return n - 1 - k;
        }
        if (p.overlaps(d))
            break;
    }
    // Tiles and their shadows take turns on one texture, in white and in
    // black: a small side drawn with the colour costs less than a batch more.
    if (n > 0) {
        Batch& p = list[n - 1];
        if (p.tinted != d.tinted && (d.tinted ? p.area : area) <= kTintJoinArea && p.sameBut(d)) {
            p.tinted = true;
            join(p);
            return n - 1;
        }
    }
    if (n == list.batches.size())
        list.batches.emplace_back();
    Batch& b = list[n];
    b = d;
    b.area = area;
    b.head = b.tail = -1;
    return list.count++;
}

void addRedraw(const Batch& kind, float x0, float y0, float x1, float y1, const Vertex* v, size_t count,
               const int* cut = nullptr)
{
    Batch d;
    d.texture = kind.texture;
    d.blend = kind.blend;
    d.tinted = kind.tinted;
    d.texelScale = kind.texelScale;
    d.slanted = !isUpright(v, count);
    std::copy(kind.vp, kind.vp + 4, d.vp);
    if (cut)
        std::copy(cut, cut + 4, d.cut);
    d.x0 = x0;
    d.y0 = y0;
    d.x1 = x1;
    d.y1 = y1;
    const size_t slot = batchFor(rd.redraw, d);
    rd.redraw.pool.insert(rd.redraw.pool.end(), v, v + count);
    rd.redraw.took(slot, count);
}

// Whether the copy of the covering first draw `r` is there to take back,
// making it once the draw has stayed long enough.
bool underFor(const Record& r, const Batch& kind)
{
    Under& u = rd.under;
    const Letterbox& bx = rd.box;
    if (u.hash == r.hash && u.w == bx.w && u.h == bx.h)
        return true;
    u.frames = u.seen == r.hash ? u.frames + 1 : 1;
    u.seen = r.hash;
    if (u.frames < kUnderSettle)
        return false;
    if (!u.target.fbo || u.w != bx.w || u.h != bx.h) {
        dropFramebuffer(u.target);
        u = Under{};
        const bool complete = makeFramebuffer(u.target, bx.w, bx.h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            dropFramebuffer(u.target);
            u = Under{};
            u.seen = r.hash;
            u.frames = std::numeric_limits<int>::min(); // not again for this draw
            return false;
        }
        u.w = bx.w;
        u.h = bx.h;
    }
    // Drawn as the window would draw it (the same viewport size, the same
    // pixel centres), but upside down: its rows then lie in memory as the
    // window's do, and a copy between them is a plain copy of bytes.
    glBindFramebuffer(GL_FRAMEBUFFER, u.target.fbo);
    glViewport(0, 0, u.w, u.h);
    std::vector<Vertex> mirrored(rd.pending.pool.begin() + r.first, rd.pending.pool.begin() + r.first + r.count);
    for (Vertex& v : mirrored)
        v.y = static_cast<float>(rd.picH) - v.y;
    upload(mirrored.data(), mirrored.size());
    Batch b = kind;
    b.first = 0;
    b.count = r.count;
    std::fill(b.cut, b.cut + 4, 0);
    drawBatch(b);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    applyTargetViewport();
    u.hash = r.hash;
    u.source = r.texture;
    return true;
}

// The copy goes once the picture it was made from is written or deleted: its
// texture's name may come back for another.
void forgetStaleUnder()
{
    if (rd.under.hash != 0 && rd.touched.count(rd.under.source) != 0)
        rd.under.hash = 0;
}

// Draws this frame over the back buffer's last one where they differ; false
// when the whole frame is to be drawn instead.
bool drawChanges()
{
    const Letterbox& bx = rd.box;
    if (!rd.lastWhole || rd.lastCls[0] != rd.clsR || rd.lastCls[1] != rd.clsG || rd.lastCls[2] != rd.clsB ||
        bx.w <= 0 || bx.h <= 0)
        return false;
    markChanges(rd.records, rd.lastRecords, [](const Record& r) { return rd.touched.count(r.texture) != 0; },
                rd.changes);
    Cells& g = rd.cells;
    g.cols = (bx.w + kCell - 1) / kCell;
    g.rows = (bx.h + kCell - 1) / kCell;
    g.dirty.assign(static_cast<size_t>(g.cols) * g.rows, 0);
    g.ranges.resize(rd.records.size());
    for (size_t i = 0; i < rd.records.size(); ++i) {
        g.ranges[i] = cellRange(rd.records[i]);
        if (rd.records[i].changed)
            markCells(g.ranges[i]);
    }
    for (const Record& r : rd.lastRecords)
        if (r.changed)
            markCells(cellRange(r));
    // A slanted edge cut by a cell would move by a rounding: a draw that is
    // not an upright rectangle is redrawn whole or not at all.
    sumCells();
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rd.records.size(); ++i) {
            const Cells::Span& c = g.ranges[i];
            if (rd.records[i].upright || c.empty())
                continue;
            const int hit = dirtyIn(c);
            if (hit > 0 && hit < c.size()) {
                markCells(c);
                grew = true;
            }
        }
        if (grew)
            sumCells();
    }
    const int dirty = g.sum.back();
    if (dirty > kMostChanged * g.cols * g.rows)
        return false;
    rd.redraw.clear();
    if (dirty > 0) {
        buildSpans({0, 0, g.cols, g.rows}, g.spans);
        // The changed cells start from the clear colour, as cls would leave
        // them, unless the frame starts with an opaque picture over all of it.
        const Record* first = rd.records.empty() ? nullptr : &rd.records.front();
        const Batch* firstKind = first ? &rd.pending[first->slot] : nullptr;
        const bool covered = first && first->upright && firstKind->blend == SOLIDBLEND && first->x0 <= 0 &&
                             first->y0 <= 0 && first->x1 >= rd.picW && first->y1 >= rd.picH && firstKind->vp[0] <= 0 &&
                             firstKind->vp[1] <= 0 && firstKind->vp[0] + firstKind->vp[2] >= rd.picW &&
                             firstKind->vp[1] + firstKind->vp[3] >= rd.picH;
        Batch clear;
        clear.blend = SOLIDBLEND;
        clear.vp[2] = rd.picW;
        clear.vp[3] = rd.picH;
        const uint32_t c = static_cast<uint32_t>(rd.clsR) | static_cast<uint32_t>(rd.clsG) << 8 |
                           static_cast<uint32_t>(rd.clsB) << 16 | 0xFF000000u;
        const bool copied = covered && underFor(*first, *firstKind);
        if (!covered)
            for (const Cells::Span& sp : g.spans) {
                float x0, y0, x1, y1;
                spanRect(sp, x0, y0, x1, y1);
                const Vertex q[6] = {{x0, y0, 0.5f, 0.5f, c}, {x1, y0, 0.5f, 0.5f, c}, {x1, y1, 0.5f, 0.5f, c},
                                     {x0, y0, 0.5f, 0.5f, c}, {x1, y1, 0.5f, 0.5f, c}, {x0, y1, 0.5f, 0.5f, c}};
                addRedraw(clear, x0, y0, x1, y1, q, 6);
            }
        // Then every draw of the frame that reaches them, in order: whole when
        // it lies inside changed cells, else clipped to them.
        std::vector<Vertex> piece;
        for (size_t i = 0; i < rd.records.size(); ++i) {
            const Record& r = rd.records[i];
            const Cells::Span& cr = g.ranges[i];
            if (cr.empty())
                continue;
            const int hit = dirtyIn(cr);
            if (hit == 0)
                continue;
            if (copied && &r == first)
                continue; // copied back below, before the draws over it
            const Batch& kind = rd.pending[r.slot];
            const Vertex* v = rd.pending.pool.data() + r.first;
            if (hit == cr.size()) {
                addRedraw(kind, r.x0, r.y0, r.x1, r.y1, v, r.count);
                continue;
            }
            // Cut along the draw's own changed cells, not the window's spans:
            // spans that differ only outside it make one piece.
            buildSpans(cr, g.local);
            for (const Cells::Span& sp : g.local) {
                float x0, y0, x1, y1;
                spanRect(sp, x0, y0, x1, y1);
                const float bx0 = std::max(x0, r.x0), by0 = std::max(y0, r.y0);
                const float bx1 = std::min(x1, r.x1), by1 = std::min(y1, r.y1);
                if (r.nearest) {
                    // Clipped texels would be picked from recomputed
                    // coordinates: the draw goes whole, cut by the scissor.
                    int cut[4];
                    spanPixels(sp, cut);
                    addRedraw(kind, bx0, by0, bx1, by1, v, r.count, cut);
                    continue;
                }
                piece.clear();
                clipQuad(v, x0, y0, x1, y1, piece);
                if (!piece.empty())
                    addRedraw(kind, bx0, by0, bx1, by1, piece.data(), piece.size());
            }
        }
        if (copied) {
            // One copy of bytes per span, from the texture to the window: a
            // software GL takes a blit without scaling, scissor or flip in
            // memory as one.
            if (rd.appliedScissor)
                glDisable(GL_SCISSOR_TEST);
            rd.appliedScissor = false;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, rd.under.target.fbo);
            for (const Cells::Span& sp : g.spans) {
                int px[4];
                spanPixels(sp, px);
                // The copy's rows run from the box's top; the window's GL rows from its bottom.
                glBlitFramebuffer(px[0] - bx.x, px[1] - bx.y, px[2] - bx.x, px[3] - bx.y, px[0], rd.drawH - px[1],
                                  px[2], rd.drawH - px[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        }
    }
    rd.redrawVerts.clear();
    rd.redraw.gather(rd.redrawVerts);
    if (!rd.redrawVerts.empty()) {
        upload(rd.redrawVerts.data(), rd.redrawVerts.size());
        for (size_t i = 0; i < rd.redraw.count; ++i)
            drawBatch(rd.redraw[i]);
    }
    rd.clearPending = false;
    keepPending(); // kept for grabs, not drawn
    return true;
}

// The pixel checked after each swap: the middle of the picture.
void readProbe(uint8_t out[4])
{
    glReadPixels(rd.box.x + rd.box.w / 2, rd.drawH - rd.box.y - rd.box.h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// With VELMORA_CHECK_REDRAW set, every frame drawn over the last one is drawn
// again whole and the two compared; differing pixels are reported.
void checkRedraw()
{
    const Letterbox& bx = rd.box;
    const int gy = rd.drawH - bx.y - bx.h;
    std::vector<uint32_t> part(static_cast<size_t>(bx.w) * bx.h), whole(part.size());
    glReadPixels(bx.x, gy, bx.w, bx.h, GL_BGRA, GL_UNSIGNED_BYTE, part.data());
    redrawKept();
    glReadPixels(bx.x, gy, bx.w, bx.h, GL_BGRA, GL_UNSIGNED_BYTE, whole.data());
    size_t differ = 0;
    int most = 0;
    for (size_t i = 0; i < part.size(); ++i)
        if ((part[i] & 0xFFFFFFu) != (whole[i] & 0xFFFFFFu)) {
            ++differ;
            for (int sh = 0; sh < 24; sh += 8)
                most = std::max(most, std::abs(int((part[i] >> sh) & 255) - int((whole[i] >> sh) & 255)));
            if (std::getenv("VELMORA_CHECK_VERBOSE"))
                std::fprintf(stderr, "  at %zu,%zu %06x vs %06x\n", i % bx.w, i / bx.w, part[i] & 0xFFFFFFu, whole[i] & 0xFFFFFFu);
        }
    if (differ > 0)
        std::fprintf(stderr, "Redraw differs from the whole frame in %zu pixels, by up to %d\n", differ, most);
}

// Drawn since the screen began, counted so that a wrap of the frame count
// cannot fool it.
bool drawnThisScene(const TImage& img)
{
    return img.lastDrawn - sceneStart <= frameCount - sceneStart;
}

// Whether the picture's texture can go now and come back from its file.
bool evictable(const TImage& img)
{
    return !drawnThisScene(img) && !img.evicted && !img.dirty && img.pixelsFreed &&
           current(img.texture, img.textureGen);
}

// The shared page holding the picture's block or its twin; -1 for none, or
// when its texture is gone.
int sharedPage(const TImage& img)
{
    if (!current(img.texture, img.textureGen))
        return -1;
    if (img.page >= 0)
        return img.page;
    const auto twin = rd.twins.find(img.texture);
    return twin == rd.twins.end() ? -1 : twin->second.page;
}

void evict(TImage& img)
{
    releaseImage(img);
    img.texture = 0;
    img.page = -1;
    img.evicted = true;
    ++img.residency;
}

// Pictures from files the screen has not drawn since it began: their textures
// go, their file's bytes stay (a fraction of the size). A shared page goes
// only as a whole, when the screen drew none of the pictures on it: a page
// keeps every texel while any picture on it is left.
void evictUndrawn()
{
    std::vector<int> idle(rd.pages.size(), 0);
    forEachLoadedPicture([&](TImage& img) {
        const int page = sharedPage(img);
        if (page >= 0) {
            if (evictable(img))
                ++idle[static_cast<size_t>(page)];
            return;
        }
        if (!evictable(img) || twinned(img))
            return;
        size_t bytes = static_cast<size_t>(img.texW) * img.texH * sizeof(uint32_t);
        if (img.flags & MIPMAPPEDIMAGE)
            bytes += bytes / 3;
        if (bytes >= kEvictBytes && keepSourceBytes(img))
            evict(img);
    });
    // Pictures made in code share pages too: a page with one counts more
    // users than idle pictures, and stays.
    for (size_t i = 0; i < rd.pages.size(); ++i)
        if (rd.pages[i].texture == 0 || idle[i] != rd.pages[i].users)
            idle[i] = 0;
    forEachLoadedPicture([&](TImage& img) {
        const int page = sharedPage(img);
        if (page >= 0 && idle[static_cast<size_t>(page)] > 0 && evictable(img) && keepSourceBytes(img))
            evict(img);
    });
}

} // namespace

void sceneBegins()
{
    sceneStart = ++frameCount;
}

void rendererPresent(int drawableW, int drawableH)
{
    if (!rd.ready)
        return;
    forgetStaleUnder();
    if (rd.clearPending && drawChanges()) {
        static const bool check = std::getenv("VELMORA_CHECK_REDRAW") != nullptr;
        if (check)
            checkRedraw();
    } else {
        flush();
    }
    // What the back buffer holds is the next frame's starting point when this
    // frame began with cls and all of it went to the window.
    rd.lastWhole = rd.incremental && rd.cleared && rd.target == Target::Window;
    rd.lastRecords.swap(rd.records);
    rd.records.clear();
    rd.cleared = false;
    rd.touched.clear();
    rd.lastCls[0] = rd.clsR;
    rd.lastCls[1] = rd.clsG;
    rd.lastCls[2] = rd.clsB;
    rd.probed = rd.incremental;
    if (rd.probed)
        readProbe(rd.probe);
    // The batches stay until the next cls: a grab after the flip still gets
    // this frame, as a frame drawn without cls goes on from this one.
    if (rd.verts.size() > kKeptVertices)
        startFrame();
    rd.presented = true;
    ++frameCount;
    if (sceneStart != 0 && frameCount - sceneStart == kSceneSettle)
        evictUndrawn();
    // Loading frees pictures by the hundred, and a screen's set-up leaves
    // holes; the heap keeps the freed pages unless asked to give them back
    // (after much is freed, or every few seconds; never per frame).
    if (rd.freedSinceTrim > (8u << 20) || ++rd.framesSinceTrim >= kTrimFrames) {
        malloc_trim(0);
        rd.freedSinceTrim = 0;
        rd.framesSinceTrim = 0;
    }
    rd.slantedScene = false;
    rendererDrawable(drawableW, drawableH);
}

void rendererSwapped()
{
    if (!rd.probed)
        return;
    rd.probed = false;
    // A driver that stops keeping the back buffer gets whole frames from now on.
    uint8_t now[4];
    readProbe(now);
    if (std::memcmp(now, rd.probe, sizeof now) != 0) {
        rd.incremental = false;
        rd.lastWhole = false;
    }
}

void rendererProbeBackBuffer(void (*swap)())
{
    rd.incremental = false;
    if (!rd.software || std::getenv("VELMORA_FULL_REDRAW"))
        return;
    // Two near-black frames; each must still be in the back buffer after its swap.
    if (rd.appliedScissor)
        glDisable(GL_SCISSOR_TEST);
    rd.appliedScissor = false;
    bool kept = true;
    for (const uint8_t level : {uint8_t{3}, uint8_t{0}}) {
        glClearColor(level / 255.f, level / 255.f, level / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        swap();
        uint8_t px[4] = {1, 1, 1, 1};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        kept = kept && px[0] == level && px[1] == level && px[2] == level;
    }
    rd.incremental = kept;
}

void rendererShutdown()
{
    if (!rd.ready)
        return;
    // Textures die with the context; the generation tells images to upload again.
    rd.ready = false;
    for (GLsync f : rd.scenes)
        glDeleteSync(f);
    rd.scenes.clear();
    rd.remakes.clear(); // the workers finish them for nobody
    rd.verts.clear();
}

bool windowOpen()
{
    return rd.ready;
}

void cls()
{
    if (!rd.ready)
        return;
    // What was drawn before is covered: drop what is still pending.
    startFrame();
    rd.presented = false;
    const auto& st = state();
    rd.clsR = st.clsR;
    rd.clsG = st.clsG;
    rd.clsB = st.clsB;
    rd.records.clear();
    rd.cleared = true;
    if (rd.incremental && rd.target == Target::Window) {
        rd.clearPending = true; // flip clears what changed, or all
        return;
    }
    clearNow();
}

namespace {

void clearNow()
{
    const Letterbox& bx = rd.box;
    const bool fills = rd.target == Target::Picture || (bx.w == rd.drawW && bx.h == rd.drawH);
    if (fills) {
        if (rd.appliedScissor)
            glDisable(GL_SCISSOR_TEST);
        rd.appliedScissor = false;
    } else {
        // The bars around the picture, black, then the picture alone.
        glEnable(GL_SCISSOR_TEST);
        rd.appliedScissor = true;
        glClearColor(0.f, 0.f, 0.f, 1.f);
        const int top = rd.drawH - bx.y - bx.h; // GL rows below the picture
        const int bars[4][4] = {{0, 0, bx.x, rd.drawH},
                                {bx.x + bx.w, 0, rd.drawW - bx.x - bx.w, rd.drawH},
                                {bx.x, 0, bx.w, top},
                                {bx.x, top + bx.h, bx.w, rd.drawH - top - bx.h}};
        for (const auto& bar : bars)
            if (bar[2] > 0 && bar[3] > 0) {
                glScissor(bar[0], bar[1], bar[2], bar[3]);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        glScissor(bx.x, top, bx.w, bx.h);
        rd.appliedScissorBox[0] = -1;
    }
    glClearColor(rd.clsR / 255.f, rd.clsG / 255.f, rd.clsB / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The frames' block on a texture, into the picture's atlasCols, atlasW and
// atlasH; false, with nothing changed, when the driver cannot hold it.
bool layOutBlock(TImage& img)
{
    int cols = 1, rows = 1;
    frameLayout(img, cols, rows);
    const int w = cols * (img.width + 2), h = rows * (img.height + 2);
    if (w > rd.maxTexture || h > rd.maxTexture)
        return false;
    img.atlasCols = cols;
    img.atlasW = w;
    img.atlasH = h;
    return true;
}

// A new place for the picture's block: on a shared page when it fits and
// needs no mipmaps, else a texture of its own. The block is written there when
// given; only a picture without mipmaps may come without it.
void placeBlock(TImage& img, const uint32_t* block)
{
    img.page = -1;
    img.atlasX = img.atlasY = 0;
    const bool filtered = img.flags & FILTEREDIMAGE;
    if (!(img.flags & MIPMAPPEDIMAGE) && placeOnPage(filtered, img.atlasW, img.atlasH, img)) {
        const Page& pg = rd.pages[static_cast<size_t>(img.page)];
        if (block) {
            glBindTexture(GL_TEXTURE_2D, pg.texture);
            rd.appliedTexture = pg.texture;
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, img.atlasX, img.atlasY, img.atlasW, img.atlasH, GL_BGRA,
                            GL_UNSIGNED_BYTE, block);
        }
        img.texture = pg.texture;
        img.texW = kPageSize;
        img.texH = pg.height;
    } else {
        img.texture = newTexture(img.atlasW, img.atlasH, block, filtered, img.flags & MIPMAPPEDIMAGE);
        img.texW = img.atlasW;
        img.texH = img.atlasH;
    }
}

WorkerPool& workers()
{
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1);
    return pool;
}

// An evicted picture without mipmaps takes its place at once and is decoded
// on a worker until the frame's first draw: a screen coming back brings
// dozens of them in its first frame. False when it is made here instead.
bool remakeLater(TImage& img)
{
    if ((img.flags & MIPMAPPEDIMAGE) || !layOutBlock(img))
        return false;
    auto decode = remakeJob(img);
    if (!decode)
        return false;
    placeBlock(img, nullptr);
    // Made from the same bytes: the frames are as opaque as they were.
    img.textureGen = rd.generation;
    img.evicted = false;
    img.dirty = false;
    img.pixelsFreed = true;
    img.lastDrawn = frameCount;
    ++img.residency;
    auto task = std::make_shared<std::packaged_task<std::vector<TPixmap>()>>(std::move(decode));
    Remake r;
    r.frames = task->get_future();
    r.texture = img.texture;
    r.x = img.atlasX;
    r.y = img.atlasY;
    r.width = img.width;
    r.height = img.height;
    r.cols = img.atlasCols;
    r.blockW = img.atlasW;
    r.blockH = img.atlasH;
    rd.remakes.push_back(std::move(r));
    workers().run([task] { (*task)(); });
    return true;
}

// Each frame's box of texels with any alpha.
void findInk(TImage& img)
{
    img.ink.clear();
    for (const TPixmap& f : img.frames) {
        if (f.pixels.size() != static_cast<size_t>(f.width) * f.height)
            return img.ink.clear();
        int x0 = f.width, y0 = f.height, x1 = 0, y1 = 0;
        for (int y = 0; y < f.height; ++y) {
            const uint32_t* row = f.pixels.data() + static_cast<size_t>(y) * f.width;
            int l = 0, r = f.width;
            while (l < r && (row[l] >> 24) == 0)
                ++l;
            if (l == r)
                continue;
            while ((row[r - 1] >> 24) == 0)
                --r;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
        if (x1 <= x0)
            x0 = y0 = x1 = y1 = 0;
        img.ink.push_back({static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                           static_cast<int16_t>(y1)});
    }
}

} // namespace

void prepareImage(TImage& img)
{
    if (!rd.ready)
        return;
    if (img.twin && !img.dirty) {
        TImage& t = *img.twin;
        t.lastDrawn = frameCount;
        if (current(img.texture, img.textureGen) && img.residency == t.residency && !t.evicted)
            return;
        prepareImage(t);
        if (!current(t.texture, t.textureGen))
            return;
        img.residency = t.residency;
        img.texture = t.texture;
        img.textureGen = t.textureGen;
        img.atlasCols = t.atlasCols;
        img.atlasW = t.atlasW;
        img.atlasH = t.atlasH;
        img.page = t.page;
        img.atlasX = t.atlasX;
        img.atlasY = t.atlasY;
        img.texW = t.texW;
        img.texH = t.texH;
        img.opaque = t.opaque;
        img.ink = t.ink;
        for (auto& f : img.frames)
            std::vector<uint32_t>().swap(f.pixels);
        img.pixelsFreed = true;
        return;
    }
    if (img.twin) {
        // Written to: from now on a texture of its own.
        img.twin.reset();
        img.texture = 0;
        img.page = -1;
    }
    if (img.evicted && remakeLater(img))
        return;
    if (img.evicted)
        remakeFrames(img); // from the file's bytes: a millisecond or two
    const bool have = current(img.texture, img.textureGen);
    if (have && !img.dirty)
        return;
    if (have)
        finishRemakes(); // a block still on its way must not land over the new pixels
    if (img.pixelsFreed)
        return; // uploaded to a context that is gone: nothing left to upload
    img.lastDrawn = frameCount; // a picture loaded now counts as drawn in this screen
    if (!layOutBlock(img))
        return; // too large for this driver: the image stays undrawn
    if (have) {
        // Draws of the old pixels go first; kept draws of it count as changed.
        if (pendingUses(img.texture))
            flush();
        rd.touched.insert(img.texture);
    }
    const std::vector<uint32_t> atlas =
        frameBlock(img.frames, img.width, img.height, img.atlasCols, img.atlasW, img.atlasH);
    img.opaque = std::all_of(atlas.begin(), atlas.end(), [](uint32_t p) { return (p >> 24) == 255; });
    findInk(img);
    if (have && img.page >= 0) {
        // Same size on the same page: write it over its old place.
        glBindTexture(GL_TEXTURE_2D, img.texture);
        rd.appliedTexture = img.texture;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, img.atlasX, img.atlasY, img.atlasW, img.atlasH, GL_BGRA,
                        GL_UNSIGNED_BYTE, atlas.data());
    } else {
        if (have) {
            dropTwin(img.texture);
            dropTurnedCopy(img.texture);
            glDeleteTextures(1, &img.texture);
        }
        placeBlock(img, atlas.data());
        if (twinned(img)) // mipmapped, so on a texture of its own
            addTwin(img.texture, img.atlasW, img.atlasH, atlas.data());
    }
    img.textureGen = rd.generation;
    img.dirty = false;
    ++img.residency;
    // The texture holds them now; a second copy in RAM is only weight.
    for (auto& f : img.frames) {
        rd.freedSinceTrim += f.pixels.capacity() * sizeof(uint32_t);
        std::vector<uint32_t>().swap(f.pixels);
    }
    img.pixelsFreed = true;
}

void restorePixels(TImage& img)
{
    if (!img.pixelsFreed)
        return;
    finishRemakes();
    img.pixelsFreed = false;
    const bool have = current(img.texture, img.textureGen);
    std::vector<uint32_t> atlas;
    if (have) {
        atlas.resize(static_cast<size_t>(img.texW) * img.texH);
        glBindTexture(GL_TEXTURE_2D, img.texture);
        rd.appliedTexture = img.texture;
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, atlas.data());
    }
    for (size_t f = 0; f < img.frames.size(); ++f) {
        TPixmap& frame = img.frames[f];
        frame.pixels.assign(static_cast<size_t>(img.width) * img.height, 0u);
        if (!have)
            continue; // the context is gone and the pixels with it
        const int ox = static_cast<int>(img.frameTexX(static_cast<int>(f)));
        const int oy = static_cast<int>(img.frameTexY(static_cast<int>(f)));
        for (int y = 0; y < img.height; ++y)
            std::copy_n(atlas.data() + static_cast<size_t>(oy + y) * img.texW + ox, img.width,
                        frame.pixels.data() + static_cast<size_t>(y) * img.width);
    }
}

namespace {

// Never destroyed: the preload's exit handler may still look at it.
std::vector<std::weak_ptr<TImage>>& waitingImages()
{
    static auto& list = *new std::vector<std::weak_ptr<TImage>>;
    return list;
}

} // namespace

void imageLoaded(const Image& img)
{
    waitingImages().push_back(img);
}

namespace {
bool uploadsHeld = false; // kept over a new context, unlike the renderer's state
} // namespace

void holdUploads(bool hold)
{
    uploadsHeld = hold;
}

void uploadAfterFrame()
{
    if (!uploadsHeld)
        uploadWaitingImages();
}

void uploadWaitingImages()
{
    auto& list = waitingImages();
    if (!rd.ready || list.empty())
        return;
    // Tallest blocks first packs the shelves tightly; the ones dropped since
    // they were loaded (a load that only wanted a size) take no room at all.
    struct Block {
        Image img;
        int w = 0, h = 0;
        bool shares = false;
    };
    std::vector<Block> blocks;
    for (const auto& weak : list)
        if (Image img = weak.lock()) {
            int cols = 1, rows = 1;
            frameLayout(*img, cols, rows);
            const int w = cols * (img->width + 2), h = rows * (img->height + 2);
            const bool shares = (!(img->flags & MIPMAPPEDIMAGE) || twinned(*img)) && w <= kLargestShared &&
                                h <= kLargestShared;
            blocks.push_back({std::move(img), w, h, shares});
        }
    list.clear();
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return a.h != b.h ? a.h > b.h : a.w > b.w;
    });
    for (size_t i = 0; i < blocks.size(); ++i) {
        // A page made now holds what is left of this set of its filter kind.
        const bool filtered = blocks[i].img->flags & FILTEREDIMAGE;
        Page trial;
        trial.height = kPageSize;
        int x = 0, y = 0;
        for (size_t j = i; j < blocks.size(); ++j)
            if (blocks[j].shares && bool(blocks[j].img->flags & FILTEREDIMAGE) == filtered &&
                !fitOnShelf(trial, blocks[j].w, blocks[j].h, x, y))
                break;
        const int used = trial.shelfY + trial.shelfH;
        int height = kPageRows;
        while (height < used && height < kPageSize)
            height *= 2;
        rd.newPageHeight = height;
        prepareImage(*blocks[i].img);
    }
    rd.newPageHeight = kPageSize;
}

void prepareFontPage(FontPage& page)
{
    if (!rd.ready)
        return;
    const bool have = current(page.texture, page.textureGen);
    if (have && !page.dirty)
        return;
    const int w = page.pixels.width, h = page.pixels.height;
    if (have) {
        if (pendingUses(page.texture))
            flush();
        rd.touched.insert(page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        if (h == page.textureH) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, page.pixels.pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, kTexelFormat, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, page.pixels.pixels.data());
            // The frame's glyphs drawn so far sit higher on the taller page
            // (heights double, so the scaling is exact): a grab draws them again.
            const float k = static_cast<float>(page.textureH) / static_cast<float>(h);
            for (const Batch& b : rd.done)
                if (b.texture == page.texture)
                    for (size_t i = b.first; i < b.first + b.count; ++i)
                        rd.verts[i].v *= k;
            page.textureH = h;
        }
        rd.appliedTexture = page.texture;
    } else {
        page.texture = newTexture(w, h, page.pixels.pixels.data(), true, false);
        page.textureGen = rd.generation;
        page.textureH = h;
    }
    page.dirty = false;
}

void releaseTexture(unsigned texture, unsigned generation)
{
    if (!current(texture, generation))
        return;
    const GLuint t = texture;
    if (pendingUses(t))
        flush();
    rd.touched.insert(t); // its name may come back for another texture
    for (Remake& r : rd.remakes)
        if (r.texture == t)
            r.texture = 0;
    glDeleteTextures(1, &t);
    if (rd.appliedTexture == t)
        rd.appliedTexture = ~0u;
    // A grab must not draw the kept batches with a texture that is gone.
    for (Batch& b : rd.done)
        if (b.texture == t)
            b.count = 0;
}

namespace {

// Whether the draw's bounds cover enough picture pixels that blending them
// costs more than a batch break.
bool largeDraw(const Batch& d)
{
    return (d.x1 - d.x0) * (d.y1 - d.y0) >= 128.f * 128.f;
}

// A draw's bounds, picture pixels.
void bounds(const Vertex* v, int count, Batch& d)
{
    d.x0 = d.x1 = v[0].x;
    d.y0 = d.y1 = v[0].y;
    for (int i = 1; i < count; ++i) {
        d.x0 = std::min(d.x0, v[i].x);
        d.x1 = std::max(d.x1, v[i].x);
        d.y0 = std::min(d.y0, v[i].y);
        d.y1 = std::max(d.y1, v[i].y);
    }
}

// Texel coordinates to texture coordinates here, not in the vertex shader: a
// uniform per texture would make the driver take new constants at every batch.
void appendVertices(std::vector<Vertex>& out, const Vertex* v, int count, int texW, int texH)
{
    const float w = static_cast<float>(texW), h = static_cast<float>(texH);
    for (int i = 0; i < count; ++i) {
        Vertex t = v[i];
        t.u /= w;
        t.v /= h;
        out.push_back(t);
    }
}

// Picture pixels per texel along the less stretched side of a quad whose
// texels run along its edges; 0 for anything else.
float texelScale(const Vertex* v, int count)
{
    if (count != 6 || v[0].v != v[1].v || v[0].u != v[5].u)
        return 0.f;
    const float du = std::fabs(v[1].u - v[0].u), dv = std::fabs(v[5].v - v[0].v);
    if (du <= 0.f || dv <= 0.f)
        return 0.f;
    return std::min(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y) / du, std::hypot(v[5].x - v[0].x, v[5].y - v[0].y) / dv);
}

} // namespace

bool cutToInk(const TImage& img, const Vertex q[6])
{
    return filteredPicture(img.texture) &&
           (rd.mipmapped.count(img.texture) == 0 || texelScale(q, 6) * targetScale() >= kMagnified);
}

void releaseImage(TImage& img)
{
    if (img.page >= 0 && current(img.texture, img.textureGen)) {
        leavePage(img.page);
        return;
    }
    if (current(img.texture, img.textureGen)) {
        // A software GL gives the texels back to the heap, which keeps them
        // until trimmed.
        rd.freedSinceTrim += static_cast<size_t>(img.texW) * static_cast<size_t>(img.texH) * sizeof(uint32_t);
        dropTwin(img.texture);
        dropTurnedCopy(img.texture);
    }
    releaseTexture(img.texture, img.textureGen);
}

void submit(unsigned texture, int texW, int texH, const Vertex* v, int count, bool opaque)
{
    if (!rd.ready || count <= 0)
        return;
    const auto& st = state();
    // At alpha 0 every mode but solid leaves the picture as it was (screens draw
    // their fade overlay over the whole picture at alpha 0 every frame): skip
    // the fill, which a software GL pays for in full. A draw's vertices share one colour.
    const uint32_t alpha = v[0].rgba >> 24;
    if (st.blend != SOLIDBLEND && alpha == 0)
        return;
    rd.presented = false;
    Batch d;
    bounds(v, count, d);
    const auto w = static_cast<float>(rd.picW), h = static_cast<float>(rd.picH);
    if (d.x1 <= 0 || d.y1 <= 0 || d.x0 >= w || d.y0 >= h)
        return; // nothing of it shows
    // Alpha blending of an opaque pixel at full alpha gives that pixel: large
    // draws go without it. Small ones keep it, so they share the batch of the
    // blended draws around them.
    int blend = st.blend;
    if (blend == ALPHABLEND && alpha == 255 && (opaque || texture == 0) && largeDraw(d))
        blend = SOLIDBLEND;
    float scale = 0;
    if (texture != 0 && rd.mipmapped.count(texture)) {
        scale = texelScale(v, count);
        const auto tw = rd.twins.find(texture);
        if (tw != rd.twins.end() && scale * targetScale() >= kMagnified) {
            const Page& pg = rd.pages[static_cast<size_t>(tw->second.page)];
            rd.twinVerts.assign(v, v + count);
            for (Vertex& q : rd.twinVerts) {
                q.u += static_cast<float>(tw->second.x);
                q.v += static_cast<float>(tw->second.y);
            }
            v = rd.twinVerts.data();
            texture = pg.texture;
            texW = kPageSize;
            texH = pg.height;
            scale = 0;
        }
    }
    if (d.x0 < 0 || d.y0 < 0 || d.x1 > w || d.y1 > h) {
        clipToPicture(v, count, w, h, rd.clipVerts);
        v = rd.clipVerts.data();
        count = static_cast<int>(rd.clipVerts.size());
        if (count == 0)
            return;
        bounds(v, count, d);
    }
    if (count % 6 != 0) {
        if (v != rd.clipVerts.data())
            rd.clipVerts.assign(v, v + count);
        padToQuads(rd.clipVerts);
        v = rd.clipVerts.data();
        count = static_cast<int>(rd.clipVerts.size());
    }
    d.texture = texture;
    d.blend = blend;
    const bool filtered = filteredPicture(texture);
    d.tinted = v[0].rgba != 0xFFFFFFFFu || !filtered;
    d.vp[0] = st.vpX;
    d.vp[1] = st.vpY;
    d.vp[2] = st.vpW;
    d.vp[3] = st.vpH;
    d.texelScale = scale;
    d.slanted = !isUpright(v, count);
    const size_t slot = batchFor(rd.pending, d);
    const size_t first = rd.pending.pool.size();
    appendVertices(rd.pending.pool, v, count, texW, texH);
    rd.pending.took(slot, static_cast<size_t>(count));
    if (rd.incremental) {
        Record r;
        r.hash = drawHash(d, rd.pending.pool.data() + first, static_cast<size_t>(count));
        r.texture = texture;
        r.x0 = d.x0;
        r.y0 = d.y0;
        r.x1 = d.x1;
        r.y1 = d.y1;
        r.slot = static_cast<uint32_t>(slot);
        r.first = static_cast<uint32_t>(first);
        r.count = static_cast<uint32_t>(count);
        r.nearest = texture != 0 && !filtered;
        r.upright = !d.slanted;
        rd.records.push_back(r);
    }
}

namespace {

// The picture's texture again with a clear margin round its block.
const Renderer::TurnedCopy& turnedCopy(const TImage& img)
{
    const auto it = rd.turnedCopies.find(img.texture);
    if (it != rd.turnedCopies.end())
        return it->second;
    finishRemakes();
    std::vector<uint32_t> block(static_cast<size_t>(img.texW) * img.texH);
    glBindTexture(GL_TEXTURE_2D, img.texture);
    rd.appliedTexture = ~0u;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, block.data());
    Renderer::TurnedCopy copy;
    // The rectangle's pixels just past the frame's edge take its edge texels
    // (repeated round the frame) a texel further than the turned quad would:
    // only where the edge is as good as clear does that not show.
    const int fx = static_cast<int>(img.frameTexX(0)), fy = static_cast<int>(img.frameTexY(0));
    const int lastX = fx + img.width - 1, lastY = fy + img.height - 1;
    const auto alphaAt = [&](int x, int y) { return block[static_cast<size_t>(y) * img.texW + x] >> 24; };
    uint32_t edgeAlpha = 0;
    for (int x = fx; x <= lastX; ++x)
        edgeAlpha = std::max({edgeAlpha, alphaAt(x, fy), alphaAt(x, lastY)});
    for (int y = fy; y <= lastY; ++y)
        edgeAlpha = std::max({edgeAlpha, alphaAt(fx, y), alphaAt(lastX, y)});
    if (edgeAlpha > kTurnedEdgeAlpha)
        return rd.turnedCopies[img.texture] = copy;
    copy.w = img.texW + 2 * kTurnedMargin;
    copy.h = img.texH + 2 * kTurnedMargin;
    std::vector<uint32_t> padded(static_cast<size_t>(copy.w) * copy.h, 0);
    for (int y = 0; y < img.texH; ++y)
        std::copy_n(block.data() + static_cast<size_t>(y) * img.texW, img.texW,
                    padded.data() + static_cast<size_t>(y + kTurnedMargin) * copy.w + kTurnedMargin);
    copy.texture = newTexture(copy.w, copy.h, padded.data(), true, true);
    return rd.turnedCopies[img.texture] = copy;
}

} // namespace

// A software GL fills upright rectangles on its fast path, and every tile a
// turned one touches on its slow one. So a small picture's turned frame is
// drawn as the upright rectangle round it with its texels turned, from a copy
// of its texture with a clear margin: the rectangle's pixels outside the frame
// take clear texels (also past the copy's edge, which the GL repeats), which
// change nothing with alpha or light blending. The pixels inside sample what
// the turned quad would.
bool submitTurned(const TImage& img, const Vertex corners[4])
{
    const int blend = state().blend;
    static const bool asQuads = std::getenv("VELMORA_TURNED_AS_QUADS") != nullptr;
    if (asQuads || !rd.ready || !rd.software || (blend != ALPHABLEND && blend != LIGHTBLEND) || !twinned(img) ||
        img.page >= 0 || img.frames.size() != 1 || img.atlasW != img.texW || img.atlasH != img.texH ||
        !current(img.texture, img.textureGen))
        return false;
    const Vertex& a = corners[0];
    const Vertex& b = corners[1];
    const Vertex& d = corners[3];
    const float ex = b.x - a.x, ey = b.y - a.y, fx = d.x - a.x, fy = d.y - a.y;
    const float sideE = std::hypot(ex, ey), sideF = std::hypot(fx, fy);
    const float det = ex * fy - ey * fx;
    // A quad (nearly) upright already is drawn as it is.
    if (sideE <= 0.f || sideF <= 0.f || std::min(std::fabs(ex), std::fabs(ey)) < 1e-3f * sideE ||
        std::fabs(det) < 1e-3f * sideE * sideF)
        return false;
    // Texels per window pixel along the sides pick the mipmap level: past the
    // last level whose edge texels stay clear, the quad is drawn as it is.
    const float texels = std::max(std::hypot(b.u - a.u, b.v - a.v) / sideE, std::hypot(d.u - a.u, d.v - a.v) / sideF);
    if (texels / std::min(1.f, targetScale()) * 1.5f > std::exp2(kTurnedLevels))
        return false;
    float x0 = a.x, y0 = a.y, x1 = a.x, y1 = a.y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        x1 = std::max(x1, corners[i].x);
        y1 = std::max(y1, corners[i].y);
    }
    const Renderer::TurnedCopy& copy = turnedCopy(img);
    if (copy.texture == 0)
        return false;
    const auto w = static_cast<float>(copy.w), h = static_cast<float>(copy.h);
    const auto margin = static_cast<float>(kTurnedMargin);
    // The texel at a point, from the quad's own affine map, on the copy.
    const auto texelAt = [&](float px, float py, float& u, float& v) {
        const float qx = px - a.x, qy = py - a.y;
        const float s = (qx * fy - qy * fx) / det, t = (ex * qy - ey * qx) / det;
        u = (a.u + s * (b.u - a.u) + t * (d.u - a.u) + margin) / w;
        v = (a.v + s * (b.v - a.v) + t * (d.v - a.v) + margin) / h;
    };
    float u00, v00, u10, v10, u01, v01;
    texelAt(x0, y0, u00, v00);
    texelAt(x1, y0, u10, v10);
    texelAt(x0, y1, u01, v01);
    // On a grid of 2^-20: the corners' texture coordinates and their
    // differences are exact in floats, so the GL sees an exact parallelogram,
    // which it needs to take the rectangle as one.
    const auto grid = [](float f) { return std::round(f * 1048576.f) / 1048576.f; };
    const float u0 = grid(u00), v0 = grid(v00);
    const float ux = grid(u10 - u00), vx = grid(v10 - v00), uy = grid(u01 - u00), vy = grid(v01 - v00);
    if (ux == 0.f || vx == 0.f || uy == 0.f || vy == 0.f)
        return false;
    Vertex q[6];
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u0 + ux, u0 + ux + uy, u0 + uy}, vs[4] = {v0, v0 + vx, v0 + vx + vy, v0 + vy};
    const int at[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i)
        q[at[i]] = {xs[i], ys[i], us[i], vs[i], a.rgba};
    q[3] = q[0];
    q[4] = q[2];
    submit(copy.texture, 1, 1, q, 6, false);
    return true;
}

namespace {

// Draws this frame again into a picture-sized framebuffer, for a grab in a
// window that shows the picture scaled.
void redrawAtPictureSize()
{
    if (!rd.picture.fbo)
        makeFramebuffer(rd.picture, rd.picW, rd.picH);
    glBindFramebuffer(GL_FRAMEBUFFER, rd.picture.fbo);
    rd.target = Target::Picture;
    rd.appliedScissorBox[0] = -1;
    applyTargetViewport();
    redrawKept();
}

void backToWindow()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rd.target = Target::Window;
    rd.appliedScissorBox[0] = -1;
    applyTargetViewport();
}

} // namespace

Pixmap grab(int x, int y, int w, int h)
{
    auto pm = std::make_shared<TPixmap>(w, h);
    if (!rd.ready)
        return pm;
    flush();
    // Only the part inside the picture is read; the rest stays blank.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, rd.picW), y1 = std::min(y + h, rd.picH);
    if (x1 <= x0 || y1 <= y0)
        return pm;
    std::vector<uint32_t> rows(static_cast<size_t>(x1 - x0) * (y1 - y0));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (rd.box.w == rd.picW && rd.box.h == rd.picH && !rd.presented) {
        // The window shows the picture pixel for pixel: read the frame being
        // drawn (after a swap the back buffer may hold anything).
        glReadPixels(rd.box.x + x0, rd.drawH - rd.box.y - y1, x1 - x0, y1 - y0, GL_BGRA, GL_UNSIGNED_BYTE,
                     rows.data());
    } else {
        redrawAtPictureSize();
        glReadPixels(x0, rd.picH - y1, x1 - x0, y1 - y0, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        backToWindow();
    }
    for (int py = y0; py < y1; ++py) {
        const uint32_t* src = rows.data() + static_cast<size_t>(y1 - 1 - py) * (x1 - x0);
        for (int px = x0; px < x1; ++px)
            pm->write(px - x, py - y, src[px - x0] | 0xFF000000u);
    }
    return pm;
}

} // namespace plat::detail::gl
