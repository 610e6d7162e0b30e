#pragma once
#include <optional>
#include <span>

#include "platform/core/Math.h"
#include "platform/render/Affine.h"
#include "platform/render/Texture.h"

namespace eng {

// One corner of a triangle, in pixels of the frame, y down; uv in 0..1 of the texture.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// The drawing surface a back end hands to the world and to the canvas elements while a frame is drawn.
class Painter {
public:
    virtual ~Painter() = default;
    // Triangles of a texture (none: plain colour), blended over what is drawn.
    virtual void triangles(const Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices) = 0;
    // Limits drawing to a rectangle of the frame (pixels), or lifts the limit.
    virtual void setClip(std::optional<Rect> pixels) = 0;
    virtual Vec2 frameSize() const = 0;

    // A textured quadrilateral: the corners map to the source rectangle's corners (uv 0..1) in the order
    // top-left, top-right, bottom-right, bottom-left. Back ends may draw upright rectangles a faster way.
    virtual void quad(const Texture* texture, const Vec2 (&corners)[4], Rect uv, Color color);
    // A rectangle of local space under a transform; corner radius > 0 rounds it (plain colour only).
    void rect(const Texture* texture, const Affine2& toPixels, Rect local, Rect uv, Color color,
              float cornerRadius = 0);
};

}  // namespace eng
