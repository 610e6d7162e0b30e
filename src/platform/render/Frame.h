#pragma once
#include "platform/render/Renderer.h"

namespace eng {

class Painter;
class SceneManager;

// Draws one frame of the scenes on a painter: each live camera in order (its background, then its sprites
// back to front, cut by their masks), then the canvases in order. Answers what was drawn.
Renderer::Stats drawScenes(const SceneManager& scenes, Painter& painter);

}  // namespace eng
