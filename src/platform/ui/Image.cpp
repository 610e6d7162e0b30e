/*
 * Draws a texture or a part of it, tinted and faded, by working out the target rectangle and
 * texture coordinates and passing them to the painter.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/Painter.h"

namespace eng {

namespace {
Color times(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}
}  // namespace

void Image::draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) {
    const Texture* tex = texture.get();
    Rect r = rect;
    Rect uv{0, 0, 1, 1};
    if (tex && source.w > 0 && source.h > 0 && tex->width() > 0 && tex->height() > 0)
        uv = {source.x / tex->width(), source.y / tex->height(), source.w / tex->width(),
              source.h / tex->height()};
    if (tex && preserveAspect) {
        const float tw = source.w > 0 ? source.w : static_cast<float>(tex->width());
        const float th = source.h > 0 ? source.h : static_cast<float>(tex->height());
        if (tw > 0 && th > 0 && r.w > 0 && r.h > 0) {
            // The smaller ratio makes the whole picture fit, and the leftover space is split
            // evenly. A 200 by 100 texture in a 100 by 100 rectangle gets 0.5, so 100 by 50, moved
            // down 25.
            const float s = std::min(r.w / tw, r.h / th);
            r = {r.x + (r.w - tw * s) / 2, r.y + (r.h - th * s) / 2, tw * s, th * s};
        }
    }
    painter.rect(tex, toPixels, r, uv, times(color, tint, alpha), cornerRadius);
}

}  // namespace eng
