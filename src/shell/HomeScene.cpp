#include "shell/HomeScene.h"

#include <algorithm>
#include <string>

#include "board/CardArt.h"
#include "board/LoadData.h"
#include "board/TileSet.h"
#include "localisation/StringMultiLang.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Build.h"
#include "services/Analytics.h"
#include "shell/ControlPartical.h"
#include "shell/Look.h"
#include "shell/ObLoading.h"
#include "shell/UICanvas.h"

namespace HomeScene {

namespace {

using eng::Color;
using eng::Layout;
using eng::Vec2;

// The same evening sky as the loading screen.
using namespace Look;
const Color kGlow = Color::rgba255(255, 236, 200, 40);
const Color kDeep = Color::rgba255(58, 40, 100);
const Color kDim = Color::rgba255(12, 8, 30, 165);

// The world layer only the background camera draws.
constexpr int kBackgroundLayer = 31;
constexpr int kTraySortingOrder = 40;
constexpr int kSocketSortingOrder = 41;
constexpr const char* kStar = "⭐";

eng::TexturePtr Emoji(const char* glyph) {
    eng::Renderer* renderer = eng::Engine::current().renderer.get();
    return renderer ? renderer->textures().emoji(glyph) : nullptr;
}

eng::Label* Text(eng::Node& parent, std::string name, const Layout& layout, std::string english, float size,
                 Color color, bool bold = false) {
    eng::Label* l = eng::ui::label(parent, std::move(name), layout, std::move(english), size, color);
    l->bold = bold;
    return l;
}

eng::Image* Picture(eng::Node& parent, std::string name, const Layout& layout, const char* glyph) {
    eng::Image* img = eng::ui::image(parent, std::move(name), layout, Color::white(), Emoji(glyph));
    img->preserveAspect = true;
    return img;
}

// A rounded plate drawn to its size, with a light top and a rim.
eng::Image* Plate(eng::Node& parent, std::string name, const Layout& layout, Color top, Color bottom,
                  Color rim, float radius) {
    eng::Image* img =
        eng::ui::image(parent, std::move(name), layout, Color::white(),
                       CardArt::Panel(static_cast<int>(layout.size.x), static_cast<int>(layout.size.y),
                                      radius, top, bottom, rim, std::max(3.0f, layout.size.y * 0.035f)));
    return img;
}

// A press on the canvas's own controls, checked like every reach through a class-level instance.
std::function<void()> OnCanvas(void (UICanvas::*click)()) {
    return [click] {
        if (UICanvas::Instance) (UICanvas::Instance->*click)();
    };
}

// A pill button with its caption.
eng::Button* PillButton(eng::Node& parent, std::string name, const Layout& layout, std::string key,
                        std::string english, bool primary, std::function<void()> onClick) {
    const Color top = primary ? Color::rgba255(255, 216, 110) : Color::rgba255(150, 118, 230);
    const Color bottom = primary ? Color::rgba255(243, 166, 38) : Color::rgba255(104, 72, 190);
    const Color rim = primary ? Color::rgba255(176, 104, 18) : Color::rgba255(62, 40, 130);
    eng::Image* img = Plate(parent, name, layout, top, bottom, rim, layout.size.y / 2);
    eng::Node& n = *img->node();
    auto* button = n.add<eng::Button>();
    button->onClick.add(std::move(onClick));
    Localised(n, "Text", Layout::stretch(10, 0, 10, 8), std::move(key), std::move(english),
              layout.size.y * 0.42f, primary ? Color::rgba255(92, 48, 6) : kInk, true);
    return button;
}

// A panel over everything: a dim backdrop that keeps taps from what lies beneath, and a body.
eng::Node* Panel(eng::Node& canvas, const char* name, Vec2 bodySize) {
    eng::Node* panel = eng::ui::element(canvas, name, Layout::stretch());
    eng::ui::backdrop(*panel, "Backdrop", kDim);
    Plate(*panel, "Body", Layout::centred(bodySize), kCream, Color::rgba255(244, 232, 212),
          Color::rgba255(196, 160, 110), 56);
    panel->setActive(false);
    return panel;
}

void Background(eng::Node& scene) {
    eng::Node* n = scene.createChild("Background");
    n->setLocalPosition({0, 0, -10});
    auto* camera = n->add<eng::Camera>();
    camera->order = -1;
    camera->cullingMask = 1u << kBackgroundLayer;
    camera->background = kSkyTop;
    eng::Node* sky = n->createChild("Sky");
    sky->setLocalPosition({0, 0, 10});
    auto* sprite = sky->add<eng::Sprite>();
    sprite->layer = kBackgroundLayer;
    sprite->texture = CardArt::Backdrop(180, 320, kSkyTop, kSkyBottom, kGlow);
    const Vec2 screen = eng::screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    sprite->size = {10 * std::max(aspect, 0.5625f) + 0.2f, 10.2f};
}

eng::Camera* AddCamera(eng::Node& scene, const char* name, int order, std::uint32_t mask) {
    eng::Node* n = scene.createChild(name);
    n->setLocalPosition({0, 0, -10});
    auto* camera = n->add<eng::Camera>();
    camera->order = order;
    camera->cullingMask = mask;
    return camera;
}

// The play object: the controller, the card parent, the tank slots and tray.
LoadData* PlayObject(eng::Node& scene, eng::Camera* main, eng::Camera* tuto) {
    eng::Node* play = scene.createChild("GamePlay");
    auto* controller = play->add<LoadData>();
    controller->mainCamera = main->node();
    controller->camTuto = tuto->node();
    controller->cardParent = play->createChild("Cards");

    eng::Node* tray = play->createChild("TankTray");
    auto* traySprite = tray->add<eng::Sprite>();
    const Float2 size = controller->asset.tank.traySize;
    traySprite->texture = CardArt::Panel(static_cast<int>(size.x), static_cast<int>(size.y), 46,
                                         Color::rgba255(34, 24, 70, 215), Color::rgba255(22, 15, 48, 235),
                                         Color::rgba255(255, 201, 77, 150), 4);
    traySprite->sortingOrder = kTraySortingOrder;
    controller->tankTray = tray;

    eng::Node* posts = play->createChild("listPost");
    const Float2 slot = controller->asset.tank.slotSize;
    const eng::TexturePtr socket = CardArt::Panel(
        static_cast<int>(slot.x), static_cast<int>(slot.y), 24, Color::rgba255(255, 255, 255, 22),
        Color::rgba255(255, 255, 255, 12), Color::rgba255(255, 255, 255, 40), 3);
    for (int i = 0; i < Tank::SlotCount; ++i) {
        auto* s = posts->createChild("Post" + std::to_string(i))->add<eng::Sprite>();
        s->texture = socket;
        s->sortingOrder = kSocketSortingOrder;
    }
    controller->listPost = posts;
    return controller;
}

// Three tiles leaning on each other, drawn with the card art of the game.
void TileStack(eng::Node& home) {
    const CardBodyStyle style;
    const eng::TexturePtr body = CardArt::Body(style, 220);
    const eng::TexturePtr shadow = CardArt::Shadow(style, 220);
    struct Tile {
        const char* face;
        Vec2 at;
        float angle;
    };
    const Tile tiles[] = {{"🍇", {-190, 40}, 12}, {"🍋", {190, 40}, -12}, {"🍎", {0, -10}, 0}};
    int i = 0;
    for (const Tile& t : tiles) {
        eng::Node* n =
            eng::ui::element(home, "Tile" + std::to_string(i++), Layout::centred({220, 220}, t.at));
        n->setLocalRotation(t.angle);
        eng::ui::image(*n, "Shadow", Layout::centred({220 * 1.24f, 220 * 1.24f}, {8, 16}), Color::white(),
                       shadow);
        eng::ui::image(*n, "Body", Layout::stretch(), Color::white(), body);
        Picture(*n, "Face", Layout::centred({150, 150}, {0, -8}), t.face);
    }
}

eng::Node* HomePage(eng::Node& canvas, UICanvas& ui) {
    eng::Node* home = eng::ui::element(canvas, "Home", Layout::stretch());
    Text(*home, "Title", Layout::centred({1000, 200}, {0, -560}), "Larkspire", 150, kInk, true);
    Text(*home, "Subtitle", Layout::centred({1000, 80}, {0, -420}), "✦  ✦  ✦", 48, kGold);
    eng::Node* stack = eng::ui::element(*home, "Stack", Layout::centred({700, 360}, {0, -80}));
    TileStack(*stack);
    ui.txtHomeLevel =
        Text(*home, "txtLevel", Layout::centred({900, 100}, {0, 250}), "Level 1", 68, kSoft, true)->node();
    PillButton(*home, "btnPlay", Layout::centred({560, 180}, {0, 440}), "G_Play", "Play", true,
               OnCanvas(&UICanvas::OnPlayClick));
    return home;
}

// The time bar with its three stars at the thresholds of 1, 2 and 3 stars.
void TimeBar(eng::Node& hud, LoadData& controller) {
    constexpr float kWidth = 800, kHeight = 40;
    eng::Node* bar = eng::ui::element(hud, "sliderTime", Layout::at({0.5f, 0}, {kWidth, kHeight}, {0, 250}));
    auto* track = bar->add<eng::Image>();
    track->color = Color::rgba255(255, 255, 255, 45);
    track->cornerRadius = kHeight / 2;
    auto* slider = bar->add<eng::Slider>();
    slider->interactable = false;
    slider->catchTaps = false;
    eng::Image* fill = eng::ui::image(*bar, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {}}, kGold);
    fill->cornerRadius = kHeight / 2;
    slider->fillRect = fill->node();
    slider->setValue(1, false);
    Picture(*bar, "Clock", Layout::at({0, 0.5f}, {84, 84}, {-70, 0}), "⏳");
    const float at[3] = {0.2f, 0.45f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        eng::Node* holder = eng::ui::element(*bar, "Star" + std::to_string(i),
                                             {{at[i], 0.5f}, {at[i], 0.5f}, {0.5f, 0.5f}, {86, 86}, {}});
        eng::Image* off = Picture(*holder, "Off", Layout::stretch(), kStar);
        off->color = Color::rgba255(40, 28, 80, 170);
        controller.objStar.push_back(Picture(*holder, "On", Layout::stretch(), kStar)->node());
    }
    controller.sliderTime = bar;
}

// A booster button with its icon and its count badge.
eng::NodeRef Booster(eng::Node& bar, const char* name, float x, const char* glyph, const char* key,
                     const char* english) {
    eng::Image* plate = Plate(bar, name, Layout::at({0.5f, 0}, {150, 150}, {x, 0}), kCream,
                              Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 40);
    eng::Node& n = *plate->node();
    n.add<eng::Button>();  // the boosters come later; the button is there to be seen and pressed
    Picture(n, "Icon", Layout::centred({92, 92}, {0, -5}), glyph);
    Localised(n, "Caption", Layout::at({0.5f, 1}, {260, 48}, {0, 36}), key, english, 32, kSoft, true);
    eng::Image* badge =
        eng::ui::image(n, "Badge", Layout::at({1, 0}, {64, 64}, {14, -14}), Color::rgba255(232, 72, 96));
    badge->cornerRadius = 32;
    return Text(*badge->node(), "Count", Layout::stretch(0, 0, 0, 3), "+", 32, kInk, true)->node();
}

eng::Node* PlayControls(eng::Node& canvas, LoadData& controller) {
    eng::Node* controls = eng::ui::element(canvas, "GamePlayUI", Layout::stretch());
    eng::Node* hud = eng::ui::element(*controls, "Hud", Layout::top(360));
    eng::Node* plate = Plate(*hud, "LevelPlate", Layout::at({0.5f, 0}, {300, 150}, {0, 50}),
                             Color::rgba255(120, 92, 200, 235), Color::rgba255(86, 60, 160, 235),
                             Color::rgba255(255, 201, 77, 200), 40)
                           ->node();
    Localised(*plate, "Caption", Layout::at({0.5f, 0}, {280, 50}, {0, 16}), "G_Level", "Level", 34, kSoft);
    controller.txtLevel =
        Text(*plate, "txtLevel", Layout::at({0.5f, 0}, {280, 80}, {0, 58}), "1", 66, kInk, true)->node();
    TimeBar(*hud, controller);

    eng::Node* bar = eng::ui::element(*controls, "Boosters", Layout::bottom(214));
    controller.txtUndo = Booster(*bar, "btnUndo", -270, "↩️", "GP_Undo", "Undo");
    controller.txtHint = Booster(*bar, "btnHint", 0, "💡", "GP_Hints", "Hints");
    controller.txtShuffle = Booster(*bar, "btnShuffle", 270, "🔀", "GP_Shuffle", "Shuffle");
    return controls;
}

eng::Node* WinBanner(eng::Node& canvas) {
    eng::Node* panel = Panel(canvas, "GameWin", {860, 820});
    eng::Node& body = *panel->find("Body");
    Localised(body, "Headline", Layout::at({0.5f, 0}, {800, 120}, {0, 60}), "GW_YouWin", "You win!", 96,
              kDeep, true);
    Text(body, "txtTitle", Layout::at({0.5f, 0}, {800, 70}, {0, 180}), "Level 1", 52,
         Color::rgba255(120, 96, 160));
    eng::Node* stars = eng::ui::element(body, "Stars", Layout::at({0.5f, 0}, {600, 180}, {0, 270}));
    for (int i = 0; i < 3; ++i) {
        eng::Node* holder =
            eng::ui::element(*stars, "Star" + std::to_string(i),
                             Layout::centred({160, 160}, {(i - 1) * 190.0f, i == 1 ? -20.0f : 10.0f}));
        Picture(*holder, "Off", Layout::stretch(), kStar)->color = Color::rgba255(90, 70, 120, 90);
        Picture(*holder, "On", Layout::stretch(), kStar);
    }
    eng::Node* coin = eng::ui::element(body, "Coin", Layout::at({0.5f, 0}, {400, 90}, {0, 480}));
    Picture(*coin, "Icon", Layout::at({0, 0.5f}, {84, 84}, {80, 0}), "🪙");
    Text(*coin, "txtCoin", Layout::stretch(170, 0, 0, 0), "+0", 64, Color::rgba255(200, 130, 20), true)
        ->hAlign = eng::HAlign::Left;
    PillButton(body, "btnReplay", Layout::at({0.5f, 1}, {340, 140}, {-190, -50}), "G_Replay", "Replay", false,
               OnCanvas(&UICanvas::OnWinReplayClick));
    PillButton(body, "btnNext", Layout::at({0.5f, 1}, {340, 140}, {190, -50}), "G_Next", "Next", true,
               OnCanvas(&UICanvas::OnWinNextClick));
    return panel;
}

eng::Node* LooseBanner(eng::Node& canvas) {
    eng::Node* panel = Panel(canvas, "GameLoose", {860, 700});
    eng::Node& body = *panel->find("Body");
    Localised(body, "Headline", Layout::at({0.5f, 0}, {800, 120}, {0, 60}), "GL_TankFull", "Tank full", 92,
              kDeep, true);
    Picture(body, "Icon", Layout::centred({220, 220}, {0, -20}), "😵");
    PillButton(body, "btnReplay", Layout::at({0.5f, 1}, {420, 150}, {0, -60}), "G_Replay", "Replay", true,
               OnCanvas(&UICanvas::OnLooseReplayClick));
    return panel;
}

eng::Node* MessageBox(eng::Node& canvas) {
    eng::Node* panel = Panel(canvas, "MessageInfor", {820, 520});
    eng::Node& body = *panel->find("Body");
    Text(body, "txtContent", Layout::stretch(60, 60, 60, 200), "", UICanvas::kMessageFontSize, kDeep, true);
    PillButton(body, "btnYes", Layout::at({0.5f, 1}, {320, 140}, {0, -50}), "", "OK", true,
               OnCanvas(&UICanvas::OnMessageYesClick));
    return panel;
}

eng::Node* LoadingOverlay(eng::Node& canvas) {
    eng::Node* overlay = eng::ui::element(canvas, "obLoading", Layout::stretch());
    eng::ui::backdrop(*overlay, "Backdrop", kDim);
    overlay->add<ObLoading>(ObLoading::BuildSpinner(*overlay, {0, -60}));
    Localised(*overlay, "txtLoading", Layout::centred({900, 100}, {0, 120}), "G_Loading", "Loading...", 56,
              kSoft);
    overlay->setActive(false);
    return overlay;
}

}  // namespace

void build(eng::Node& scene) {
    Background(scene);
    eng::Camera* main = AddCamera(scene, "Main Camera", 0, ~(1u << kBackgroundLayer));
    eng::Camera* tuto = AddCamera(scene, "camTuto", 1, 0);
    tuto->node()->setActive(false);  // the tutorial layer draws through it once it exists
    LoadData* controller = PlayObject(scene, main, tuto);

    eng::Canvas* canvas = eng::ui::canvas(scene, "UICanvas");
    eng::Node& root = *canvas->node();
    auto* ui = root.add<UICanvas>();
    ui->loadData = controller->node();
    ui->objHomepage = HomePage(root, *ui);
    eng::Node* controls = PlayControls(root, *controller);
    ui->gamePlayUI = controls;
    ui->gameWin = WinBanner(root);
    ui->gameloose = LooseBanner(root);
    ui->messageInfor = MessageBox(root);
    ui->obLoading = LoadingOverlay(root);

    if (!Analytics::Instance) scene.createChild("Analytics")->add<Analytics>();
    // The board's effects are there before its first tap.
    ControlPartical::Instance();
    // The home page first: the play screen waits for Play.
    controls->setActive(false);
    controller->node()->setActive(false);
}

}  // namespace HomeScene
