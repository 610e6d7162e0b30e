#include "shell/FirstScene.h"

#include <cmath>

#include "app/Registry.h"
#include "board/ResourceHelper.h"
#include "localisation/StringMultiLang.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Build.h"
#include "profile/ControlPlayerUser.h"
#include "shell/AudioManager.h"
#include "shell/GameFlowmanager.h"
#include "shell/Look.h"
#include "shell/ObLoading.h"

namespace FirstScene {

namespace {

using eng::Color;
using eng::Layout;
using eng::Vec2;

using namespace Look;

// The sky: from deep violet at the top to a lighter one at the bottom, in thin bands.
void gradient(eng::Node& page) {
    constexpr int kBands = 48;
    eng::Node* sky = eng::ui::element(page, "Sky", Layout::stretch());
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / (kBands - 1);
        const float top = static_cast<float>(i) / kBands, bottom = static_cast<float>(i + 1) / kBands;
        eng::ui::image(*sky, "Band" + std::to_string(i), {{0, top}, {1, bottom}, {0.5f, 0.5f}, {0, 1}, {}},
                       {eng::lerp(kSkyTop.r, kSkyBottom.r, t), eng::lerp(kSkyTop.g, kSkyBottom.g, t),
                        eng::lerp(kSkyTop.b, kSkyBottom.b, t), 1});
    }
}

// A few tiles scattered around the title, tilted, as on the board.
void tiles(eng::Node& page) {
    struct Tile {
        const char* face;
        Vec2 at;
        float angle;
    };
    const Tile tiles[] = {
        {"🌸", {200, 380}, -12}, {"🍀", {880, 330}, 10},  {"🍒", {140, 820}, 8},
        {"⭐", {930, 760}, -9},  {"🍋", {130, 1240}, 14}, {"🦋", {925, 1210}, -6},
    };
    auto& engine = eng::Engine::current();
    int i = 0;
    for (const Tile& t : tiles) {
        eng::Image* card =
            eng::ui::image(page, "Tile" + std::to_string(i++), Layout::at({0, 0}, {150, 170}, t.at), kCream);
        card->cornerRadius = 22;
        card->node()->setLocalRotation(t.angle);
        card->color.a = 0.92f;
        if (engine.renderer) {
            eng::Image* face = eng::ui::image(*card->node(), "Face", Layout::stretch(22, 28, 22, 28),
                                              Color::white(), engine.renderer->textures().emoji(t.face));
            face->preserveAspect = true;
        }
    }
}

// A bar that fills over the five seconds of loading.
void progress(eng::Node& page) {
    eng::Image* track = eng::ui::image(page, "Progress", Layout::centred({640, 26}, {0, 470}),
                                       Color::rgba255(255, 255, 255, 50));
    track->cornerRadius = 13;
    eng::Image* fill = eng::ui::image(*track->node(), "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {}}, kGold);
    fill->cornerRadius = 13;
    eng::NodeRef bar = fill->node();
    eng::tweens()
        .value(0, 1, 5.0,
               [bar](float v) {
                   if (eng::Node* n = bar.get()) n->get<eng::RectTransform>()->anchorMax.x = v;
               })
        .ease(eng::Ease::InOutSine)
        .target(fill->node(), fill->node()->watch());
}

eng::Node* loadingPage(eng::Node& scene) {
    eng::Canvas* canvas = eng::ui::canvas(scene, "LoadingCanvas", 100);
    eng::Node& page = *canvas->node();
    eng::ui::backdrop(page, "Background", kSkyTop);
    gradient(page);
    tiles(page);

    eng::Label* title =
        eng::ui::label(page, "Title", Layout::centred({1000, 200}, {0, -330}), "Larkspire", 150, kInk);
    title->bold = true;
    eng::ui::label(page, "Subtitle", Layout::centred({1000, 80}, {0, -190}), "✦  ✦  ✦", 48, kGold);

    page.add<ObLoading>(ObLoading::BuildSpinner(page, {0, 260}));
    Localised(page, "txtLoading", Layout::centred({900, 80}, {0, 400}), "G_Loading", "Loading...", 52, kSoft);
    progress(page);
    Localised(page, "txtTip", {{0, 1}, {1, 1}, {0.5f, 1}, {-160, 200}, {0, -120}}, "G_LoadingTip",
              "Match three equal tiles to clear the board", 44, kSoft);
    return &page;
}

}  // namespace

void build(eng::Node& scene) {
    scene.createChild("AudioManager")->add<AudioManager>();
    scene.createChild("ResourceHelper")->add<ResourceHelper>();
    scene.createChild("ControlPlayerUser")->add<ControlPlayerUser>();
    eng::Node* page = loadingPage(scene);
    auto* flow = scene.createChild("GameFlowmanager")->add<GameFlowmanager>();
    flow->loadingObjects.push_back(page);
}

void install(app::Registry& registry) {
    registry.addScene(kName, build);
    registry.startWith(kName);
    const auto save = [] {
        if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->SaveData();
    };
    registry.onPause(save);
    registry.onResume(save);
    registry.onQuit(save);
}

}  // namespace FirstScene
