#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Diagnostics.h"
#include "platform/render/Frame.h"
#include "platform/render/Painter.h"
#include "platform/storage/FileWrite.h"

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

std::string* pngBytes(SDL_RWops* stream) {
    return static_cast<std::string*>(stream->hidden.unknown.data1);
}

// The surface as PNG bytes, through a stream that grows in memory. The file is written apart, so that a
// failed write or close is seen: SDL_image does not report those of a file it writes itself.
bool encodePng(SDL_Surface* surface, std::string& png) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &png;
    stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(pngBytes(s)->size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // The stream stands at its end, and stays there: what is written stays written.
        const auto end = static_cast<Sint64>(pngBytes(s)->size());
        if ((whence == RW_SEEK_SET ? offset : end + offset) == end) return end;
        return SDL_SetError("a PNG in memory is written straight through");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        pngBytes(s)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return IMG_SavePNG_RW(surface, stream, 1) == 0;
}

class NullRenderer final : public Renderer {
public:
    NullRenderer(int w, int h, Log* log) : Renderer({static_cast<float>(w), static_cast<float>(h)}, log) {}
    void render(SceneManager&) override { textures_.endFrame(); }
    bool screenshot(const std::string& path) override {
        warn(log_, "screenshot not written (" + path + "): the null renderer draws nothing");
        return false;
    }
    const char* backEnd() const override { return "null"; }
};

// An SDL renderer on a window or on a software surface. Textures are uploaded the first time they are drawn
// and let go once nobody holds them.
class SdlRenderer final : public Renderer, public Painter {
public:
    SdlRenderer(Vec2 screen, Log* log) : Renderer(screen, log) {}
    ~SdlRenderer() override {
        dropUploads();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (target_) SDL_FreeSurface(target_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool openWindow(int w, int h, const std::string& title, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, "no video: ");
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return fail(error, "no window: ");
        }
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) return fail(error, "no renderer for the window: ");
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        readOutputSize();
        return true;
    }

    bool openSurface(int w, int h) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (target_) sdl_ = SDL_CreateSoftwareRenderer(target_);
        if (!sdl_) {
            warn(log_, std::string("offscreen surface cannot be made: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        screen_ = {static_cast<float>(w), static_cast<float>(h)};
        return true;
    }

    void render(SceneManager& scenes) override {
        draw(scenes);
        SDL_RenderPresent(sdl_);
        pruneUploads();
        textures_.endFrame();
    }

    bool screenshot(const std::string& path) override {
        Engine* e = Engine::instance();
        if (!e) {
            warn(log_, "screenshot not written (" + path + "): no engine is running");
            return false;
        }
        draw(e->scenes);
        SDL_Surface* shot = target_;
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
        }
        std::string png, problem;
        if (!shot || !encodePng(shot, png))
            problem = SDL_GetError();
        else
            problem = writeFile(path, png);
        const bool ok = problem.empty();
        if (!ok) warn(log_, "screenshot not written (" + path + "): " + problem);
        if (shot && shot != target_) SDL_FreeSurface(shot);
        pruneUploads();
        textures_.endFrame();
        return ok;
    }

    const char* backEnd() const override { return window_ ? "window" : "offscreen"; }

    void resize(int w, int h) override {
        if (w <= 0 || h <= 0) return;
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

    // Painter.
    void triangles(const Texture* texture, std::span<const Vertex> v, std::span<const int> idx) override {
        verts_.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            verts_[i] = {
                {v[i].position.x, v[i].position.y},
                {channel(v[i].color.r), channel(v[i].color.g), channel(v[i].color.b), channel(v[i].color.a)},
                {v[i].uv.x, v[i].uv.y}};
        SDL_RenderGeometry(sdl_, texture ? upload(*texture) : nullptr, verts_.data(),
                           static_cast<int>(verts_.size()), idx.data(), static_cast<int>(idx.size()));
    }
    // Upright rectangles (most sprites and panels) go through the blitter, which the software renderer does
    // far faster than triangles.
    void quad(const Texture* texture, const Vec2 (&c)[4], Rect uv, Color color) override {
        const bool upright = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x &&
                             c[0].x < c[1].x && c[0].y < c[3].y;
        if (!upright) {
            Painter::quad(texture, c, uv, color);
            return;
        }
        const SDL_FRect dst{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
        if (!texture) {
            SDL_SetRenderDrawColor(sdl_, channel(color.r), channel(color.g), channel(color.b),
                                   channel(color.a));
            SDL_RenderFillRectF(sdl_, &dst);
            return;
        }
        SDL_Texture* t = upload(*texture);
        if (!t) return;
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
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                           std::max(1, static_cast<int>(std::lround(uv.w * tw))),
                           std::max(1, static_cast<int>(std::lround(uv.h * th)))};
        SDL_SetTextureColorMod(t, channel(color.r), channel(color.g), channel(color.b));
        SDL_SetTextureAlphaMod(t, channel(color.a));
        SDL_RenderCopyExF(sdl_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    void setClip(std::optional<Rect> r) override {
        if (!r) {
            SDL_RenderSetClipRect(sdl_, nullptr);
            return;
        }
        const int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
        const int x1 = static_cast<int>(std::ceil(r->x + r->w)),
                  y1 = static_cast<int>(std::ceil(r->y + r->h));
        const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(sdl_, &clip);
    }
    Vec2 frameSize() const override { return screen_; }

private:
    bool fail(std::string* error, const char* what) {
        const std::string message = std::string(what) + SDL_GetError();
        if (error) *error = message;
        return false;
    }

    void readOutputSize() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0)
            screen_ = {static_cast<float>(w), static_cast<float>(h)};
    }

    void draw(SceneManager& scenes) {
        if (window_) readOutputSize();
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        stats_ = drawScenes(scenes, *this);
    }

    SDL_Texture* upload(const Texture& t) {
        auto it = uploads_.find(t.id());
        if (it != uploads_.end()) {
            it->second.lastUse = frame_;
            return it->second.sdl;
        }
        SDL_Texture* sdl = SDL_CreateTextureFromSurface(sdl_, t.surface());
        if (sdl) SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        uploads_.emplace(t.id(), Upload{sdl, frame_});
        return sdl;
    }

    // Uploads not drawn for a while are let go. Textures never change and their ids are never reused, so an
    // upload cannot go stale; one drawn again later is simply uploaded again.
    void pruneUploads() {
        ++frame_;
        std::erase_if(uploads_, [this](auto& kv) {
            if (kv.second.lastUse + kKeepUploadFrames >= frame_) return false;
            if (kv.second.sdl) SDL_DestroyTexture(kv.second.sdl);
            return true;
        });
    }

    void dropUploads() {
        for (auto& [id, u] : uploads_)
            if (u.sdl) SDL_DestroyTexture(u.sdl);
        uploads_.clear();
    }

    static constexpr std::uint64_t kKeepUploadFrames = 120;
    struct Upload {
        SDL_Texture* sdl;
        std::uint64_t lastUse;
    };
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::vector<SDL_Vertex> verts_;
    std::uint64_t frame_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> makeSdlWindowRenderer(int w, int h, const std::string& title, std::string* error,
                                                Log* log) {
    auto r = std::make_unique<SdlRenderer>(Vec2{static_cast<float>(w), static_cast<float>(h)}, log);
    if (!r->openWindow(w, h, title, error)) return nullptr;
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
