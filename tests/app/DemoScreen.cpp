/*
 * Builds a scene with a camera, two sprites and a canvas, and puts the DemoScreen behaviour on the
 * canvas node as the link between them. A press of the button goes to spin(), which counts,
 * rewrites the caption and starts the tweens; state() reads back the same count and the bird's
 * transform for the dump.
 */
#include "DemoScreen.h"

#include "app/Driver.h"
#include "app/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Build.h"

namespace app {

namespace {
constexpr eng::Color kSky = eng::Color::rgba255(34, 58, 94);
constexpr eng::Color kMeadow = eng::Color::rgba255(96, 160, 88);
}  // namespace

void DemoScreen::build(eng::Node& scene) {
    auto* camera = scene.createChild("Main Camera")->add<eng::Camera>();
    camera->orthographicSize = 8;
    camera->background = kSky;

    // The background: a meadow under the sky, in the world behind the bird.
    auto* meadow = scene.createChild("Background")->add<eng::Sprite>();
    meadow->color = kMeadow;
    meadow->size = {20, 6};
    meadow->sortingOrder = -1;
    // Six units high and centred on -5, the meadow spans -8 to -2, so its lower edge meets the
    // bottom of a view of size 8.
    meadow->node()->setLocalPosition({0, -5, 0});

    auto* bird = scene.createChild("Emoji")->add<eng::Sprite>();
    bird->texture = eng::textures().emoji(kEmoji);
    bird->size = {4, 4};
    bird->node()->setLocalPosition({0, 1, 0});

    eng::Node& root = *eng::ui::canvas(scene, "Canvas")->node();
    auto* screen = root.add<DemoScreen>();
    screen->bird_ = bird->node();
    eng::ui::label(root, "Title", eng::Layout::top(200, 120), "Larkspire", 110);
    screen->caption_ =
        eng::ui::label(root, "Caption", eng::Layout::centred({900, 120}, {0, 420}), "Press the button", 56)
            ->node();
    eng::ui::button(root, "Button", eng::Layout::at({0.5f, 1}, {600, 180}, {0, -260}), "Spin",
                    [screen] { screen->spin(); });
}

void DemoScreen::spin() {
    // The count and the caption go on even when the bird is gone; just the tweens need it.
    ++spins_;
    if (caption_) caption_->get<eng::Label>()->text = "Spins: " + std::to_string(spins_);
    eng::Node* bird = bird_.get();
    if (!bird) return;
    auto& tweens = eng::tweens();
    // Finishing the old spin first brings the rotation to a full turn; the relative 360 below
    // would otherwise start from a half-way angle and leave the bird tilted at rest.
    tweens.kill(bird, true);
    tweens.rotate(*bird, 360, kSpinSeconds).relative().ease(eng::Ease::InOutQuart);
    tweens.sequence()
        .append(tweens.scale(*bird, 1.3f, kSpinSeconds / 2).ease(eng::Ease::OutQuad))
        .append(tweens.scale(*bird, 1.0f, kSpinSeconds / 2).ease(eng::Ease::OutBounce));
}

nlohmann::ordered_json DemoScreen::state() const {
    nlohmann::ordered_json j = {{"spins", spins_}};
    // Without a bird the emoji member is left out, so a reader of the dump has to allow for its
    // absence.
    if (const eng::Node* bird = bird_.get())
        j["emoji"] = {{"rotation", bird->localRotation()},
                      {"scale", bird->localScale().x},
                      {"tweening", eng::tweens().isTweening(bird)}};
    return j;
}

void installDemo(Registry& registry) {
    registry.addScene(DemoScreen::kScene, DemoScreen::build);
    registry.startWith(DemoScreen::kScene);
    registry.addDumpMember("screen", [](Driver&) { return nlohmann::ordered_json("demo"); });
    registry.addDumpMember("panels", [](Driver&) { return nlohmann::ordered_json::array(); });
    registry.addDumpMember("DemoScreen", [](Driver& d) {
        const auto* screen = d.engine().scenes.findBehaviour<DemoScreen>();
        return screen ? screen->state() : nlohmann::ordered_json();
    });
}

}  // namespace app
