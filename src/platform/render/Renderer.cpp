#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Compat.h"
#include "platform/core/Engine.h"
#include "platform/render/Blend.h"
#include "platform/render/Canvas.h"
#include "platform/render/Diagnostics.h"
#include "platform/render/Frame.h"
#include "platform/render/Painter.h"
#include "platform/render/Png.h"

namespace eng {

Vec2 Renderer::canvasSize() const {
    return canvasSizeFor(screen_);
}
float Renderer::canvasScale() const {
    return canvasScaleFor(screen_);
}

TextureStore& textures() {
    Engine* e = Engine::instance();
    if (!e || !e->renderer) throw std::logic_error("no renderer is plugged in");
    return e->renderer->textures();
}

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

class NullRenderer final : public Renderer {
public:
    NullRenderer(int w, int h, Log* log) : Renderer({static_cast<float>(w), static_cast<float>(h)}, log) {}
    void render(SceneManager&) override {
        stats_.drawn = false;
        textures_.endFrame();
    }
    TexturePtr capture(SceneManager&, std::string name) override {
        warn(log_, "frame not captured (" + name + "): the null renderer draws nothing");
        return nullptr;
    }
    bool screenshot(const std::string& path) override {
        warn(log_, "screenshot not written (" + path + "): the null renderer draws nothing");
        return false;
    }
    bool writeShown(const std::string& path) override {
        warn(log_, "picture shown not written (" + path + "): the null renderer draws nothing");
        return false;
    }
    const char* backEnd() const override { return "null"; }
};

// The software rasterisers of Mesa, which SDL's own software renderer outdraws.
bool softwareGl(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

// Whether the machine has a GPU the kernel drives (a render node); without one OpenGL can only be a
// software rasteriser, so it is not even loaded.
bool gpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// One drawing call of a frame, as the SDL renderer makes it: rectangles in whole pixels, colours in bytes.
// A frame is a list of them, kept to tell whether the next frame would draw the same picture.
struct Command {
    enum class Kind : std::uint8_t { Fill, Copy, Geometry, Clip, NoClip };
    Kind kind = Kind::Fill;
    std::uint8_t flip = SDL_FLIP_NONE;
    SDL_Color color{};
    std::uint64_t textureId = 0;  // none: plain colour
    SDL_Rect src{}, dst{};        // Copy: source and destination; Fill, Clip: the rectangle
    int first = 0, count = 0, firstIndex = 0, indexCount = 0;  // Geometry: ranges of the frame's vertices
    const Texture* texture = nullptr;  // valid while the frame is being drawn; not compared

    bool sameAs(const Command& o) const {
        auto rect = [](const SDL_Rect& a, const SDL_Rect& b) {
            return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        };
        return kind == o.kind && flip == o.flip && color.r == o.color.r && color.g == o.color.g &&
               color.b == o.color.b && color.a == o.color.a && textureId == o.textureId && rect(src, o.src) &&
               rect(dst, o.dst) && count == o.count && indexCount == o.indexCount;
    }
};

// Triangle corners within a quarter of a pixel of the picture shown count as unmoved, so a shape that creeps
// (a bar shrinking with the clock) is drawn again once it has moved visibly, not at every frame.
bool samePoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    constexpr float kNear = 0.25f, kUvNear = 1.0f / 4096;
    return std::abs(a.position.x - b.position.x) < kNear && std::abs(a.position.y - b.position.y) < kNear &&
           std::abs(a.tex_coord.x - b.tex_coord.x) < kUvNear &&
           std::abs(a.tex_coord.y - b.tex_coord.y) < kUvNear && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// The pixels a drawing call may touch (a clip: the pixels whose drawing it decides), within the screen.
SDL_Rect touched(const Command& c, const std::vector<SDL_Vertex>& vertices, SDL_Rect screen) {
    SDL_Rect r = screen;
    switch (c.kind) {
        case Command::Kind::Fill:
        case Command::Kind::Copy:
        case Command::Kind::Clip:
            r = c.dst;
            break;
        case Command::Kind::NoClip:
            break;
        case Command::Kind::Geometry: {
            float x0 = screen.w, y0 = screen.h, x1 = 0, y1 = 0;
            for (int i = c.first; i < c.first + c.count; ++i) {
                const SDL_FPoint p = vertices[static_cast<std::size_t>(i)].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
            // A pixel of margin: the rasteriser rounds the corners to pixel centres.
            const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
            r = {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
                 static_cast<int>(std::ceil(y1)) + 1 - top};
            break;
        }
    }
    SDL_Rect out{};
    return SDL_IntersectRect(&r, &screen, &out) ? out : SDL_Rect{};
}

// The parts of the screen a frame draws again: a few rectangles, those that overlap or touch merged.
class Damage {
public:
    static constexpr std::size_t kMostParts = 6;

    void add(SDL_Rect r) {
        if (r.w <= 0 || r.h <= 0) return;
        for (std::size_t i = 0; i < parts_.size();) {
            const SDL_Rect near{parts_[i].x - 1, parts_[i].y - 1, parts_[i].w + 2, parts_[i].h + 2};
            if (SDL_HasIntersection(&near, &r)) {
                SDL_UnionRect(&r, &parts_[i], &r);
                parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        if (parts_.size() < kMostParts) {
            parts_.push_back(r);
            return;
        }
        // Too many parts: r joins the one it grows least, which may then reach others.
        std::size_t best = 0;
        long long growth = -1;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            SDL_Rect u;
            SDL_UnionRect(&r, &parts_[i], &u);
            const long long g = area(u) - area(parts_[i]);
            if (growth < 0 || g < growth) best = i, growth = g;
        }
        SDL_UnionRect(&r, &parts_[best], &r);
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(best));
        add(r);
    }
    const std::vector<SDL_Rect>& parts() const { return parts_; }
    long long pixels() const {
        long long n = 0;
        for (const SDL_Rect& r : parts_) n += area(r);
        return n;
    }

private:
    static long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
    std::vector<SDL_Rect> parts_;
};

// A frame's calls: the world's first (made from the world's calls of that generation, see WorldMemory),
// then the canvases'.
struct FrameList {
    Vec2 screen;
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::uint64_t world = 0;
    std::size_t worldCommands = 0;

    void clear(Vec2 size) {
        screen = size;
        commands.clear();
        vertices.clear();
        indices.clear();
        world = 0;
        worldCommands = 0;
    }
    // The world's calls of a frame of the same generation and screen: the same commands.
    void copyWorld(const FrameList& o) {
        commands.assign(o.commands.begin(),
                        o.commands.begin() + static_cast<std::ptrdiff_t>(o.worldCommands));
        std::size_t v = 0, i = 0;
        for (const Command& c : commands)
            if (c.kind == Command::Kind::Geometry) {
                v = static_cast<std::size_t>(c.first + c.count);
                i = static_cast<std::size_t>(c.firstIndex + c.indexCount);
            }
        vertices.assign(o.vertices.begin(), o.vertices.begin() + static_cast<std::ptrdiff_t>(v));
        indices.assign(o.indices.begin(), o.indices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Two frames of one world generation share their world's commands.
    std::size_t sharedWorld(const FrameList& o) const {
        return world != 0 && world == o.world && worldCommands == o.worldCommands ? worldCommands : 0;
    }
    bool sameAs(const FrameList& o) const {
        if (!(screen == o.screen) || commands.size() != o.commands.size()) return false;
        for (std::size_t i = sharedWorld(o); i < commands.size(); ++i) {
            const Command &a = commands[i], &b = o.commands[i];
            if (!a.sameAs(b)) return false;
            if (a.kind == Command::Kind::Geometry &&
                (!std::equal(vertices.begin() + a.first, vertices.begin() + a.first + a.count,
                             o.vertices.begin() + b.first, samePoint) ||
                 !std::equal(indices.begin() + a.firstIndex, indices.begin() + a.firstIndex + a.indexCount,
                             o.indices.begin() + b.firstIndex)))
                return false;
        }
        return true;
    }
    // Where this frame's picture differs from that of `o` on a screen of the same size: the pixels touched by
    // every call that is not exactly the same (call i against call i), in either frame. Outside them each
    // call draws what it drew there before, on what was there before, so the picture is the same.
    Damage changesFrom(const FrameList& o) const {
        const SDL_Rect whole{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
        const auto exact = [](const SDL_Vertex& a, const SDL_Vertex& b) {
            return a.position.x == b.position.x && a.position.y == b.position.y &&
                   a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
                   a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                   a.color.a == b.color.a;
        };
        Damage d;
        for (std::size_t i = sharedWorld(o); i < std::max(commands.size(), o.commands.size()); ++i) {
            if (i < commands.size() && i < o.commands.size()) {
                const Command &a = commands[i], &b = o.commands[i];
                if (a.sameAs(b) &&
                    (a.kind != Command::Kind::Geometry ||
                     (std::equal(vertices.begin() + a.first, vertices.begin() + a.first + a.count,
                                 o.vertices.begin() + b.first, exact) &&
                      std::equal(indices.begin() + a.firstIndex,
                                 indices.begin() + a.firstIndex + a.indexCount,
                                 o.indices.begin() + b.firstIndex))))
                    continue;
            }
            if (i < commands.size()) d.add(touched(commands[i], vertices, whole));
            if (i < o.commands.size()) d.add(touched(o.commands[i], o.vertices, whole));
        }
        return d;
    }
};

// An SDL renderer on a window or on a software surface. A frame is first written down as a list of drawing
// calls (the painter records), compared with the list of the picture shown, and drawn only when it differs.
// Everything is drawn in ARGB8888, the format SDL's software blitters blend fastest. Textures are uploaded
// the first time they are drawn and let go once nobody holds them; a texture drawn at another size than its
// own gets a copy at that size, so the blitter copies it unscaled: resampled smoothly (the card bodies, faces
// and shadows at their on-screen size), by the nearest pixel while that size keeps changing (see settled).
class SdlRenderer final : public Renderer, public Painter {
public:
    SdlRenderer(Vec2 screen, Log* log) : Renderer(screen, log) {}
    ~SdlRenderer() override {
        dropUploads();
        if (layer_) SDL_FreeSurface(layer_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (target_) SDL_FreeSurface(target_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool openWindow(int w, int h, const std::string& title, std::string* error, RendererChoice choice) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, "no video: ");
        // On a dense screen (a browser's device pixel ratio, a scaled desktop) the drawing takes every
        // pixel, not one per window unit; the input scales the mouse's units to them.
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return fail(error, "no window: ");
        }
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool sdlChooses = choice == RendererChoice::Automatic && hint && *hint;
        std::string why = sdlChooses ? std::string("SDL_RENDER_DRIVER=") + hint : "asked for";
        if (choice == RendererChoice::Automatic && !sdlChooses && !gpuDevice()) {
            choice = RendererChoice::Software;
            why = "no GPU device";
        }
        if (choice != RendererChoice::Software) {
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (sdl_ && choice == RendererChoice::Automatic && !sdlChooses) {
                if (const std::string gl = glRendererName(); softwareGl(gl)) {
                    SDL_DestroyRenderer(sdl_);
                    sdl_ = nullptr;
                    why = "OpenGL is " + gl;
                } else {
                    why = "GPU";
                }
            }
        }
        if (!sdl_) {
            // The window's own surface, not one shown through an OpenGL texture: SDL would otherwise open an
            // OpenGL context first just to ask its vendor, which on a software rasteriser costs a good
            // part of the start-up (SDL_FRAMEBUFFER_ACCELERATION in the environment still decides).
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl_) return fail(error, "no renderer for the window: ");
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl_, &info);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (log_) log_->info(std::string("window renderer: ") + info.name + " (" + why + ")");
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        readOutputSize();
        return true;
    }

    bool openSurface(int w, int h) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target_) sdl_ = SDL_CreateSoftwareRenderer(target_);
        software_ = true;
        if (!sdl_) {
            warn(log_, std::string("offscreen surface cannot be made: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        screen_ = {static_cast<float>(w), static_cast<float>(h)};
        return true;
    }

    void render(SceneManager& scenes) override {
        ++renders_;
        record(scenes);
        // Copies waiting for their size to settle are made on a frame drawn whole, once it has.
        const bool settle = redrawWhole_ || (waitFrom_ && renders_ - *waitFrom_ >= kStillRenders);
        stats_.drawn = settle || !next_.sameAs(shown_);
        stats_.redrawn.clear();
        if (stats_.drawn) {
            waitFrom_.reset();
            redrawWhole_ = false;
            const std::optional<std::vector<SDL_Rect>> parts = settle ? std::nullopt : partsToDraw();
            if (!parts) {
                play();
                SDL_RenderPresent(sdl_);
            } else if (!parts->empty()) {
                playParts(*parts);
                SDL_RenderFlush(sdl_);
                if (window_)
                    SDL_UpdateWindowSurfaceRects(window_, parts->data(), static_cast<int>(parts->size()));
            } else {
                stats_.drawn = false;  // what changed lies off the screen
            }
            endDrawnFrame();
        }
        textures_.endFrame();
    }

    void invalidate() override { shown_.clear({}); }

    TexturePtr capture(SceneManager& scenes, std::string name) override {
        record(scenes);
        exactCopies_ = true;
        waitFrom_.reset();
        play();
        exactCopies_ = false;
        SDL_Surface* shot = nullptr;
        if (window_) {
            shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(screen_.x), static_cast<int>(screen_.y),
                                                  32, SDL_PIXELFORMAT_RGBA32);
            if (shot &&
                SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
                SDL_FreeSurface(shot);
                shot = nullptr;
            }
        } else {
            SDL_RenderPresent(sdl_);  // the software renderer writes its target on present
            shot = SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
        }
        endDrawnFrame();
        // A window's picture was drawn but not shown.
        if (window_) invalidate();
        textures_.endFrame();
        if (!shot) {
            warn(log_, "frame not captured (" + name + "): " + SDL_GetError());
            return nullptr;
        }
        return std::make_shared<const Texture>(shot, std::move(name));
    }

    bool screenshot(const std::string& path) override {
        Engine* e = Engine::instance();
        if (!e) {
            warn(log_, "screenshot not written (" + path + "): no engine is running");
            return false;
        }
        const TexturePtr shot = capture(e->scenes, path);
        if (!shot) return false;
        const std::string problem = savePng(shot->surface(), path);
        if (!problem.empty()) warn(log_, "screenshot not written (" + path + "): " + problem);
        return problem.empty();
    }

    bool writeShown(const std::string& path) override {
        SDL_Surface* shown = software_ ? softwareTarget() : nullptr;
        const std::string problem = shown ? savePng(shown, path) : "the picture shown is on the GPU";
        if (!problem.empty()) warn(log_, "picture shown not written (" + path + "): " + problem);
        return problem.empty();
    }

    const char* backEnd() const override { return window_ ? "window" : "offscreen"; }

    void resize(int w, int h) override {
        if (w <= 0 || h <= 0) return;
        invalidate();
        if (window_) {
            SDL_SetWindowSize(window_, w, h);
            readOutputSize();
            return;
        }
        dropUploads();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(target_);
        sdl_ = nullptr;
        target_ = nullptr;
        if (!openSurface(w, h)) openSurface(1, 1);
    }

    // Painter: writes the calls down; play() makes them.
    void triangles(const Texture* texture, std::span<const Vertex> v, std::span<const int> idx) override {
        Command c{.kind = Command::Kind::Geometry,
                  .textureId = texture ? texture->id() : 0,
                  .first = static_cast<int>(next_.vertices.size()),
                  .count = static_cast<int>(v.size()),
                  .firstIndex = static_cast<int>(next_.indices.size()),
                  .indexCount = static_cast<int>(idx.size()),
                  .texture = texture};
        for (const Vertex& p : v)
            next_.vertices.push_back(
                {{p.position.x, p.position.y},
                 {channel(p.color.r), channel(p.color.g), channel(p.color.b), channel(p.color.a)},
                 {p.uv.x, p.uv.y}});
        next_.indices.insert(next_.indices.end(), idx.begin(), idx.end());
        next_.commands.push_back(c);
    }
    // Upright rectangles (most sprites and panels) go through the blitter, which the software renderer does
    // far faster than triangles. Their edges go to the nearest pixel edge, so a rectangle nudged by a
    // fraction of a pixel covers the same pixels and two rectangles that meet leave no gap.
    void quad(const Texture* texture, const Vec2 (&c)[4], Rect uv, Color color) override {
        const bool upright = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x &&
                             c[0].x < c[1].x && c[0].y < c[3].y;
        if (!upright) {
            Painter::quad(texture, c, uv, color);
            return;
        }
        const auto edge = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
        const int x0 = edge(c[0].x), y0 = edge(c[0].y);
        const SDL_Rect dst{x0, y0, edge(c[1].x) - x0, edge(c[3].y) - y0};
        const SDL_Color tint{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
        if (dst.w <= 0 || dst.h <= 0 || tint.a == 0) return;
        if (!texture) {
            next_.commands.push_back({.kind = Command::Kind::Fill, .color = tint, .dst = dst});
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (uv.w < 0) {
            uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (uv.h < 0) {
            uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
            flip |= SDL_FLIP_VERTICAL;
        }
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // A picture without pixels (painted at a size of nothing) shows nothing.
        if (tw <= 0 || th <= 0) return;
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                           std::max(1, static_cast<int>(std::lround(uv.w * tw))),
                           std::max(1, static_cast<int>(std::lround(uv.h * th)))};
        next_.commands.push_back({.kind = Command::Kind::Copy,
                                  .flip = static_cast<std::uint8_t>(flip),
                                  .color = tint,
                                  .textureId = texture->id(),
                                  .src = src,
                                  .dst = dst,
                                  .texture = texture});
    }
    void setClip(std::optional<Rect> r) override {
        if (!r) {
            next_.commands.push_back({.kind = Command::Kind::NoClip});
            return;
        }
        const int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
        const int x1 = static_cast<int>(std::ceil(r->x + r->w)),
                  y1 = static_cast<int>(std::ceil(r->y + r->h));
        next_.commands.push_back(
            {.kind = Command::Kind::Clip, .dst = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}});
    }
    Vec2 frameSize() const override { return screen_; }

private:
    bool fail(std::string* error, const char* what) {
        const std::string message = std::string(what) + SDL_GetError();
        if (error) *error = message;
        return false;
    }

    // The GL_RENDERER string of the renderer's context ("" when it is no OpenGL renderer).
    std::string glRendererName() {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdl_, &info) != 0 || !std::string_view(info.name).starts_with("opengl"))
            return "";
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        return name ? reinterpret_cast<const char*>(name) : "";
    }

    void readOutputSize() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0)
            screen_ = {static_cast<float>(w), static_cast<float>(h)};
    }

    void record(SceneManager& scenes) {
        if (window_) readOutputSize();
        next_.clear(screen_);
        world_.update(scenes, screen_);
        if (world_.generation() == shown_.world && screen_ == shown_.screen)
            next_.copyWorld(shown_);
        else
            world_.replay(*this);
        next_.world = world_.generation();
        next_.worldCommands = next_.commands.size();
        stats_.sprites = world_.spritesDrawn();
        stats_.elements = drawCanvases(world_, *this);
    }

    // The surface a software renderer draws into: the offscreen one, or the window's.
    SDL_Surface* softwareTarget() { return target_ ? target_ : SDL_GetWindowSurface(window_); }
    SDL_Rect wholeScreen() const { return {0, 0, static_cast<int>(screen_.x), static_cast<int>(screen_.y)}; }
    bool isWhole(const SDL_Rect& r) const {
        const SDL_Rect w = wholeScreen();
        return r.x == w.x && r.y == w.y && r.w == w.w && r.h == w.h;
    }

    // Draws the recorded frame. An opaque fill of the whole frame first (a camera's background) is the clear
    // colour rather than a blended rectangle over a black clear. On a software renderer, a world that stays
    // still while the canvases change (the clock's bar) is kept as a picture once it has been drawn twice
    // the same, and copied instead of drawn again.
    void play() {
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_Surface* target = software_ ? softwareTarget() : nullptr;
        drawTarget_ = target && blendCopyDrawsOn(*target) ? target : nullptr;
        clip_ = part_ = wholeScreen();
        stats_.redrawn = {{0, 0, screen_.x, screen_.y}};
        const auto& cmds = next_.commands;
        std::size_t i = 0;
        if (target && layerHolds(*target)) {
            SDL_SetClipRect(target, nullptr);
            SDL_BlitSurface(layer_, nullptr, target, nullptr);
            i = next_.worldCommands;
        } else {
            clearAndPlay(0, next_.worldCommands);
            if (target && next_.world == shown_.world) keepWorld(*target);
            i = next_.worldCommands;
        }
        playFrom(i, cmds.size());
    }

    // Whether the kept picture of the world is that of the frame recorded, to copy on the target.
    bool layerHolds(const SDL_Surface& target) const {
        return layer_ && layerWorld_ == next_.world && layer_->w == target.w && layer_->h == target.h &&
               layer_->format->format == target.format->format;
    }

    // The parts of the screen the recorded frame draws again; nullopt to draw it whole, none when what
    // changed lies off the screen. A software renderer's target keeps the picture shown, so a frame that
    // changes a small part of it (a button's pulse, a countdown) draws that part again, clipped, over the
    // rest: the world copied from its kept picture when it stayed the same, else drawn clipped too. The first
    // frame of a still world draws everything, which keeps its picture.
    std::optional<std::vector<SDL_Rect>> partsToDraw() {
        SDL_Surface* target = software_ ? softwareTarget() : nullptr;
        if (!target || !blendCopyDrawsOn(*target) || !(next_.screen == shown_.screen) ||
            target->w != static_cast<int>(screen_.x) || target->h != static_cast<int>(screen_.y))
            return std::nullopt;
        if (next_.world == shown_.world && !layerHolds(*target)) return std::nullopt;
        const Damage changed = next_.changesFrom(shown_);
        // Most of the screen: drawn whole, in one go.
        if (changed.pixels() * 2 > static_cast<long long>(target->w) * target->h) return std::nullopt;
        return changed.parts();
    }

    void playParts(const std::vector<SDL_Rect>& parts) {
        SDL_Surface* target = softwareTarget();
        drawTarget_ = target;
        const bool fromLayer = layerHolds(*target);
        for (const SDL_Rect& part : parts) {
            SDL_RenderFlush(sdl_);  // the part before goes first
            part_ = clip_ = part;
            SDL_RenderSetClipRect(sdl_, &part);
            std::size_t i = next_.worldCommands;
            if (fromLayer) {
                SDL_Rect from = part, to = part;
                SDL_SetClipRect(target, nullptr);
                SDL_BlitSurface(layer_, &from, target, &to);
            } else {
                SDL_Color colour;
                i = background(colour);
                SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(sdl_, colour.r, colour.g, colour.b, 255);
                SDL_RenderFillRect(sdl_, &part);
            }
            playFrom(i, next_.commands.size());
            stats_.redrawn.push_back({static_cast<float>(part.x), static_cast<float>(part.y),
                                      static_cast<float>(part.w), static_cast<float>(part.h)});
        }
        part_ = wholeScreen();
    }

    // The world just drawn on the target, kept as the picture of its generation.
    void keepWorld(SDL_Surface& target) {
        SDL_RenderFlush(sdl_);
        if (!layer_ || layer_->w != target.w || layer_->h != target.h ||
            layer_->format->format != target.format->format) {
            if (layer_) SDL_FreeSurface(layer_);
            layer_ = SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 32, target.format->format);
            if (!layer_) return;
            SDL_SetSurfaceBlendMode(layer_, SDL_BLENDMODE_NONE);
        }
        SDL_BlitSurface(&target, nullptr, layer_, nullptr);
        layerWorld_ = next_.world;
    }

    // The colour the recorded frame starts from: an opaque fill of the whole frame first (a camera's
    // background) is that colour rather than a rectangle blended over black. Answers the call to play next.
    std::size_t background(SDL_Color& colour) const {
        const auto& cmds = next_.commands;
        const SDL_Rect whole = wholeScreen();
        if (next_.worldCommands > 0 && cmds[0].kind == Command::Kind::Fill && cmds[0].color.a == 255 &&
            cmds[0].dst.x <= 0 && cmds[0].dst.y <= 0 && cmds[0].dst.x + cmds[0].dst.w >= whole.w &&
            cmds[0].dst.y + cmds[0].dst.h >= whole.h) {
            colour = cmds[0].color;
            return 1;
        }
        colour = {0, 0, 0, 255};
        return 0;
    }

    void clearAndPlay(std::size_t begin, std::size_t end) {
        SDL_Color colour;
        const std::size_t i = begin + background(colour);
        SDL_SetRenderDrawColor(sdl_, colour.r, colour.g, colour.b, 255);
        SDL_RenderClear(sdl_);
        playFrom(i, end);
    }

    void playFrom(std::size_t i, std::size_t end) {
        const auto& cmds = next_.commands;
        for (; i < end; ++i) {
            const Command& c = cmds[i];
            switch (c.kind) {
                case Command::Kind::Fill:
                    SDL_SetRenderDrawBlendMode(sdl_,
                                               c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(sdl_, &c.dst);
                    break;
                case Command::Kind::Copy:
                    copy(c);
                    break;
                case Command::Kind::Geometry: {
                    SDL_Texture* t = c.texture ? textureOf(upload(*c.texture)) : nullptr;
                    if (t) {
                        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                        SDL_SetTextureColorMod(t, 255, 255, 255);
                        SDL_SetTextureAlphaMod(t, 255);
                    }
                    SDL_RenderGeometry(sdl_, t, &next_.vertices[c.first], c.count,
                                       &next_.indices[c.firstIndex], c.indexCount);
                    break;
                }
                case Command::Kind::Clip: {
                    // Within the part of the screen drawn.
                    const int x0 = std::max(c.dst.x, part_.x), y0 = std::max(c.dst.y, part_.y);
                    const int x1 = std::min(c.dst.x + c.dst.w, part_.x + part_.w);
                    const int y1 = std::min(c.dst.y + c.dst.h, part_.y + part_.h);
                    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
                    SDL_RenderSetClipRect(sdl_, &clip_);
                    break;
                }
                case Command::Kind::NoClip:
                    clip_ = part_;
                    SDL_RenderSetClipRect(sdl_, isWhole(part_) ? nullptr : &part_);
                    break;
            }
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }

    void copy(const Command& c) {
        const bool tinted = c.color.r != 255 || c.color.g != 255 || c.color.b != 255 || c.color.a != 255;
        const bool resized = c.src.w != c.dst.w || c.src.h != c.dst.h;
        Upload* u = nullptr;
        bool opaque = false;
        SDL_Rect src = c.src;
        if (resized || tinted || c.flip != SDL_FLIP_NONE) {
            const SizedKey key{c.textureId, c.src.x, c.src.y,
                               c.src.w,     c.src.h, c.dst.w,
                               c.dst.h,     c.flip,  base::BitCast<Uint32>(c.color)};
            auto it = sized_.find(key);
            if (it == sized_.end() || it->second.rough) {
                const bool smooth = !resized || settled(key);
                if (it == sized_.end()) {
                    it = sized_.try_emplace(key).first;
                    sizedBytes_ += 4 * static_cast<std::size_t>(c.dst.w) * c.dst.h;
                }
                if (smooth || !it->second.made()) {
                    it->second.release();
                    it->second = makeSized(*c.texture, c, smooth);
                }
            }
            Upload& sized = it->second;
            sized.lastUse = frame_;
            if (sized.made()) {
                u = &sized;
                opaque = sized.opaque;
                src = {0, 0, c.dst.w, c.dst.h};
            }
        }
        SDL_Color tint{255, 255, 255, 255};
        int flip = SDL_FLIP_NONE;
        if (!u) {
            u = &upload(*c.texture);
            opaque = u->opaque && c.color.a == 255;
            tint = c.color;
            flip = c.flip;
        }
        const bool plain = flip == SDL_FLIP_NONE && tint.r == 255 && tint.g == 255 && tint.b == 255 &&
                           tint.a == 255 && src.w == c.dst.w && src.h == c.dst.h;
        if (plain && u->pixels && drawTarget_) {
            SDL_RenderFlush(sdl_);  // what SDL has queued goes first
            blendCopy(*u->pixels, src, *drawTarget_, c.dst, clip_, opaque);
            return;
        }
        SDL_Texture* t = textureOf(*u);
        if (!t) return;
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopy(sdl_, t, &src, &c.dst);
        else
            SDL_RenderCopyEx(sdl_, t, &src, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    // A picture as the back end draws it: on a software renderer its ARGB8888 pixels, which copies blit
    // themselves (the SDL texture made only when SDL has to draw it: triangles, a scaled fallback); otherwise
    // the SDL texture.
    struct Upload {
        SDL_Texture* sdl = nullptr;
        SDL_Surface* pixels = nullptr;
        std::uint64_t lastUse = 0;
        bool opaque = false;
        bool rough = false;  // a sized copy by the nearest pixel, while its size settles
        bool made() const { return sdl || pixels; }
        void release() {
            if (sdl) SDL_DestroyTexture(sdl);
            if (pixels) SDL_FreeSurface(pixels);
            sdl = nullptr;
            pixels = nullptr;
        }
    };

    // Takes an ARGB8888 surface as an upload: kept as it is on a software renderer, else made a texture
    // (and the surface freed).
    Upload uploadSurface(SDL_Surface* argb) {
        Upload u{nullptr, nullptr, frame_, false};
        if (!argb) return u;
        u.opaque = true;
        for (int y = 0; y < argb->h && u.opaque; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    u.opaque = false;
                    break;
                }
        }
        if (software_) {
            u.pixels = argb;
            return u;
        }
        u.sdl = SDL_CreateTextureFromSurface(sdl_, argb);
        SDL_FreeSurface(argb);
        return u;
    }

    SDL_Texture* textureOf(Upload& u) {
        if (!u.sdl && u.pixels) u.sdl = SDL_CreateTextureFromSurface(sdl_, u.pixels);
        return u.sdl;
    }

    Upload& upload(const Texture& t) {
        auto it = uploads_.find(t.id());
        if (it == uploads_.end())
            it = uploads_
                     .emplace(t.id(), uploadSurface(
                                          SDL_ConvertSurfaceFormat(t.surface(), SDL_PIXELFORMAT_ARGB8888, 0)))
                     .first;
        it->second.lastUse = frame_;
        return it->second;
    }

    struct SizedKey {
        std::uint64_t texture;
        int sx, sy, sw, sh, w, h, flip;
        Uint32 tint;
        bool operator==(const SizedKey&) const = default;
    };
    struct SizedHash {
        std::size_t operator()(const SizedKey& k) const {
            std::size_t h = std::hash<std::uint64_t>{}(k.texture);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip})
                h = h * 1000003u ^ static_cast<std::size_t>(v);
            h = h * 1000003u ^ k.tint;
            return h;
        }
    };

    static SizedKey lookOf(SizedKey key) {
        key.w = key.h = 0;
        return key;
    }

    // Whether the smooth copy of a picture at the key's size is made now: at once for a look first drawn
    // scaled and in a screenshot; otherwise once that size has been asked for at kAskedRenders renders
    // (sprites that move by fractions of a pixel come a pixel wider and narrower by turns) or kStillRenders
    // after it first was, so a size that keeps changing (a pinch zoom, a tween of scale) resamples nothing
    // per frame. Meanwhile a rough copy by the nearest pixel is drawn, and a frame is drawn again once the
    // sizes waited for are due; a smooth copy made on a frame drawn in parts has the next drawn whole.
    bool settled(const SizedKey& key) {
        auto [look, fresh] = looks_.try_emplace(lookOf(key), frame_);
        look->second = frame_;
        if (fresh || exactCopies_) return true;
        auto [asked, first] = asked_.try_emplace(key, Asked{renders_, renders_, 0});
        Asked& a = asked->second;
        if (first || a.last != renders_) ++a.renders;
        a.last = renders_;
        if (a.renders >= kAskedRenders || renders_ - a.first >= kStillRenders) {
            asked_.erase(asked);
            // Outside the parts drawn, the calls of that look keep the picture they had.
            redrawWhole_ = redrawWhole_ || !isWhole(part_);
            return true;
        }
        waitFrom_ = std::max(waitFrom_.value_or(0), asked->second.first);
        return false;
    }

    // The part of the texture a copy shows, resampled smoothly (or copied, at its own size) and flipped to
    // its destination's size, with its tint applied, so that it is blitted as it is: SDL's software blitters
    // blend a plain copy several times faster than a tinted or scaled one.
    Upload makeSized(const Texture& t, const Command& c, bool smooth) {
        SDL_Surface* sized =
            SDL_CreateRGBSurfaceWithFormat(0, c.dst.w, c.dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!sized) return {};
        SDL_Surface* source = t.surface();
        const bool resized = c.src.w != c.dst.w || c.src.h != c.dst.h;
        if (resized && smooth) {
            // The picture's own pixels when it is drawn unscaled too, else a copy for the while.
            const auto kept = uploads_.find(t.id());
            const SDL_Surface* own = kept != uploads_.end() ? kept->second.pixels : nullptr;
            SDL_Surface* argb = own ? nullptr : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
            if (const SDL_Surface* from = own ? own : argb) resample(*from, c.src, *sized);
            SDL_FreeSurface(argb);
        } else {
            SDL_BlendMode mode;
            SDL_GetSurfaceBlendMode(source, &mode);
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_Rect from = c.src, to{0, 0, c.dst.w, c.dst.h};
            SDL_BlitScaled(source, &from, sized, &to);
            SDL_SetSurfaceBlendMode(source, mode);
        }
        auto* px = static_cast<Uint32*>(sized->pixels);
        const int stride = sized->pitch / 4;
        if (c.flip & SDL_FLIP_HORIZONTAL)
            for (int y = 0; y < sized->h; ++y) std::reverse(px + y * stride, px + y * stride + sized->w);
        if (c.flip & SDL_FLIP_VERTICAL)
            for (int y = 0; y < sized->h / 2; ++y)
                std::swap_ranges(px + y * stride, px + y * stride + sized->w,
                                 px + (sized->h - 1 - y) * stride);
        const SDL_Color k = c.color;
        if (k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255)
            for (int y = 0; y < sized->h; ++y)
                for (Uint32* p = px + y * stride; p != px + y * stride + sized->w; ++p) {
                    const auto times = [](Uint32 v, Uint8 by) { return (v * by + 127) / 255; };
                    *p = times(*p >> 24, k.a) << 24 | times((*p >> 16) & 0xFF, k.r) << 16 |
                         times((*p >> 8) & 0xFF, k.g) << 8 | times(*p & 0xFF, k.b);
                }
        Upload made = uploadSurface(sized);
        made.rough = resized && !smooth;
        return made;
    }

    // A frame was drawn from next_: it is the picture shown now. Uploads and sized copies not drawn for a
    // while are let go. Textures never change and their ids are never reused, so an upload cannot go stale;
    // one drawn again later is simply uploaded again.
    void endDrawnFrame() {
        std::swap(shown_, next_);
        ++frame_;
        for (auto it = uploads_.begin(); it != uploads_.end();) {
            if (it->second.lastUse + kKeepUploadFrames >= frame_) {
                ++it;
                continue;
            }
            it->second.release();
            it = uploads_.erase(it);
        }
        for (auto it = sized_.begin(); it != sized_.end();) {
            if (it->second.lastUse + kKeepUploadFrames >= frame_) {
                ++it;
                continue;
            }
            it->second.release();
            sizedBytes_ -= 4 * static_cast<std::size_t>(it->first.w) * it->first.h;
            it = sized_.erase(it);
        }
        if (sizedBytes_ > kSizedBytes) dropOldestSized();
        std::erase_if(looks_,
                      [this](const auto& entry) { return entry.second + kKeepUploadFrames < frame_; });
        // A size not asked for again soon was a zoom passing through.
        std::erase_if(asked_,
                      [this](const auto& entry) { return entry.second.last + kStillRenders < renders_; });
    }

    // Sized copies past their budget (tweens of size or tint make a new one each frame): the ones drawn
    // longest ago go first, down to three quarters of the budget.
    void dropOldestSized() {
        std::vector<std::pair<std::uint64_t, SizedKey>> byAge;
        byAge.reserve(sized_.size());
        for (const auto& [key, u] : sized_) byAge.emplace_back(u.lastUse, key);
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [lastUse, key] : byAge) {
            if (sizedBytes_ <= kSizedBytes / 4 * 3 || lastUse == frame_ - 1) break;
            auto it = sized_.find(key);
            it->second.release();
            sizedBytes_ -= 4 * static_cast<std::size_t>(key.w) * key.h;
            sized_.erase(it);
        }
    }

    void dropUploads() {
        for (auto& [id, u] : uploads_) u.release();
        for (auto& [key, u] : sized_) u.release();
        uploads_.clear();
        sized_.clear();
        looks_.clear();
        asked_.clear();
        sizedBytes_ = 0;
        invalidate();
    }

    // A size's smooth copy is made kStillRenders after it was first asked for (a quarter of a second), or
    // once it has been asked for at kAskedRenders renders; a size not asked for over kStillRenders is
    // forgotten.
    static constexpr std::uint64_t kStillRenders = 15;
    static constexpr int kAskedRenders = 3;
    // Drawn frames an upload or a sized copy is kept without being drawn.
    static constexpr std::uint64_t kKeepUploadFrames = 120;
    // The memory the sized copies may take.
    static constexpr std::size_t kSizedBytes = 24u << 20;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::unordered_map<SizedKey, Upload, SizedHash> sized_;
    // The looks drawn scaled (a picture's texture, part, flip and tint: a key of no size) and the drawn frame
    // each was last drawn in.
    std::unordered_map<SizedKey, std::uint64_t, SizedHash> looks_;
    struct Asked {
        std::uint64_t first, last;  // the renders it was first and last asked for at
        int renders;                // how many renders asked for it
    };
    std::unordered_map<SizedKey, Asked, SizedHash> asked_;  // sizes waiting for a copy
    std::size_t sizedBytes_ = 0;
    std::uint64_t renders_ = 0;              // frames asked for, drawn or not
    std::optional<std::uint64_t> waitFrom_;  // copies wait for their size to settle since that render
    bool redrawWhole_ = false;               // copies were made on a frame drawn in parts
    bool exactCopies_ = false;               // a screenshot: every copy made at its size at once
    FrameList next_, shown_;
    WorldMemory world_;
    bool software_ = false;              // SDL's software renderer: copies are blitted here (blendCopy)
    SDL_Surface* drawTarget_ = nullptr;  // while a frame is played on a software renderer: its surface
    SDL_Rect clip_{};                    // the clip of the drawing calls played so far
    SDL_Rect part_{};                    // the part of the screen being drawn
    SDL_Surface* layer_ = nullptr;       // the still world's picture, of world generation layerWorld_
    std::uint64_t layerWorld_ = 0;
    std::uint64_t frame_ = 1;
};

}  // namespace

std::unique_ptr<Renderer> makeSdlWindowRenderer(int w, int h, const std::string& title, std::string* error,
                                                Log* log, RendererChoice choice) {
    auto r = std::make_unique<SdlRenderer>(Vec2{static_cast<float>(w), static_cast<float>(h)}, log);
    if (!r->openWindow(w, h, title, error, choice)) return nullptr;
    return r;
}

std::unique_ptr<Renderer> makeSdlOffscreenRenderer(int w, int h, Log* log) {
    auto r = std::make_unique<SdlRenderer>(Vec2{static_cast<float>(w), static_cast<float>(h)}, log);
    if (!r->openSurface(std::max(1, w), std::max(1, h))) return nullptr;
    return r;
}

std::unique_ptr<Renderer> makeNullRenderer(int w, int h, Log* log) {
    return std::make_unique<NullRenderer>(w, h, log);
}

}  // namespace eng
