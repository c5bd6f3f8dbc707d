// Draws cut at the picture's edge: what shows stays the same, and a quad that
// was upright stays an exact upright quad.
#include "platform/clip_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using plat::detail::Vertex;
using namespace plat::detail::gl;

constexpr float kW = 800, kH = 600;

// The two triangles a draw makes of the rectangle (x0, y0)-(x1, y1), texels
// (u0, v0)-(u1, v1), turned by `degrees` about its middle.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         float degrees = 0)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    const auto at = [&](float x, float y, float u, float v) {
        if (degrees == 0)
            return Vertex{x, y, u, v, 0xFF8040C0u};
        return Vertex{cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c, u, v, 0xFF8040C0u};
    };
    const Vertex a = at(x0, y0, u0, v0), b = at(x1, y0, u1, v0), d = at(x1, y1, u1, v1), e = at(x0, y1, u0, v1);
    return {a, b, d, a, d, e};
}

double area(const std::vector<Vertex>& v)
{
    double sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        sum += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2;
    return sum;
}

bool inside(const std::vector<Vertex>& v)
{
    for (const Vertex& p : v)
        if (p.x < 0 || p.y < 0 || p.x > kW || p.y > kH)
            return false;
    return true;
}

TEST(ClipGeometry, UprightQuadsStayExactQuads)
{
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        float area; // of what shows
    };
    const Case cases[] = {
        {"inside", 10, 20, 110, 70, 100 * 50},
        {"over the left and top edges", -30, -10, 70, 40, 70 * 40},
        {"over the right and bottom edges", 760, 580, 860, 640, 40 * 20},
        {"over every edge", -5, -7, 805, 612, kW * kH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vertex> q = quad(c.x0, c.y0, c.x1, c.y1, 0, 0, 64, 32);
        std::vector<Vertex> out;
        clipToPicture(q.data(), static_cast<int>(q.size()), kW, kH, out);
        ASSERT_EQ(out.size(), 6u);
        EXPECT_TRUE(isUpright(out.data(), 6));
        EXPECT_TRUE(inside(out));
        EXPECT_NEAR(area(out), c.area, 1e-2);
        // The GL takes it for a rectangle only if its texels run along its
        // edges exactly: corners on one vertical edge share u, on one
        // horizontal edge share v, and texels follow the position.
        for (const Vertex& p : out)
            for (const Vertex& o : out) {
                if (p.x == o.x) {
                    EXPECT_EQ(p.u, o.u);
                }
                if (p.y == o.y) {
                    EXPECT_EQ(p.v, o.v);
                }
            }
        for (const Vertex& p : out) {
            EXPECT_NEAR(p.u, (p.x - c.x0) / (c.x1 - c.x0) * 64, 1e-3);
            EXPECT_NEAR(p.v, (p.y - c.y0) / (c.y1 - c.y0) * 32, 1e-3);
            EXPECT_EQ(p.rgba, 0xFF8040C0u);
        }
    }
}

TEST(ClipGeometry, SlantedDrawsKeepWhatShows)
{
    // A quad turned 30 degrees over the top-left corner, then a lone triangle
    // over the bottom edge (as a filled shape is drawn).
    const std::vector<Vertex> turned = quad(-20, -20, 40, 40, 0, 0, 16, 16, 30);
    std::vector<Vertex> draw = turned;
    draw.push_back({100, 590, 0, 0, 0xFFFFFFFFu});
    draw.push_back({140, 620, 0, 0, 0xFFFFFFFFu});
    draw.push_back({60, 620, 0, 0, 0xFFFFFFFFu});
    std::vector<Vertex> out;
    clipToPicture(draw.data(), static_cast<int>(draw.size()), kW, kH, out);
    ASSERT_GE(out.size(), 6u);
    ASSERT_EQ(out.size() % 3, 0u);
    EXPECT_TRUE(inside(out));
    const std::vector<Vertex> quadPart(out.begin(), out.end() - 3), trianglePart(out.end() - 3, out.end());
    // The triangle keeps its top third: a ninth of its area.
    EXPECT_NEAR(area(trianglePart), 80.0 * 30 / 2 / 9, 1e-2);
    // The quad keeps what of it lies in the picture, counted on a fine grid.
    const float c = std::cos(-30 * 3.14159265f / 180), s = std::sin(-30 * 3.14159265f / 180);
    const auto local = [&](float x, float y, float& lx, float& ly) { // back to the unturned quad
        lx = 10 + (x - 10) * c - (y - 10) * s;
        ly = 10 + (x - 10) * s + (y - 10) * c;
    };
    long hits = 0;
    const float step = 0.05f;
    for (float x = step / 2; x < 60; x += step)
        for (float y = step / 2; y < 60; y += step) {
            float lx, ly;
            local(x, y, lx, ly);
            hits += lx >= -20 && lx <= 40 && ly >= -20 && ly <= 40;
        }
    EXPECT_NEAR(area(quadPart), hits * step * step, 0.01 * area(quadPart));
    // Where it was cut, its texels still follow the position.
    for (const Vertex& p : quadPart) {
        float lx, ly;
        local(p.x, p.y, lx, ly);
        EXPECT_NEAR(p.u, (lx + 20) / 60 * 16, 1e-3);
        EXPECT_NEAR(p.v, (ly + 20) / 60 * 16, 1e-3);
    }
}

TEST(ClipGeometry, OddTrianglesArePaddedToWholeQuads)
{
    for (size_t n : {0u, 3u, 6u, 9u, 12u, 15u}) {
        SCOPED_TRACE(n);
        std::vector<Vertex> v(n, Vertex{1, 2, 3, 4, 5});
        padToQuads(v);
        EXPECT_EQ(v.size(), (n + 5) / 6 * 6);
        EXPECT_EQ(area(v), 0.0);
    }
}

} // namespace
