#pragma once
#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"

namespace eng {

// A picture or a plain colour filling its rectangle. With preserveAspect the picture keeps its proportions
// inside the rectangle; a corner radius rounds a plain-colour image.
class Image : public Graphic {
public:
    TexturePtr texture;  // none: plain colour
    Color color;
    Rect source;  // pixels of the texture; empty: all of it
    bool preserveAspect = false;
    float cornerRadius = 0;  // canvas units

    void draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) override;
};

}  // namespace eng
