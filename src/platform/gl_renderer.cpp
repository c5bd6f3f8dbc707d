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
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx_local.h"
#include "platform/letterbox.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>

namespace plat::detail::gl {

namespace {

// One program per kind of fragment work, so the common draw carries no test
// for the others: plain (texture times colour), mask (drops pixels under half
// alpha) and shade (multiplies the picture, white where transparent).
enum ProgramKind { PLAIN, MASK, SHADE, PROGRAMS };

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
    std::vector<Vertex> v; // while pending

    bool sameKind(const Batch& o) const
    {
        return texture == o.texture && blend == o.blend && std::equal(vp, vp + 4, o.vp);
    }
    bool overlaps(const Batch& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// How far back a draw looks for a batch of its kind.
constexpr int kMergeDepth = 24;

enum class Target { Window, Picture };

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

struct Page {
    GLuint texture = 0;
    bool filtered = false;
    int height = kPageSize;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    int users = 0;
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
    GLuint fbo = 0, fboColour = 0; // picture-sized, made for the first grab in a scaled window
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
    std::vector<Batch> pending;
    size_t pendingCount = 0;

    // What GL holds now, so unchanged state is not set again.
    Target target = Target::Window;
    int appliedProgram = -1;
    int appliedBlend = -1;
    GLuint appliedTexture = ~0u;
    bool appliedScissor = false;
    int appliedScissorBox[4] = {-1, -1, -1, -1};
};

// Never destroyed: images and fonts held by other modules' globals release
// their textures during static destruction, in no order we control.
Renderer& rd = *new Renderer;

const char* const kVertexBody = R"(
uniform vec2 screen;
IN vec2 pos;
IN vec2 uv;
IN vec4 colour;
OUT vec2 vUv;
OUT vec4 vColour;
void main() {
    vUv = uv;
    vColour = colour;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentBody = R"(
uniform sampler2D tex;
IN vec2 vUv;
IN vec4 vColour;
void main() {
    vec4 c = TEXTURE(tex, vUv) * vColour;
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

int programFor(int blend)
{
    return blend == MASKBLEND ? MASK : blend == SHADEBLEND ? SHADE : PLAIN;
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

// The game's clip rectangle (picture pixels) in pixels of the current target;
// none when it holds the whole picture (the GL viewport clips to that).
void applyClip(const int vp[4])
{
    const bool whole = vp[0] <= 0 && vp[1] <= 0 && vp[0] + vp[2] >= rd.picW && vp[1] + vp[3] >= rd.picH;
    if (whole) {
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
        const int x0 = rd.box.x + sx(vp[0]), x1 = rd.box.x + sx(vp[0] + vp[2]);
        const int y0 = rd.box.y + sy(vp[1]), y1 = rd.box.y + sy(vp[1] + vp[3]);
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

void drawBatch(const Batch& b)
{
    const int prog = programFor(b.blend);
    if (prog != rd.appliedProgram) {
        glUseProgram(rd.programs[prog].id);
        rd.appliedProgram = prog;
    }
    if (b.blend != rd.appliedBlend) {
        applyBlend(b.blend);
        rd.appliedBlend = b.blend;
    }
    applyClip(b.vp);
    const GLuint tex = b.texture ? b.texture : rd.white;
    if (tex != rd.appliedTexture) {
        glBindTexture(GL_TEXTURE_2D, tex);
        rd.appliedTexture = tex;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
}

void upload(size_t first, size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, rd.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), rd.verts.data() + first,
                 GL_STREAM_DRAW);
}

void flush()
{
    if (rd.pendingCount == 0)
        return;
    const size_t start = rd.verts.size();
    for (size_t i = 0; i < rd.pendingCount; ++i) {
        Batch& p = rd.pending[i];
        p.first = rd.verts.size();
        p.count = p.v.size();
        rd.verts.insert(rd.verts.end(), p.v.begin(), p.v.end());
    }
    upload(start, rd.verts.size() - start);
    for (size_t i = 0; i < rd.pendingCount; ++i) {
        Batch& p = rd.pending[i];
        Batch b = p;
        b.v = {};
        rd.done.push_back(b);
        b.first -= start; // the buffer holds this flush alone
        drawBatch(b);
        p.v.clear();
    }
    rd.pendingCount = 0;
}

// A new frame: no batches kept, nothing pending.
void startFrame()
{
    rd.verts.clear();
    rd.done.clear();
    for (size_t i = 0; i < rd.pendingCount; ++i)
        rd.pending[i].v.clear();
    rd.pendingCount = 0;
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    const GLint mag = filtered ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    if (mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    rd.appliedTexture = t;
    return t;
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
    img.page = static_cast<int>(rd.pages.size());
    rd.pages.push_back(pg);
    return true;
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
    upload(0, 3);
    for (GLuint t : textures)
        for (int blend : {SOLIDBLEND, MASKBLEND, ALPHABLEND, LIGHTBLEND, SHADEBLEND}) {
            Batch b;
            b.texture = t;
            b.blend = blend;
            b.vp[2] = rd.picW;
            b.vp[3] = rd.picH;
            b.count = 3;
            drawBatch(b);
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
    if (rd.fbo) {
        glDeleteFramebuffers(1, &rd.fbo);
        glDeleteTextures(1, &rd.fboColour);
        rd.fbo = rd.fboColour = 0;
    }
    rd.box = fitLetterbox(rd.picW, rd.picH, rd.drawW, rd.drawH);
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
    applyTargetViewport();
    rd.appliedScissorBox[0] = -1;
}

void rendererPresent(int drawableW, int drawableH)
{
    if (!rd.ready)
        return;
    flush();
    // The batches stay until the next cls: a grab after the flip still gets
    // this frame, as a frame drawn without cls goes on from this one.
    if (rd.verts.size() > kKeptVertices)
        startFrame();
    rd.presented = true;
    // Loading frees pictures by the hundred, and a screen's set-up leaves
    // holes; the heap keeps the freed pages unless asked to give them back
    // (after much is freed, or every few seconds; never per frame).
    if (rd.freedSinceTrim > (8u << 20) || ++rd.framesSinceTrim >= kTrimFrames) {
        malloc_trim(0);
        rd.freedSinceTrim = 0;
        rd.framesSinceTrim = 0;
    }
    rendererDrawable(drawableW, drawableH);
}

void rendererShutdown()
{
    if (!rd.ready)
        return;
    // Textures die with the context; the generation tells images to upload again.
    rd.ready = false;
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

void prepareImage(TImage& img)
{
    if (!rd.ready)
        return;
    if (img.twin && !img.dirty) {
        if (current(img.texture, img.textureGen))
            return;
        TImage& t = *img.twin;
        prepareImage(t);
        if (!current(t.texture, t.textureGen))
            return;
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
    const bool have = current(img.texture, img.textureGen);
    if (have && !img.dirty)
        return;
    if (img.pixelsFreed)
        return; // uploaded to a context that is gone: nothing left to upload
    const int frames = static_cast<int>(img.frames.size());
    const int cellW = img.width + 2, cellH = img.height + 2;
    int cols = 1, rows = 1;
    frameLayout(img, cols, rows);
    if (cols * cellW > rd.maxTexture || rows * cellH > rd.maxTexture)
        return; // too large for this driver: the image stays undrawn
    flush();
    img.atlasCols = cols;
    img.atlasW = cols * cellW;
    img.atlasH = rows * cellH;
    // Each frame with its edge pixels repeated one pixel outwards.
    std::vector<uint32_t> atlas(static_cast<size_t>(img.atlasW) * img.atlasH, 0);
    for (int f = 0; f < frames; ++f) {
        const auto& src = img.frames[static_cast<size_t>(f)];
        const int ox = (f % cols) * cellW, oy = (f / cols) * cellH;
        for (int y = -1; y <= img.height; ++y) {
            const int sy = std::clamp(y, 0, img.height - 1);
            uint32_t* row = atlas.data() + static_cast<size_t>(oy + y + 1) * img.atlasW + ox;
            const uint32_t* in = src.pixels.data() + static_cast<size_t>(sy) * img.width;
            row[0] = in[0];
            std::copy_n(in, img.width, row + 1);
            row[img.width + 1] = in[img.width - 1];
        }
    }
    img.opaque = std::all_of(atlas.begin(), atlas.end(), [](uint32_t p) { return (p >> 24) == 255; });
    if (have && img.page >= 0) {
        // Same size on the same page: write it over its old place.
        glBindTexture(GL_TEXTURE_2D, img.texture);
        rd.appliedTexture = img.texture;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, img.atlasX, img.atlasY, img.atlasW, img.atlasH, GL_BGRA,
                        GL_UNSIGNED_BYTE, atlas.data());
    } else {
        if (have)
            glDeleteTextures(1, &img.texture);
        img.page = -1;
        img.atlasX = img.atlasY = 0;
        const bool filtered = img.flags & FILTEREDIMAGE;
        if (!(img.flags & MIPMAPPEDIMAGE) && placeOnPage(filtered, img.atlasW, img.atlasH, img)) {
            const Page& pg = rd.pages[static_cast<size_t>(img.page)];
            glBindTexture(GL_TEXTURE_2D, pg.texture);
            rd.appliedTexture = pg.texture;
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, img.atlasX, img.atlasY, img.atlasW, img.atlasH, GL_BGRA,
                            GL_UNSIGNED_BYTE, atlas.data());
            img.texture = pg.texture;
            img.texW = kPageSize;
            img.texH = pg.height;
        } else {
            img.texture = newTexture(img.atlasW, img.atlasH, atlas.data(), filtered, img.flags & MIPMAPPEDIMAGE);
            img.texW = img.atlasW;
            img.texH = img.atlasH;
        }
    }
    img.textureGen = rd.generation;
    img.dirty = false;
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
    img.pixelsFreed = false;
    const bool have = current(img.texture, img.textureGen);
    std::vector<uint32_t> atlas;
    if (have) {
        flush();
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
            const bool shares = !(img->flags & MIPMAPPEDIMAGE) && w <= kLargestShared && h <= kLargestShared;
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
    flush();
    if (have) {
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.pixels.width, page.pixels.height, GL_BGRA, GL_UNSIGNED_BYTE,
                        page.pixels.pixels.data());
        rd.appliedTexture = page.texture;
    } else {
        page.texture = newTexture(page.pixels.width, page.pixels.height, page.pixels.pixels.data(), true, false);
        page.textureGen = rd.generation;
    }
    page.dirty = false;
}

void releaseTexture(unsigned texture, unsigned generation)
{
    if (!current(texture, generation))
        return;
    flush();
    const GLuint t = texture;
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
bool largeDraw(const Vertex* v, int count)
{
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    return (x1 - x0) * (y1 - y0) >= 128.f * 128.f;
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

} // namespace

void releaseImage(TImage& img)
{
    // A software GL gives the texels back to the heap, which keeps them
    // until trimmed.
    const size_t texels = static_cast<size_t>(img.texW) * static_cast<size_t>(img.texH);
    if (img.page < 0 || !current(img.texture, img.textureGen)) {
        if (current(img.texture, img.textureGen))
            rd.freedSinceTrim += texels * sizeof(uint32_t);
        releaseTexture(img.texture, img.textureGen);
        return;
    }
    Page& pg = rd.pages[static_cast<size_t>(img.page)];
    if (--pg.users == 0) {
        rd.freedSinceTrim += texels * sizeof(uint32_t);
        releaseTexture(pg.texture, img.textureGen);
        pg = Page{};
    }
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
    // Alpha blending of an opaque pixel at full alpha gives that pixel: large
    // draws go without it. Small ones keep it, so they share the batch of the
    // blended draws around them.
    int blend = st.blend;
    if (blend == ALPHABLEND && alpha == 255 && (opaque || texture == 0) && largeDraw(v, count))
        blend = SOLIDBLEND;
    Batch d;
    d.texture = texture;
    d.blend = blend;
    d.vp[0] = st.vpX;
    d.vp[1] = st.vpY;
    d.vp[2] = st.vpW;
    d.vp[3] = st.vpH;
    d.x0 = d.x1 = v[0].x;
    d.y0 = d.y1 = v[0].y;
    for (int i = 1; i < count; ++i) {
        d.x0 = std::min(d.x0, v[i].x);
        d.x1 = std::max(d.x1, v[i].x);
        d.y0 = std::min(d.y0, v[i].y);
        d.y1 = std::max(d.y1, v[i].y);
    }
    // Join the latest batch of this kind that nothing drawn since overlaps.
    const size_t n = rd.pendingCount;
    for (size_t k = 0; k < n && k < static_cast<size_t>(kMergeDepth); ++k) {
        Batch& p = rd.pending[n - 1 - k];
        if (p.sameKind(d)) {
            appendVertices(p.v, v, count, texW, texH);
            p.x0 = std::min(p.x0, d.x0);
            p.y0 = std::min(p.y0, d.y0);
            p.x1 = std::max(p.x1, d.x1);
            p.y1 = std::max(p.y1, d.y1);
            return;
        }
        if (p.overlaps(d))
            break;
    }
    if (rd.pendingCount == rd.pending.size())
        rd.pending.emplace_back();
    Batch& slot = rd.pending[rd.pendingCount++];
    std::vector<Vertex> keep = std::move(slot.v);
    slot = d;
    slot.v = std::move(keep);
    slot.v.clear();
    appendVertices(slot.v, v, count, texW, texH);
}

namespace {

// Draws this frame again into a picture-sized framebuffer, for a grab in a
// window that shows the picture scaled.
void redrawAtPictureSize()
{
    if (!rd.fbo) {
        rd.fboColour = newTexture(rd.picW, rd.picH, nullptr, false, false);
        glGenFramebuffers(1, &rd.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, rd.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rd.fboColour, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, rd.fbo);
    rd.target = Target::Picture;
    rd.appliedScissorBox[0] = -1;
    applyTargetViewport();
    if (rd.appliedScissor)
        glDisable(GL_SCISSOR_TEST);
    rd.appliedScissor = false;
    glClearColor(rd.clsR / 255.f, rd.clsG / 255.f, rd.clsB / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    upload(0, rd.verts.size());
    for (const Batch& b : rd.done)
        if (b.count > 0)
            drawBatch(b);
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
