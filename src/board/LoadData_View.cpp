/*
 * Turns the rule model's cards into views, frames them with the camera and slides them in layer by
 * layer. BuildViews creates the views and calls RefeshView, which measures the board, sizes and
 * places the camera, lays out the tank and starts the slide. The order matters: the bounds need
 * the cards in their places, and the tank needs the finished camera. Card positions come from
 * GetCardPos and the removed flags from gameModel, so the views hold no rules of their own.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "board/BoardFit.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/PlayScreen.h"
#include "board/ResourceHelper.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kSlideDistance = 10;

// Extents are half the size: a box 8 wide prints 4.00.
std::string BoxText(const Bounds& b) {
    char text[160];
    std::snprintf(text, sizeof text, "Center: (%.2f, %.2f, %.2f), Extents: (%.2f, %.2f, %.2f)", b.center.x,
                  b.center.y, b.center.z, b.size.x / 2, b.size.y / 2, b.size.z / 2);
    return text;
}

}  // namespace

eng::Camera* LoadData::MainCamera() const {
    eng::Node* n = mainCamera.get();
    return n ? n->get<eng::Camera>() : nullptr;
}

// RefeshView reads both margins, so a new curAspect has no effect on the framing until this has
// run.
void LoadData::InitMargin() {
    const BoardFit::Margins m = BoardFit::MarginsFor(curAspect);
    Margin = m.Margin;
    marginY = m.marginY;
}

// Grid y is subtracted, so higher rows lie lower on the board. With origin (0, 0), cardOffset (2,
// 2), position (3, 4) and layer 1 the result is (1.5, -2, -0.104). A layer shifts z by 0.1 and a
// row by 0.001, so layers stay apart in depth while their rows differ by less than 100. A layer
// with no entry in layerOffset makes at() throw.
eng::Vec3 LoadData::GetCardPos(const CardData& data, eng::Vec2 cardOffset,
                               const std::vector<Float2>& layerOffset) {
    const Float2 origin = layerOffset.at(static_cast<std::size_t>(data.layer));
    return {origin.x + data.position.x / cardOffset.x, origin.y - data.position.y / cardOffset.y,
            -0.001f * data.position.y - 0.1f * data.layer};
}

void LoadData::BuildViews() {
    // The callback runs before LoadTileSet returns, so currentTileSet is already set for the check
    // below.
    if (ResourceHelper::Instance && Player())
        ResourceHelper::Instance->LoadTileSet(
            Player()->tilesID, [this](const std::shared_ptr<const TileSet>& set) { currentTileSet = set; });
    eng::Node* parent = cardParent.get();
    if (!parent || !currentTileSet) return;
    std::map<int, CardView*> built =
        BuildCardViews(*parent, gameModel.gameBroad.listCard, asset, *currentTileSet);
    cardViews.merge(built);  // moves the entries over; what is left is an id already there
    // For an id present in both maps the new view replaces the old pointer.
    for (const auto& [id, view] : built) cardViews[id] = view;
    RefeshView(false);
    if (TutorialRunning() && Player()->MaxLevelUnlockted == 1) startRoutine(CallTutorial(gameGeneration));
}

// Brings click states and bounds up to date from the cards still on the board. With showAnim true
// it stops there; otherwise it also moves the camera, lays out the tank and replays the slide.
void LoadData::RefeshView(bool showAnim) {
    // Inverted limits, so the first corner measured replaces both.
    eng::Vec2 lo{999, 999}, hi{-999, -999};
    for (auto& [id, view] : cardViews) {
        const CardData* card = gameModel.gameBroad.GetCardData(id);
        if (!card || card->isRemoved) continue;
        view->setCanClick(card->canClick);
        for (const eng::NodeRef& corner : {view->minPos, view->maxPos}) {
            if (!corner) continue;
            const eng::Vec3 p = corner->worldPosition();
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    eng::Camera* camera = MainCamera();
    const float cameraZ = camera ? camera->node()->worldPosition().z : 0;
    targetBounds.center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, cameraZ};
    targetBounds.size = {hi.x - lo.x + Margin.x, hi.y - lo.y + Margin.y, 0};
    RecaculaSize();
    if (showAnim) return;

    if (camera) {
        const float canvasHeight = eng::canvasSize().y;
        const float trayTop = asset.tank.TrayTop();
        // The shift by marginY takes its room from one side of the band.
        camera->orthographicSize = BoardFit::OrthographicSize(
            Size, hi.y - lo.y + 2 * std::abs(marginY), BoardFit::BoardHeightShare(canvasHeight, trayTop));
        // The board sits in the band between the top bar and the tank, not in the middle of the screen.
        const float lift = BoardFit::BandLift(canvasHeight, trayTop) * 2 * camera->orthographicSize;
        // The lift is a share of the screen height, turned into world units by the visible height,
        // 2 * orthographicSize: a share of 0.05 at size 10 gives 1 unit. Lowering the camera by
        // that much raises the board on screen.
        const eng::Vec3 at{targetBounds.center.x, targetBounds.center.y + marginY - lift, cameraZ};
        camera->node()->setWorldPosition(at);
        // The tutorial camera copies position and size, so what it draws lines up with the board.
        if (eng::Node* tuto = camTuto.get()) {
            tuto->setWorldPosition(at);
            if (auto* c = tuto->get<eng::Camera>()) c->orthographicSize = camera->orthographicSize;
        }
    }
    // Must follow the camera change, because the tank's canvas points are converted through that
    // camera.
    LayoutTank();
    if (PlaySounds::current) PlaySounds::current->PlayShuffle();
    SortMap({});
}

void LoadData::RecaculaSize() {
    const eng::Vec2 screen = eng::screenSize();
    const BoardFit::Fit fit =
        BoardFit::SizeFor({targetBounds.size.x, targetBounds.size.y}, screen.x / screen.y);
    isHeight = fit.isHeight;
    Size = fit.Size;
    eng::log().info("bound  " + BoxText(targetBounds));
}

// Pairs each remaining card's place with a point 10 units aside, odd layers to the right and even
// ones to the left. For a card at x = 2 on layer 1, sliding in runs from 12 to 2 and sliding out
// from 2 to 12. The place is computed afresh, not read from the node, so a slide cut short leaves
// no drift.
std::map<int, std::vector<SortData>> LoadData::SlideDatas(bool in) {
    std::map<int, std::vector<SortData>> byLayer;
    for (auto& [id, view] : cardViews) {
        const CardData* card = gameModel.gameBroad.GetCardData(id);
        if (!card || card->isRemoved) continue;
        const eng::Vec3 place = GetCardPos(*card, asset.offset.vec(), asset.layerOffset);
        const eng::Vec3 aside =
            place + eng::Vec3{card->layer % 2 == 1 ? kSlideDistance : -kSlideDistance, 0, 0};
        SortData d;
        d.tf = view->node();
        d.id = id;
        d.startPos = in ? aside : place;
        d.endPos = in ? place : aside;
        // Moved at once, so layers whose turn comes later wait at their start.
        view->node()->setLocalPosition(d.startPos);
        byLayer[card->layer].push_back(d);
    }
    return byLayer;
}

void LoadData::SortMap(const std::function<void()>& OnComplete) {
    startRoutine(StartSort(SlideDatas(true), OnComplete, false));
}

void LoadData::SortNewMap(const std::function<void()>& OnComplete) {
    SortMap(OnComplete);
}

// Plays one layer after another, from 0 upwards or from the highest downwards, and calls
// onComplete at the first layer number without cards; an empty map completes at once. The map and
// the callback are taken by value because the routine outlives the caller's temporaries.
eng::Routine LoadData::StartSort(std::map<int, std::vector<SortData>> tweenDatas,
                                 std::function<void()> onComplete, bool Descending) {
    int layer = Descending ? (tweenDatas.empty() ? 0 : tweenDatas.rbegin()->first) : 0;
    double t = 0.3;
    while (true) {
        const auto it = tweenDatas.find(layer);
        if (it == tweenDatas.end() || it->second.empty()) {
            if (onComplete) onComplete();
            co_return;
        }
        // Each layer is quicker than the last: 0.26 s, 0.22, 0.18, 0.14, then 0.1 for the rest.
        t = std::max(t - 0.04, 0.1);
        eng::tweens()
            .value(0, 1, t,
                   [this, datas = it->second](float v) {
                       v = std::clamp(v, 0.0f, 1.0f);
                       for (const SortData& d : datas) {
                           // A card taken meanwhile flies to the tank: the slide lets it go.
                           const CardData* card = gameModel.gameBroad.GetCardData(d.id);
                           eng::Node* n = d.tf.get();
                           if (!n || !card || card->isRemoved) continue;
                           n->setLocalPosition(d.startPos + (d.endPos - d.startPos) * v);
                       }
                   })
            .ease(Descending ? eng::Ease::InQuad : eng::Ease::OutQuad)
            .target(this, node()->watch());
        co_await eng::seconds(t);
        layer += Descending ? -1 : 1;
    }
}

// A uniform scale from the current camera size, or from the smallest size when there is no camera.
eng::Vec3 LoadData::GetAspect() const {
    eng::Camera* camera = MainCamera();
    const float f =
        BoardFit::AspectFactor(camera ? camera->orthographicSize : BoardFit::kMinOrthographicSize) *
        GetCameraScale();
    return {f, f, f};
}

float LoadData::GetCameraScale() const {
    return BoardFit::CameraScale(BoardFit::CameraAspect());
}

void LoadData::LayoutTank() {
    eng::Camera* camera = MainCamera();
    if (!camera) return;
    const eng::Vec2 canvas = eng::canvasSize();
    // Offsets count from the bottom centre with negative y going up: on a 1080 x 1920 canvas, (0,
    // -200) becomes the point (540, 1720).
    const auto toWorld = [&](Float2 fromBottomCentre) {
        eng::Vec3 w =
            camera->canvasToWorld({canvas.x / 2 + fromBottomCentre.x, canvas.y + fromBottomCentre.y});
        w.z = 0;
        return w;
    };
    // orthographicSize is half the visible height: 1920 canvas units at size 9.6 make 100 per
    // world unit, so a width of 150 becomes 1.5.
    const float unitsPerWorld = canvas.y / (2 * camera->orthographicSize);
    const auto toWorldSize = [&](Float2 canvasSize) {
        return eng::Vec2{canvasSize.x / unitsPerWorld, canvasSize.y / unitsPerWorld};
    };
    if (eng::Node* slots = listPost.get())
        for (std::size_t i = 0; i < slots->childCount() && i < asset.tank.slots.size(); ++i) {
            eng::Node* slot = slots->child(i);
            slot->setWorldPosition(toWorld(asset.tank.slots[i]));
            if (auto* socket = slot->get<eng::Sprite>()) socket->size = toWorldSize(asset.tank.slotSize);
        }
    if (eng::Node* tray = tankTray.get()) {
        tray->setWorldPosition(toWorld(asset.tank.trayCentre));
        if (auto* sprite = tray->get<eng::Sprite>()) sprite->size = toWorldSize(asset.tank.traySize);
    }
}
