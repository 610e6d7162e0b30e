#include "shell/FirstScene.h"

#include "board/ResourceHelper.h"
#include "localisation/StringMultiLang.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Build.h"
#include "platform/ui/SafeArea.h"
#include "profile/ControlPlayerUser.h"
#include "services/OnlineServices.h"
#include "shell/GameFlowmanager.h"
#include "shell/ObLoading.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/ReviewGame.h"

namespace FirstScene {

namespace {

using eng::Color;
using eng::Layout;
using eng::Vec2;

using namespace Look;
using namespace PanelKit;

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

// A few tiles scattered around the title, tilted, as on the board. Each keeps to a side of the safe area
// and to its height from the middle, the same as the title and the texts: a wider screen moves the tiles
// out towards the edges, a taller one adds sky above and below, and none comes over the title or a text.
void tiles(eng::Node& safe) {
    struct Tile {
        const char* face;
        float side;   // 0: the left edge, 1: the right edge
        Vec2 offset;  // of the tile's middle, from that edge at the middle's height
        float angle;
    };
    const Tile tiles[] = {
        {Glyph::kBlossom, 0, {190, -560}, -12}, {Glyph::kClover, 1, {-170, -620}, 10},
        {Glyph::kCherries, 0, {150, -80}, 8},   {Glyph::kStar, 1, {-150, -130}, -9},
        {Glyph::kLemon, 0, {160, 300}, 14},     {Glyph::kButterfly, 1, {-165, 250}, -6},
    };
    // Without a renderer there are no emoji to show: the tiles go without faces.
    const bool faces = eng::Engine::current().renderer != nullptr;
    int i = 0;
    for (const Tile& t : tiles) {
        const Layout at{{t.side, 0.5f}, {t.side, 0.5f}, {0.5f, 0.5f}, {150, 170}, t.offset};
        eng::Image* card = eng::ui::image(safe, "Tile" + std::to_string(i++), at, kCream);
        card->cornerRadius = 22;
        card->node()->setLocalRotation(t.angle);
        card->color.a = 0.92f;
        if (faces) Picture(*card->node(), "Face", Layout::stretch(22, 28, 22, 28), t.face);
    }
}

// A bar that fills over the five seconds of loading.
void progress(eng::Node& safe) {
    eng::Image* fill = Track(safe, "Progress", Layout::centred({640, 26}, {0, 470}),
                             Color::rgba255(255, 255, 255, 50), kGold);
    eng::NodeRef bar = fill->node();
    eng::tweens()
        .value(0, 1, 5.0,
               [bar](float v) {
                   if (eng::Node* n = bar.get()) n->get<eng::RectTransform>()->anchorMax.x = v;
               })
        .ease(eng::Ease::InOutSine)
        .target(fill->node(), fill->node()->watch());
}

// The sky fills the screen; everything on it is laid out in the safe area, around its middle, with the
// tip along its bottom edge.
eng::Node* loadingPage(eng::Node& scene) {
    eng::Canvas* canvas = eng::ui::canvas(scene, "LoadingCanvas", 100);
    eng::Node& page = *canvas->node();
    eng::ui::backdrop(page, "Background", kSkyTop);
    gradient(page);
    eng::Node& safe = *eng::ui::element(page, "Safe", Layout::stretch());
    safe.add<eng::SafeArea>();
    tiles(safe);

    GameTitle(safe, -330);

    page.add<ObLoading>(ObLoading::BuildSpinner(safe, {0, 260}));
    Localised(safe, "txtLoading", Layout::centred({900, 80}, {0, 400}), "G_Loading", "Loading...", 52, kSoft);
    progress(safe);
    Localised(safe, "txtTip", {{0, 1}, {1, 1}, {0.5f, 1}, {-160, 200}, {0, -120}}, "G_LoadingTip",
              "Match three equal tiles to clear the board", 44, kSoft);
    return &page;
}

}  // namespace

void build(eng::Node& scene) {
    scene.createChild("AudioManager")->add<AudioManager>();
    scene.createChild("ResourceHelper")->add<ResourceHelper>();
    scene.createChild("ControlPlayerUser")->add<ControlPlayerUser>();
    scene.createChild("ReviewGame")->add<ReviewGame>();
    StartOnlineServices(scene);
    scene.createChild("ImageManager")->add<ImageManager>();
    eng::Node* page = loadingPage(scene);
    auto* flow = scene.createChild("GameFlowmanager")->add<GameFlowmanager>();
    flow->loadingObjects.push_back(page);
}

}  // namespace FirstScene
