// The OpenGL renderer of the real backend. The game draws into an offscreen
// picture of its own size (800x600), so grabbing pixels and clipping work in
// picture pixels whatever the window; flip() scales the picture into the
// window, letterboxed. Draws are batched: triangles collect in one vertex
// array until the texture, blend mode or viewport changes.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx_local.h"
#include "platform/letterbox.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace plat::detail::gl {

namespace {

struct Renderer {
    bool ready = false;
    bool core = false;
    unsigned generation = 0;
    GLuint program = 0;
    GLint uScreen = -1, uTexSize = -1, uAlphaTest = -1, uShade = -1;
    GLuint vao = 0, vbo = 0;
    GLuint white = 0;
    GLuint fbo = 0, fboColour = 0;
    int picW = 0, picH = 0;
    int maxTexture = 2048;

    // The batch and the state it was started with.
    std::vector<Vertex> verts;
    GLuint batchTexture = 0;
    int batchTexW = 1, batchTexH = 1;
    int batchBlend = -1;
    int batchVp[4] = {0, 0, 0, 0};
};

// Never destroyed: images and fonts held by other modules' globals release
// their textures during static destruction, in no order we control.
Renderer& rd = *new Renderer;

const char* const kVertexBody = R"(
uniform vec2 screen;
uniform vec2 texSize;
IN vec2 pos;
IN vec2 uv;
IN vec4 colour;
OUT vec2 vUv;
OUT vec4 vColour;
void main() {
    vUv = uv / texSize;
    vColour = colour;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentBody = R"(
uniform sampler2D tex;
uniform float alphaTest;
uniform float shade;
IN vec2 vUv;
IN vec4 vColour;
void main() {
    vec4 c = TEXTURE(tex, vUv) * vColour;
    if (c.a < alphaTest)
        discard;
    if (shade > 0.5)
        c = vec4(mix(vec3(1.0), c.rgb, c.a), 1.0);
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

bool buildProgram()
{
    const std::string head = rd.core ? "#version 330 core\n#define IN in\n#define OUT out\n"
                                     : "#version 120\n#define IN attribute\n#define OUT varying\n";
    const std::string fragHead = rd.core
        ? "#version 330 core\n#define IN in\n#define TEXTURE texture\n#define FRAG fragColour\nout vec4 fragColour;\n"
        : "#version 120\n#define IN varying\n#define TEXTURE texture2D\n#define FRAG gl_FragColor\n";
    const GLuint vs = compile(GL_VERTEX_SHADER, head + kVertexBody);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragHead + kFragmentBody);
    if (!vs || !fs)
        return false;
    rd.program = glCreateProgram();
    glAttachShader(rd.program, vs);
    glAttachShader(rd.program, fs);
    glBindAttribLocation(rd.program, 0, "pos");
    glBindAttribLocation(rd.program, 1, "uv");
    glBindAttribLocation(rd.program, 2, "colour");
    glLinkProgram(rd.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(rd.program, GL_LINK_STATUS, &ok);
    if (!ok)
        return false;
    glUseProgram(rd.program);
    rd.uScreen = glGetUniformLocation(rd.program, "screen");
    rd.uTexSize = glGetUniformLocation(rd.program, "texSize");
    rd.uAlphaTest = glGetUniformLocation(rd.program, "alphaTest");
    rd.uShade = glGetUniformLocation(rd.program, "shade");
    glUniform1i(glGetUniformLocation(rd.program, "tex"), 0);
    return true;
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
    glUniform1f(rd.uAlphaTest, blend == MASKBLEND ? 0.5f : -1.f);
    glUniform1f(rd.uShade, blend == SHADEBLEND ? 1.f : 0.f);
}

void applyViewport(const int vp[4])
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp[0], rd.picH - vp[1] - vp[3], vp[2], vp[3]);
}

void flush()
{
    if (rd.verts.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, rd.batchTexture ? rd.batchTexture : rd.white);
    glUniform2f(rd.uTexSize, static_cast<float>(rd.batchTexW), static_cast<float>(rd.batchTexH));
    glBindBuffer(GL_ARRAY_BUFFER, rd.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rd.verts.size() * sizeof(Vertex)), rd.verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(rd.verts.size()));
    rd.verts.clear();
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
    rd.batchTexture = ~0u; // the bound texture changed under the batch
    return t;
}

bool current(unsigned texture, unsigned generation)
{
    return texture != 0 && generation == rd.generation && rd.ready;
}

} // namespace

bool rendererInit(bool coreProfile)
{
    rd = Renderer{};
    rd.core = coreProfile;
    static unsigned generations = 0;
    rd.generation = ++generations;
    if (!buildProgram())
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

void rendererResize(int w, int h)
{
    if (!rd.ready || (w == rd.picW && h == rd.picH))
        return;
    flush();
    if (rd.fbo) {
        glDeleteFramebuffers(1, &rd.fbo);
        glDeleteTextures(1, &rd.fboColour);
    }
    rd.picW = w;
    rd.picH = h;
    rd.fboColour = newTexture(w, h, nullptr, false, false);
    glGenFramebuffers(1, &rd.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, rd.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rd.fboColour, 0);
    glViewport(0, 0, w, h);
    glUniform2f(rd.uScreen, static_cast<float>(w), static_cast<float>(h));
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    rd.batchBlend = -1;
}

void rendererPresent(int drawableW, int drawableH)
{
    if (!rd.ready)
        return;
    flush();
    const Letterbox box = fitLetterbox(rd.picW, rd.picH, drawableW, drawableH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rd.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool exact = box.w == rd.picW && box.h == rd.picH;
    const int y0 = drawableH - box.y - box.h;
    glBlitFramebuffer(0, 0, rd.picW, rd.picH, box.x, y0, box.x + box.w, y0 + box.h, GL_COLOR_BUFFER_BIT,
                      exact ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, rd.fbo);
    rd.batchBlend = -1; // scissor was dropped: set it again on the next draw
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
    flush();
    glDisable(GL_SCISSOR_TEST);
    const auto& st = state();
    glClearColor(st.clsR / 255.f, st.clsG / 255.f, st.clsB / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    rd.batchBlend = -1;
}

void prepareImage(TImage& img)
{
    if (!rd.ready)
        return;
    const bool have = current(img.texture, img.textureGen);
    if (have && !img.dirty)
        return;
    const int frames = static_cast<int>(img.frames.size());
    const int cellW = img.width + 2, cellH = img.height + 2;
    const int cols = std::clamp(rd.maxTexture / std::max(1, cellW), 1, std::max(1, frames));
    const int rows = (frames + cols - 1) / cols;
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
    if (have)
        glDeleteTextures(1, &img.texture);
    img.texture = newTexture(img.atlasW, img.atlasH, atlas.data(), img.flags & FILTEREDIMAGE,
                             img.flags & MIPMAPPEDIMAGE);
    img.textureGen = rd.generation;
    img.dirty = false;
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
        rd.batchTexture = ~0u;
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
    if (rd.batchTexture == texture)
        flush();
    const GLuint t = texture;
    glDeleteTextures(1, &t);
}

void submit(unsigned texture, int texW, int texH, const Vertex* v, int count)
{
    if (!rd.ready || count <= 0)
        return;
    const auto& st = state();
    // At alpha 0 every mode but solid leaves the picture as it was (screens draw
    // their fade overlay over the whole picture at alpha 0 every frame): skip
    // the fill, which a software GL pays for in full. A draw's vertices share one colour.
    if (st.blend != SOLIDBLEND && (v[0].rgba >> 24) == 0)
        return;
    const bool sameVp = st.vpX == rd.batchVp[0] && st.vpY == rd.batchVp[1] && st.vpW == rd.batchVp[2] &&
                        st.vpH == rd.batchVp[3];
    if (texture != rd.batchTexture || st.blend != rd.batchBlend || !sameVp) {
        flush();
        if (st.blend != rd.batchBlend || !sameVp) {
            applyBlend(st.blend);
            rd.batchVp[0] = st.vpX;
            rd.batchVp[1] = st.vpY;
            rd.batchVp[2] = st.vpW;
            rd.batchVp[3] = st.vpH;
            applyViewport(rd.batchVp);
            rd.batchBlend = st.blend;
        }
        rd.batchTexture = texture;
        rd.batchTexW = texW;
        rd.batchTexH = texH;
    }
    rd.verts.insert(rd.verts.end(), v, v + count);
}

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
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rd.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x0, rd.picH - y1, x1 - x0, y1 - y0, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (int py = y0; py < y1; ++py) {
        const uint32_t* src = rows.data() + static_cast<size_t>(y1 - 1 - py) * (x1 - x0);
        for (int px = x0; px < x1; ++px)
            pm->write(px - x, py - y, src[px - x0] | 0xFF000000u);
    }
    return pm;
}

} // namespace plat::detail::gl
