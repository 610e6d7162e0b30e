/*
 * Breaks rectangles into triangles for the back end. Square-cornered ones go through the virtual
 * quad(), so an override can draw them its own way; rounded ones are built as a fan and go
 * straight to triangles().
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng {

void Painter::quad(const Texture* texture, const Vec2 (&c)[4], Rect uv, Color color) {
    const Vertex v[4] = {{c[0], {uv.x, uv.y}, color},
                         {c[1], {uv.x + uv.w, uv.y}, color},
                         {c[2], {uv.x + uv.w, uv.y + uv.h}, color},
                         {c[3], {uv.x, uv.y + uv.h}, color}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    triangles(texture, v, kIdx);
}

void Painter::rect(const Texture* texture, const Affine2& t, Rect r, Rect uv, Color color, float radius) {
    // At most half the shorter side, so the arcs never overlap: 40 by 10 with radius 8 gets 5.
    radius = std::min({radius, r.w / 2, r.h / 2});
    // A texture wins over the radius: its corners stay square.
    if (radius <= 0 || texture) {
        const Vec2 c[4] = {t.apply({r.x, r.y}), t.apply({r.x + r.w, r.y}), t.apply({r.x + r.w, r.y + r.h}),
                           t.apply({r.x, r.y + r.h})};
        quad(texture, c, uv, color);
        return;
    }
    // A fan around the centre through the four rounded corners.
    constexpr int kSteps = 6;
    std::vector<Vertex> v;
    std::vector<int> idx;
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    v.push_back({t.apply(centre), {}, color});
    const Vec2 corners[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        // With y down, corner 0 sweeps from the top edge (-90 degrees) to the right edge (0); each
        // next corner starts a quarter turn on.
        const float start = -std::numbers::pi_v<float> / 2 + k * std::numbers::pi_v<float> / 2;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = start + (std::numbers::pi_v<float> / 2) * i / kSteps;
            v.push_back({t.apply({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)}),
                         {},
                         color});
        }
    }
    const int ring = static_cast<int>(v.size()) - 1;
    for (int i = 0; i < ring; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        // The modulo closes the fan: 4 corners of 7 points make a ring of 28, whose last triangle
        // is 0, 28, 1.
        idx.push_back(1 + (i + 1) % ring);
    }
    triangles(nullptr, v, idx);
}

}  // namespace eng
