#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

// An engine with a renderer (off screen by default, or null), input, one scene and helpers to put sprites and
// cameras in it, take a screenshot and read its pixels back. Shared by the render, ui and input tests.
class Stage {
public:
    enum class Back { Offscreen, Null };

    explicit Stage(int width = 1080, int height = 1920, Back back = Back::Offscreen) {
        engine.log.setEcho(false);
        if (back == Back::Offscreen)
            engine.renderer = eng::makeSdlOffscreenRenderer(width, height, &engine.log);
        else
            engine.renderer = eng::makeNullRenderer(width, height, &engine.log);
        engine.input = std::make_shared<eng::Input>();
        engine.inputPhase = [this] { engine.input->dispatch(); };
        scene = engine.scenes.createScene("Test");
    }

    eng::Input& input() { return *engine.input; }
    eng::Renderer& renderer() { return *engine.renderer; }

    eng::Camera* camera(float size = 5, eng::Vec3 at = {0, 0, -10}, std::string name = "Main Camera") {
        eng::Node* n = scene->createChild(std::move(name));
        n->setLocalPosition(at);
        auto* c = n->add<eng::Camera>();
        c->orthographicSize = size;
        return c;
    }

    // A plain-colour sprite of that size at a world position, with a tap area over all of it.
    eng::Sprite* sprite(std::string name, eng::Color color, int order, eng::Vec3 at,
                        eng::Vec2 size = {2, 2}) {
        eng::Node* n = scene->createChild(std::move(name));
        n->setLocalPosition(at);
        auto* s = n->add<eng::Sprite>();
        s->color = color;
        s->sortingOrder = order;
        s->size = size;
        s->tapArea = s->localRect();
        return s;
    }

    eng::Node& canvas() {
        if (!canvas_) {
            canvas_ = scene->createChild("Canvas");
            canvas_->add<eng::Canvas>();
        }
        return *canvas_;
    }

    void frame() { engine.step(1.0 / 60.0); }

    // Writes a screenshot and reads it back (RGBA32); null when it could not be written or read.
    std::shared_ptr<SDL_Surface> shot() {
        const auto file =
            std::filesystem::temp_directory_path() /
            ("larkspire-stage-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".png");
        if (!engine.renderer->screenshot(file.string())) return nullptr;
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        std::filesystem::remove(file);
        if (!raw) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface);
    }

    static SDL_Color pixel(const std::shared_ptr<SDL_Surface>& s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    eng::Engine engine;
    eng::Node* scene = nullptr;

private:
    eng::Node* canvas_ = nullptr;
};

// Colours that read back unchanged from a PNG.
inline constexpr eng::Color kRed{1, 0, 0, 1};
inline constexpr eng::Color kGreen{0, 1, 0, 1};
inline constexpr eng::Color kBlue{0, 0, 1, 1};
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kBlack{0, 0, 0, 1};

// A pixel of a texture (RGBA32).
inline eng::Color texel(const eng::Texture& t, int x, int y) {
    const auto* p = static_cast<const Uint8*>(t.surface()->pixels) + y * t.surface()->pitch + x * 4;
    return eng::Color::rgba255(p[0], p[1], p[2], p[3]);
}

inline bool same(SDL_Color c, eng::Color e) {
    auto ch = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return std::abs(c.r - ch(e.r)) <= 2 && std::abs(c.g - ch(e.g)) <= 2 && std::abs(c.b - ch(e.b)) <= 2;
}

// A mouse event at a window pixel: a press or a release of `button`, or a motion with it held (no button
// held for 0).
inline SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = button ? SDL_BUTTON(button) : 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

// A finger event (down, motion or up) of finger `id` at a share of the window (0 to 1 each way).
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
