#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace eng {

class Log;
class SceneManager;

// Draws the scenes: the world through its cameras, then the canvases over it. Back ends: an SDL window
// (see RendererChoice), an SDL software surface off screen (for screenshots in headless runs), and null
// (tracks the screen size, draws nothing).
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws a frame of the scenes and shows it, unless it would show exactly the picture already shown: then
    // nothing is drawn and the screen keeps its picture (lastFrame().drawn tells which).
    virtual void render(SceneManager& scenes) = 0;
    // The picture shown is lost (a window uncovered or resized): the next frame draws whatever it shows.
    virtual void invalidate() {}
    // Draws the current frame of the running engine's scenes and writes it as a PNG of the screen's size.
    // False (with a log line) when the back end does not draw or the file cannot be written.
    virtual bool screenshot(const std::string& pngPath) = 0;
    // Draws a frame of these scenes as a screenshot draws it (every scaled picture made at its size at once)
    // and gives its pixels as a texture of the screen's size; null, with a log line, when the back end does
    // not draw or cannot read its picture back. Any scenes will do: an off-screen renderer draws pictures
    // for the game this way (the level icons) from scenes of their own.
    virtual TexturePtr capture(SceneManager& scenes, std::string name) = 0;
    // Writes the picture on the screen as the frames drawn left it, without drawing, as a PNG; false (with a
    // log line) when the back end keeps none it can read (null, a GPU).
    virtual bool writeShown(const std::string& pngPath) = 0;
    // "window", "offscreen" or "null".
    virtual const char* backEnd() const = 0;

    // The screen in pixels; its safe area in pixels (y down from the top-left), the whole screen by default.
    Vec2 screenSize() const { return screen_; }
    Rect safeArea() const { return safe_.w > 0 && safe_.h > 0 ? safe_ : Rect{0, 0, screen_.x, screen_.y}; }
    void setSafeArea(Rect pixels) { safe_ = pixels; }
    // Resizes the screen (the window follows; off screen the surface is remade).
    virtual void resize(int width, int height) {
        screen_ = {static_cast<float>(width), static_cast<float>(height)};
    }

    // The canvas of this screen: size in canvas units (1080 x 1920 on a 9:16 screen) and pixels per unit.
    Vec2 canvasSize() const;
    float canvasScale() const;

    TextureStore& textures() { return textures_; }

    // What the last frame drew, and whether it drew at all.
    struct Stats {
        int sprites = 0;
        int elements = 0;
        bool drawn = false;
        // The parts of the screen it drew (pixels, y down): the whole screen, or the parts that changed.
        std::vector<Rect> redrawn;
    };
    const Stats& lastFrame() const { return stats_; }

protected:
    Renderer(Vec2 screen, Log* log) : textures_(log), screen_(screen), log_(log) {}
    TextureStore textures_;
    Vec2 screen_;
    Rect safe_;
    Log* log_;
    Stats stats_;
};

// How a window draws. Automatic: accelerated where there is a GPU; SDL's software renderer, without loading
// OpenGL, on a machine with no GPU device or whose OpenGL is a software rasteriser (llvmpipe, softpipe),
// which is slower than SDL's own and costs tens of megabytes. SDL_RENDER_DRIVER, when set, is SDL's to
// follow.
enum class RendererChoice { Automatic, Software, Accelerated };

// A window of that size; null when it cannot be made, with the reason in *error (SDL's message).
std::unique_ptr<Renderer> makeSdlWindowRenderer(int width, int height, const std::string& title,
                                                std::string* error = nullptr, Log* log = nullptr,
                                                RendererChoice choice = RendererChoice::Automatic);
// A software surface of that size; needs no display.
std::unique_ptr<Renderer> makeSdlOffscreenRenderer(int width = 1080, int height = 1920, Log* log = nullptr);
std::unique_ptr<Renderer> makeNullRenderer(int width = 1080, int height = 1920, Log* log = nullptr);

// The running engine's texture store (its renderer's). Throws std::logic_error when no renderer is plugged
// in.
TextureStore& textures();

}  // namespace eng
