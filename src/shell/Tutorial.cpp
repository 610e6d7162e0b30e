#include "shell/Tutorial.h"

#include <cmath>
#include <tuple>

#include "board/LoadData.h"
#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RichText.h"
#include "profile/ControlPlayerUser.h"
#include "services/AppLovinAdsManager.h"
#include "shell/UICanvas.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;

const Color kBubbleTop = Look::kCream;
const Color kBubbleBottom = Color::rgba255(244, 232, 212);
const Color kBubbleRim = Color::rgba255(196, 160, 110);
const Color kGlow = Color::rgba255(255, 201, 77, 80);

// The tank mark stands this far outside the tray on every side (canvas units).
constexpr float kTankMargin = 14;
// The arrow's bounce: how far down towards the card, and how long one way takes.
constexpr float kBounce = 28;
constexpr double kBounceSeconds = 0.45;
constexpr double kPulseSeconds = 0.7;
constexpr float kPulseLow = 0.45f;

eng::Vec2 MarkSize(const TankLayout& tank) {
    return tank.traySize.vec() + eng::Vec2{2 * kTankMargin, 2 * kTankMargin};
}

eng::Label* LabelOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Label>() : nullptr;
}

eng::OpacityGroup* GroupOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::OpacityGroup>() : nullptr;
}

eng::TweenManager* Tweens() {
    return eng::Engine::current().tweens.get();
}

}  // namespace

void Tutorial::ShowTutorial() {
    node()->setActive(true);
    outsizeTutorial.setActive(true);
    FitVeil();
    objTank.setActive(false);
    btnFinish.setActive(false);
    objPosArrow.setActive(false);
    SetCatchTaps(false);
    step_ = 0;
    ShowStep(0);
    cameratutorial.setActive(true);
    if (eng::OpacityGroup* group = GroupOf(canvasgroupTuto); group && Tweens()) {
        Tweens()->kill(group);
        Tweens()
            ->fade(
                group, node()->watch(), [group] { return group->alpha; },
                [group](float a) { group->alpha = a; }, 1, kFadeInSeconds)
            .from(0);
    }
}

void Tutorial::SetFinishNoAction() {
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->player.IsFinishTutorial = true;
    node()->setActive(false);
    cameratutorial.setActive(false);
    outsizeTutorial.setActive(false);
}

void Tutorial::NextStep(int step) {
    step_ = step;
    ShowStep(step);
    if (step != 1) return;
    PlaceTankMark();
    objTank.setActive(true);
    btnFinish.setActive(true);
    SetCatchTaps(true);
    objPosArrow.setActive(false);
}

void Tutorial::ShowPosArrow(eng::Vec3 pos) {
    arrowWorld_ = pos;
    objPosArrow.setActive(true);
    PlaceArrow();
}

void Tutorial::FinishTutorial() {
    // A press that comes once the panel is gone (the same frame's second press) finds nothing to finish.
    if (!node()->activeSelf()) return;
    PanelPress::Click();
    SetFinishNoAction();
    GameEvent::Instance()->OnFinishTutorial.raise();
    AppLovinAdsManager::Instance()->ShowBanner();
}

void Tutorial::ShowStep(int i) {
    eng::Label* label = LabelOf(txtTuto);
    if (!label) return;
    eng::TweenManager* tweens = Tweens();
    if (tweens) tweens->kill(label);
    label->text.clear();
    if (i < 0 || i >= static_cast<int>(tutorialMessages.size())) {
        eng::log().error("Tutorial: no message for step " + std::to_string(i));
        return;
    }
    const std::string& message = tutorialMessages[static_cast<std::size_t>(i)];
    label->richText = true;
    label->text = MultiLang::GetString(message, message);
    // The label counts what it shows in characters of the text without its tags, so a tag is never shown
    // in part and a letter of several bytes (ü, ệ) comes whole.
    const auto letters = static_cast<float>(eng::utf8Length(label->plainText()));
    // Without tweens (a world built without them) the whole message shows at once.
    label->visibleCharacters = tweens ? 0 : -1;
    if (!tweens) return;
    tweens
        ->value(0, letters, kTypeSeconds,
                [label](float shown) { label->visibleCharacters = static_cast<int>(std::floor(shown)); })
        .ease(eng::Ease::Linear)
        .target(label, txtTuto->watch())
        .onComplete([label] { label->visibleCharacters = -1; });
}

std::string Tutorial::ShownText() const {
    const eng::Label* label = LabelOf(txtTuto);
    if (!label) return {};
    const std::string plain = label->plainText();
    if (label->visibleCharacters < 0) return plain;
    return std::string(eng::utf8Prefix(plain, static_cast<std::size_t>(label->visibleCharacters)));
}

bool Tutorial::CatchesTaps() const {
    const eng::OpacityGroup* group = GroupOf(canvasgroupTuto);
    return group && group->taps == eng::TapMode::Catch;
}

void Tutorial::SetCatchTaps(bool catchTaps) {
    if (eng::OpacityGroup* group = GroupOf(canvasgroupTuto)) group->setCatchTaps(catchTaps);
}

void Tutorial::PlaceArrow() {
    eng::Node* arrow = objPosArrow.get();
    eng::Camera* camera = LoadData::Instance ? LoadData::Instance->MainCamera() : nullptr;
    auto* rect = arrow ? arrow->get<eng::RectTransform>() : nullptr;
    if (!rect || !camera) return;
    rect->setCanvasPosition(camera->worldToCanvas(arrowWorld_ + eng::Vec3{0, kArrowRaise, 0}));
}

void Tutorial::PlaceTankMark() {
    eng::Node* mark = objTank.get();
    auto* rect = mark ? mark->get<eng::RectTransform>() : nullptr;
    if (!rect || !LoadData::Instance) return;
    // The tray's place is the layout's, in canvas units from the bottom centre, whatever the camera.
    const TankLayout& tank = LoadData::Instance->asset.tank;
    rect->setAnchoredPosition(tank.trayCentre.vec());
    rect->sizeDelta = MarkSize(tank);
}

void Tutorial::FitVeil() {
    eng::Node* veil = outsizeTutorial.get();
    eng::Node* canvas = node()->parent();
    if (!veil || !canvas) return;
    // Each part of the veil is named after the part of the play screen it lies over.
    for (const auto& part : veil->children()) {
        eng::Node* under = canvas->find("GamePlayUI/" + part->name());
        const auto* from = under ? under->get<eng::RectTransform>() : nullptr;
        auto* to = part->get<eng::RectTransform>();
        if (!from || !to) continue;
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->pivot = from->pivot;
        to->sizeDelta = from->sizeDelta;
        to->setAnchoredPosition(from->anchoredPosition());
    }
}

void Tutorial::onEnable() {
    if (eng::Node* arrow = objPosArrow.get(); arrow && Tweens())
        if (eng::Node* icon = arrow->find("Icon")) {
            Tweens()->kill(icon);
            icon->setLocalPosition({0, 0, icon->localPosition().z});
            Tweens()
                ->moveLocalY(*icon, kBounce, kBounceSeconds)
                .ease(eng::Ease::InOutSine)
                .loops(-1, eng::LoopType::Yoyo);
        }
    if (eng::OpacityGroup* pulse = GroupOf(objTank); pulse && Tweens()) {
        Tweens()->kill(pulse);
        pulse->alpha = 1;
        Tweens()
            ->fade(
                pulse, objTank->watch(), [pulse] { return pulse->alpha; },
                [pulse](float a) { pulse->alpha = a; }, kPulseLow, kPulseSeconds)
            .ease(eng::Ease::InOutSine)
            .loops(-1, eng::LoopType::Yoyo);
    }
    PanelChain::RegisterPanelState(*node(), "Tutorial", [this] {
        const eng::Node* arrow = objPosArrow.get();
        const auto* rect = arrow ? arrow->get<eng::RectTransform>() : nullptr;
        const eng::Vec2 at = rect ? rect->canvasPosition() : eng::Vec2{};
        return nlohmann::ordered_json{
            {"step", step_},
            {"message", ShownText()},
            {"catchTaps", CatchesTaps()},
            {"arrow", {{"shown", arrow && arrow->activeSelf()}, {"x", at.x}, {"y", at.y}}}};
    });
}

void Tutorial::onDisable() {
    PanelChain::RemovePanelState(*node());
    // The bounce and the pulse loop forever: they stop while nobody sees them.
    if (eng::TweenManager* tweens = Tweens()) {
        if (eng::Node* icon = objPosArrow ? objPosArrow->find("Icon") : nullptr) tweens->kill(icon);
        if (eng::OpacityGroup* pulse = GroupOf(objTank)) tweens->kill(pulse);
    }
    // The tutorial camera goes with the panel, however the panel was hidden.
    cameratutorial.setActive(false);
}

void Tutorial::update(float) {
    // The tutorial belongs to the play screen: a level that leaves it (one that cannot be loaded goes home)
    // takes the panel along, and the next start on level 1 shows it again.
    if (UICanvas::Instance && !UICanvas::Instance->IsPlayScreen()) {
        node()->setActive(false);
        return;
    }
    // The camera fit may move the board while the arrow points at it.
    if (objPosArrow && objPosArrow->activeSelf()) PlaceArrow();
}

Tutorial* Tutorial::build(eng::Node& canvas) {
    eng::Node* panel = eng::ui::element(canvas, "Tutorial", Layout::stretch());
    // Hidden before its pictures are made, so a player past the tutorial never pays for them.
    panel->setActive(false);
    auto* t = panel->add<Tutorial>();
    panel->add<eng::OpacityGroup>();
    t->canvasgroupTuto = panel;
    t->tutorialMessages = {"Tap the three matching tiles to send them to the tank",
                           "Three of a kind vanish! Clear the board to win"};

    eng::Node* veil = eng::ui::element(*panel, "outsizeTutorial", Layout::stretch());
    eng::ui::image(*veil, "Hud", Layout::top(360), kDim);
    eng::ui::image(*veil, "Boosters", Layout::bottom(214), kDim);
    t->outsizeTutorial = veil;

    // The speech bubble, its tail pointing down at the board, clear of the finish button: a rimmed
    // diamond half under the bubble.
    constexpr float kBubbleTopY = 372, kBubbleHeight = 220, kTailX = -320;
    for (const auto& [name, side, color] :
         {std::tuple{"TailRim", 68.0f, kBubbleRim}, {"Tail", 56.0f, kBubbleBottom}}) {
        eng::Image* tail = eng::ui::image(
            *panel, name,
            {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {side, side}, {kTailX, kBubbleTopY + kBubbleHeight}}, color);
        tail->cornerRadius = 6;
        tail->node()->setLocalRotation(45);
    }
    eng::Node& bubble = *Plate(*panel, "Body", Layout::at({0.5f, 0}, {960, kBubbleHeight}, {0, kBubbleTopY}),
                               kBubbleTop, kBubbleBottom, kBubbleRim, 56)
                             ->node();
    eng::Label* text = Text(bubble, "txtTuto", Layout::stretch(48, 26, 48, 26), "", 52, kDeep);
    t->txtTuto = text->node();

    t->btnFinish = PillButton(*panel, "btnFinish", Layout::at({0.5f, 0}, {460, 124}, {0, 616}), "TU_LetsPlay",
                              "Let's play!", true, PanelPress::On(*t, &Tutorial::FinishTutorial))
                       ->node();

    // A pulsing glow over the tank, with its tip on a tag at its top right.
    const TankLayout tank;
    const eng::Vec2 markSize = MarkSize(tank);
    eng::Node* mark = eng::ui::element(*panel, "objTank",
                                       {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, markSize, tank.trayCentre.vec()});
    mark->add<eng::OpacityGroup>();
    eng::ui::image(*mark, "Glow", Layout::stretch(), kGlow)->cornerRadius = 54;
    eng::Node& tag = *Plate(*mark, "Tag", Layout::at({1, 0}, {500, 70}, {-40, -58}), Look::kGold,
                            Color::rgba255(243, 166, 38), Color::rgba255(176, 104, 18), 35)
                          ->node();
    Look::Localised(tag, "txtTankTip", Layout::stretch(16, 0, 16, 4), "TU_TankTip", "Don't fill all 7 slots!",
                    34, Color::rgba255(92, 48, 6), true);
    t->objTank = mark;

    // The arrow: a hand pointing down, bouncing, its middle at the point it is placed on.
    eng::Node* arrow =
        eng::ui::element(*panel, "objPosArrow", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {130, 130}, {}});
    Picture(*arrow, "Icon", Layout::stretch(), Glyph::kPointer);
    t->objPosArrow = arrow;
    return t;
}
