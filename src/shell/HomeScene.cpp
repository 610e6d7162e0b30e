/*
 * Assembles the Home scene in one pass: the background camera, the main and tutorial cameras, the
 * play object, and one canvas holding the home page, the play controls and the panels. The cameras
 * and the controller come first, because the canvas parts are handed pointers to them. The node of
 * nearly each canvas part is then stored in UICanvas. Build order on the canvas is also stacking
 * order, so a panel built later lies over those built earlier. The play controls and the play
 * object are switched off at the end, which leaves the home page showing.
 */
#include "shell/HomeScene.h"

#include <algorithm>
#include <string>

#include "board/CardArt.h"
#include "board/LoadData.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Build.h"
#include "progression/ChangeAvatar.h"
#include "progression/ChangeBackGround.h"
#include "progression/DaiyReward.h"
#include "progression/GameLoose.h"
#include "progression/GameWin.h"
#include "progression/LuckyWheel.h"
#include "progression/MapSelection.h"
#include "progression/NotEnoughCoin.h"
#include "progression/PackSelection.h"
#include "progression/PopupShowReceive.h"
#include "progression/ShowReward.h"
#include "progression/UIShuffle.h"
#include "services/Analytics.h"
#include "shell/ControlPartical.h"
#include "shell/GamePause.h"
#include "shell/GameSetting.h"
#include "shell/HomePage.h"
#include "shell/LoadingOverlay.h"
#include "shell/MessageInfor.h"
#include "shell/PlayControls.h"
#include "shell/PlayerInformation.h"
#include "shell/QuitGame.h"
#include "shell/ToastGame.h"
#include "shell/Tutorial.h"
#include "shell/UICanvas.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PicnhToZoom.h"

namespace HomeScene {

namespace {

using eng::Color;
using eng::Vec2;

// The evening sky of the loading screen, with a warm glow in its middle.
using namespace Look;
// Alpha 40 of 255 is about 16 percent, so the glow tints the sky and leaves its gradient visible.
const Color kGlow = Color::rgba255(255, 236, 200, 40);

// The world layer only the background camera draws.
constexpr int kBackgroundLayer = 31;
// The sockets sort one step above the tray, so the tray's panel does not cover them.
constexpr int kTraySortingOrder = 40;
constexpr int kSocketSortingOrder = 41;

void Background(eng::Node& scene) {
    eng::Node* n = scene.createChild("Background");
    n->setLocalPosition({0, 0, -10});
    auto* camera = n->add<eng::Camera>();
    // Draws before the main camera, whose order is 0, so the board and tank land on top of the
    // sky.
    camera->order = -1;
    camera->cullingMask = 1u << kBackgroundLayer;
    camera->background = kSkyTop;
    eng::Node* sky = n->createChild("Sky");
    // The parent stands at depth -10, so a local 10 brings the sky back to the scene's own plane,
    // in front of the camera.
    sky->setLocalPosition({0, 0, 10});
    auto* sprite = sky->add<eng::Sprite>();
    sprite->layer = kBackgroundLayer;
    sprite->texture = CardArt::Backdrop(180, 320, kSkyTop, kSkyBottom, kGlow);
    const Vec2 screen = eng::screenSize();
    // A screen height of 0 would divide by zero; 9:16, which is 0.5625, stands in for it.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    // The width follows the screen but never falls below that of 9:16. A 1200 by 1600 screen has
    // an aspect of 0.75 and gets 10 * 0.75 + 0.2 = 7.7; a taller 1080 by 2400 one has 0.45 and
    // still gets 5.825. The extra 0.2 in both directions is a margin past the edges.
    sprite->size = {10 * std::max(aspect, 0.5625f) + 0.2f, 10.2f};
    // The sky gives way to the player's background, and to each one chosen later.
    sky->add<ChangeBackGround>()->imgBackGround = sky;
}

// The mask holds one bit for each layer the camera draws, and a camera with a higher order draws
// later, over the others.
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
    // Added before the tray and the posts, because their sizes are read from the controller's
    // asset.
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
    // One texture is made here and shared by all the posts; only the sprites are separate.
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

}  // namespace

void build(eng::Node& scene) {
    Background(scene);
    // Every layer except 31, or the main camera would draw the sky a second time.
    eng::Camera* main = AddCamera(scene, "Main Camera", 0, ~(1u << kBackgroundLayer));
    eng::Camera* tuto = AddCamera(scene, "camTuto", 1, 0);
    tuto->node()->setActive(false);  // the tutorial layer draws through it once it exists
    LoadData* controller = PlayObject(scene, main, tuto);
    // A zoom changes the main camera's view, so the tank is laid out anew, LayoutTank before
    // SortTank. The handler holds a plain pointer: the controller has to live as long as this
    // camera can report a zoom.
    main->node()->add<PicnhToZoom>()->OnZoom.add([controller] {
        controller->LayoutTank();
        controller->SortTank();
    });

    eng::Canvas* canvas = eng::ui::canvas(scene, "UICanvas");
    eng::Node& root = *canvas->node();
    // Added ahead of the panels, since the home page and the pause panel take it by reference
    // while they are built.
    auto* ui = root.add<UICanvas>();
    ui->loadData = controller->node();
    ui->objHomepage = HomePage::build(root, *ui);
    eng::Node* controls = PlayControls::build(root, *controller);
    ui->gamePlayUI = controls;
    Tutorial* tutorial = Tutorial::build(root);
    // The same camera the controller holds as camTuto, so both work on one node.
    tutorial->cameratutorial = tuto->node();
    ui->tutorial = tutorial->node();
    ui->gameWin = GameWin::build(root)->node();
    ui->gameloose = GameLoose::build(root)->node();
    ui->uiShuffle = UIShuffle::build(root)->node();
    ui->notEnoughCoin = NotEnoughCoin::build(root)->node();
    ui->gamePause = GamePause::build(root, *ui)->node();
    ui->settingUI = GameSetting::build(root)->node();
    ui->playerInfor = PlayerInformation::build(root)->node();
    ui->changeAvatar = ChangeAvatar::build(root)->node();
    PackSelection* packs = PackSelection::build(root);
    MapSelection* levels = MapSelection::build(root);
    // Each of the two panels refers to the other, so the links can be made only after both exist.
    packs->mapselection = levels->node();
    levels->packSelection = packs->node();
    ui->pnPack = packs->node();
    ui->pnMap = levels->node();
    // Over the win panel, which announces what it opened.
    ui->popupReceive = PopupShowReceive::build(root)->node();
    ui->dailyreward = DaiyReward::build(root)->node();
    ui->luckyWheel = LuckyWheel::build(root)->node();
    // Over the panels that give rewards; its coins fly into the home page's balance.
    ui->showReward = ShowReward::build(root, root.find("Home/rootParrent/TopBar/Coins/Icon"))->node();
    ui->quitgame = QuitGame::build(root)->node();
    ui->messageInfor = MessageInfor::build(root)->node();
    ui->toast = ToastGame::build(root)->node();
    ui->obLoading = LoadingOverlay::build(root);

    // A build that finds an Instance already there adds no second one.
    if (!Analytics::Instance) scene.createChild("Analytics")->add<Analytics>();
    // The board's effects are there before its first tap.
    ControlPartical::Instance();
    // The home page first: the play screen waits for Play.
    controls->setActive(false);
    controller->node()->setActive(false);
}

}  // namespace HomeScene
