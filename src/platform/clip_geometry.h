// Cutting draws' triangles to a rectangle, so that a software GL still
// takes upright quads for rectangles: a quad stays two triangles on its
// diagonal, and points on an edge are worked out the same way for both
// triangles that share it.
#pragma once

#include "platform/gfx_local.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::detail::gl {

// The point where the edge a-b crosses x = at (or y = at), worked out from
// the edge's ends in a fixed order, so two triangles sharing the edge get the
// same point and no pixel along it is drawn twice or missed.
inline Vertex cut(const Vertex& a, const Vertex& b, bool alongX, float at)
{
    const bool swap = a.x > b.x || (a.x == b.x && a.y > b.y);
    const Vertex& p = swap ? b : a;
    const Vertex& q = swap ? a : b;
    const float t = alongX ? (at - p.x) / (q.x - p.x) : (at - p.y) / (q.y - p.y);
    Vertex o = p;
    o.x = alongX ? at : p.x + (q.x - p.x) * t;
    o.y = alongX ? p.y + (q.y - p.y) * t : at;
    o.u = p.u + (q.u - p.u) * t;
    o.v = p.v + (q.v - p.v) * t;
    return o;
}

// Clips a convex polygon (3 or 4 corners) to the rectangle and appends it
// as a fan; each side adds at most one corner.
inline void clipPolygon(const Vertex* corners, size_t n, float x0, float y0, float x1, float y1, std::vector<Vertex>& out)
{
    Vertex a[8], b[8];
    std::copy(corners, corners + n, a);
    const auto side = [&](bool alongX, float at, bool keepAbove) {
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vertex& p = a[i];
            const Vertex& q = a[(i + 1) % n];
            const float cp = alongX ? p.x : p.y, cq = alongX ? q.x : q.y;
            const bool inp = keepAbove ? cp >= at : cp <= at;
            const bool inq = keepAbove ? cq >= at : cq <= at;
            if (inp)
                b[m++] = p;
            if (inp != inq)
                b[m++] = cut(p, q, alongX, at);
        }
        std::copy(b, b + m, a);
        n = m;
    };
    side(true, x0, true);
    side(true, x1, false);
    side(false, y0, true);
    side(false, y1, false);
    for (size_t i = 1; i + 1 < n; ++i) {
        out.push_back(a[0]);
        out.push_back(a[i]);
        out.push_back(a[i + 1]);
    }
}

// An upright rectangle's quad (two triangles on a diagonal) clipped to the
// rectangle, whole, so its diagonal stays inside the pieces.
inline void clipQuad(const Vertex* v, float x0, float y0, float x1, float y1, std::vector<Vertex>& out)
{
    const Vertex corners[4] = {v[0], v[1], v[2], v[5]};
    clipPolygon(corners, 4, x0, y0, x1, y1, out);
}

// Whether six vertices are a quad as draws make them: two triangles on the
// diagonal from the first corner to the third.
inline bool isQuad(const Vertex* v)
{
    return std::memcmp(&v[3], &v[0], sizeof(Vertex)) == 0 && std::memcmp(&v[4], &v[2], sizeof(Vertex)) == 0;
}

// Whether a draw is one quad of an upright rectangle, edges along the axes.
inline bool isUpright(const Vertex* v, int count)
{
    return count == 6 &&
           ((v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[5].y && v[5].x == v[0].x) ||
            (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[5].x && v[5].y == v[0].y)) &&
           isQuad(v);
}

// A draw's triangles clipped to the picture, into out. A software GL sends a
// batch with any vertex past the picture's edge through its clipper, which
// hands the rasterizer loose triangles where it would take rectangles, and
// every tile such a triangle touches loses its fast path. Quads stay quads.
inline void clipToPicture(const Vertex* v, int count, float w, float h, std::vector<Vertex>& out)
{
    out.clear();
    for (int i = 0; i < count;) {
        if (i + 6 <= count && isQuad(v + i)) {
            clipQuad(v + i, 0, 0, w, h, out);
            i += 6;
        } else {
            clipPolygon(v + i, 3, 0, 0, w, h, out);
            i += 3;
        }
    }
}

// An empty triangle after a draw of an odd number of triangles: a software GL
// pairs a draw call's triangles into quads from its start, and the quads
// after this draw in its batch still pair up.
inline void padToQuads(std::vector<Vertex>& v)
{
    if (v.size() % 6 != 0 && !v.empty()) {
        const Vertex last = v.back();
        v.insert(v.end(), 3, last);
    }
}

} // namespace plat::detail::gl
