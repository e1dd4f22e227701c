/*
 * Builds quads for rectangles and triangles and measures their area, for one quad or summed over a
 * mesh.
 */
#include "engine/ui/UIMesh.h"

#include <cmath>

namespace sky {

UIQuad UIQuad::FromRect(const Rect& r, const Rect& uv, const Color& c) {
    UIQuad q;
    q.pos[0] = {r.xMin(), r.yMin()};
    q.pos[1] = {r.xMin(), r.yMax()};
    q.pos[2] = {r.xMax(), r.yMax()};
    q.pos[3] = {r.xMax(), r.yMin()};
    q.uv[0] = {uv.xMin(), uv.yMin()};
    q.uv[1] = {uv.xMin(), uv.yMax()};
    q.uv[2] = {uv.xMax(), uv.yMax()};
    q.uv[3] = {uv.xMax(), uv.yMin()};
    for (auto& col : q.color) col = c;
    return q;
}

UIQuad UIQuad::Triangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& uvA, const Vector2& uvB,
                        const Vector2& uvC, const Color& color) {
    UIQuad q;
    q.pos[0] = a;
    q.pos[1] = b;
    q.pos[2] = c;
    // The repeated corner adds a zero-length edge, which contributes nothing to Area().
    q.pos[3] = c;
    q.uv[0] = uvA;
    q.uv[1] = uvB;
    q.uv[2] = uvC;
    q.uv[3] = uvC;
    for (auto& col : q.color) col = color;
    return q;
}

// Shoelace sum over the four edges; fabs makes the winding irrelevant. A 2 by 3 rectangle from
// FromRect sums to -12, giving 6.
float UIQuad::Area() const {
    float s = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2& p = pos[i];
        const Vector2& n = pos[(i + 1) % 4];
        s += p.x * n.y - n.x * p.y;
    }
    return std::fabs(s) * 0.5f;
}

// Overlapping quads count twice; glyphs are left out.
float UIMesh::Area() const {
    float a = 0;
    for (const auto& q : quads) a += q.Area();
    return a;
}

}  // namespace sky
