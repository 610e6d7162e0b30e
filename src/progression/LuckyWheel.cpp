/*
 * Runs the prize wheel panel from opening to reward. OnShowSpin fills the wheel and slides the
 * panel in, OnSpinClick starts a spin if no rest is left, and the wheel's callbacks set isSpinning
 * and end in OnSpinFinish, which starts the rest and passes the reward on. The closing path slides
 * the panel out instead. Both ways run the opener's callback, held in OnSpinClose, at most once.
 * The flags sliding_ and isSpinning keep taps from starting a second action while one is under
 * way.
 */
#include "progression/LuckyWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "board/CardArt.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrizeWheel.h"
#include "profile/ControlPlayerUser.h"
#include "progression/ProgressionScreen.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/Effects.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

constexpr const char* kCatalogue = "catalogue/wheel";

// The wedges, round the wheel in turn.
constexpr Color kWedges[] = {Color::rgba255(124, 82, 214), Color::rgba255(236, 92, 128),
                             Color::rgba255(54, 170, 196), Color::rgba255(246, 150, 52)};

// The light behind the wheel: rays that turn slowly over a soft warm disc.
eng::Node* TurningLight(eng::Node& parent, float size, float y) {
    eng::Node* effect = eng::ui::element(parent, "effectXoay", Layout::at({0.5f, 0}, {size, size}, {0, y}));
    eng::Image* disc = eng::ui::image(*effect, "Disc", Layout::stretch(), Color::rgba255(255, 226, 140, 200));
    PaintOnShow(*disc, [] { return CardArt::Glow(256); });
    eng::Node* rays = eng::ui::element(*effect, "Rays", Layout::stretch());
    rays->add<RotateObject>()->zAngle = 0.2f;
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        eng::Image* ray = eng::ui::image(*rays, "Ray" + std::to_string(i), Layout::centred({56, size}),
                                         Color::rgba255(255, 214, 110, 70));
        ray->cornerRadius = 28;
        // Each ray is a bar as long as the whole disc, centred on it, so half a turn is enough to
        // spread them: 12 bars at steps of 15 degrees give 24 beams.
        ray->node()->setLocalRotation(static_cast<float>(i) * 180.0f / kRays);
    }
    return effect;
}

}  // namespace

// A missing or unreadable catalogue is logged and yields default data instead of an exception, so
// the panel can still be built.
LuckyWheelData LuckyWheelData::Load() {
    eng::Engine& engine = eng::Engine::current();
    const std::optional<std::string> text =
        engine.assets ? engine.assets->readText(kCatalogue) : std::nullopt;
    if (!text) {
        eng::log().error(std::string("no wheel catalogue at ") + kCatalogue + ": the wheel has no pieces");
        return {};
    }
    try {
        return eng::readJson<LuckyWheelData>(*text, kCatalogue, eng::log());
    } catch (const eng::JsonError& e) {
        eng::log().error(std::string("wheel catalogue unreadable (") + e.what() +
                         "): the wheel has no pieces");
        return {};
    }
}

std::string LuckyWheel::CountdownText(float seconds) {
    // Negative values count as zero and larger ones are capped at kRestSeconds. Fractions are
    // dropped: 65.9 gives 00:01:05, and 0.4 already reads 00:00:00 although OnSpinClick still
    // refuses until the rest reaches zero.
    const long long whole =
        seconds > 0 ? static_cast<long long>(std::floor(std::min(seconds, kRestSeconds))) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60, whole % 60);
    return text;
}

void LuckyWheel::onEnable() {
    // The handle is kept because onDisable needs it to remove this listener; the panel hears the
    // back button only while it is enabled.
    back_ = PanelChain::OnBackClick.add(On(*this, &LuckyWheel::OnBackClick));
    PanelChain::RegisterPanelState(*node(), "LuckyWheel", [this] {
        nlohmann::ordered_json state{{"isSpinning", isSpinning}, {"chosen", nullptr}, {"rest", Rest()}};
        const int chosen = wheel ? wheel->chosen() : -1;
        // The chosen piece is reported only during a spin and only when its index fits pieces_;
        // otherwise "chosen" stays null.
        if (isSpinning && chosen >= 0 && chosen < static_cast<int>(pieces_.size())) {
            const RewardGame& r = pieces_[static_cast<std::size_t>(chosen)].reward;
            state["chosen"] = {{"position", chosen},
                               {"rewardType", static_cast<int>(r.rewardType)},
                               {"rewardAmount", r.rewardAmount}};
        }
        // The countdown text is added only while its plate is active, so a hidden, outdated text
        // does not get into the state.
        if (eng::Node* time = txtTimeCounDown.get(); time && objCountDown.get() && objCountDown->activeSelf())
            state["countdown"] = time->get<eng::Label>()->text;
        return state;
    });
}

void LuckyWheel::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

float LuckyWheel::Rest() const {
    // Without a player there is no rest to wait for, so the wheel can be spun.
    return ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.timeCountDownLuckywheel : 0;
}

void LuckyWheel::ShowCountdown(float rest) {
    objCountDown.setActive(rest > 0);
    if (rest > 0) eng::setLabelText(txtTimeCounDown.get(), CountdownText(rest));
}

void LuckyWheel::update(float) {
    // Only shown here: the home screen counts the rest down.
    if (!isSpinning) ShowCountdown(Rest());
}

void LuckyWheel::FillPieces() {
    if (!wheel) return;
    std::vector<eng::WheelPiece> shown;
    // The order of pieces_ must be kept: the wheel's chosen index and a piece's position are later
    // used to look up the reward in pieces_.
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const LuckyWheelPiece& p = pieces_[i];
        eng::WheelPiece piece;
        // The label is both the key and the fallback, so a piece without a translation shows its
        // catalogue text.
        piece.label = MultiLang::GetString(p.label, p.label);
        piece.value = std::to_string(p.reward.rewardAmount);
        piece.icon = ImageManager::Instance
                         ? ImageManager::Instance->Icon(static_cast<int>(p.reward.rewardType))
                         : nullptr;
        piece.chance = p.chance;
        // The four colours repeat, so piece 4 has the colour of piece 0. With 5 pieces the last
        // and the first, which are neighbours on the wheel, would share one.
        piece.color = kWedges[i % std::size(kWedges)];
        shown.push_back(std::move(piece));
    }
    wheel->setPieces(std::move(shown));
}

void LuckyWheel::OnShowSpin(std::function<void()> _OnClose) {
    // Replaces a callback left from an earlier opening without running it.
    OnSpinClose = std::move(_OnClose);
    FillPieces();
    // Sets each control again, because a finished spin leaves the close and spin buttons hidden.
    btnClose.setActive(true);
    btnSpin.setActive(false);
    effectXoay.setActive(false);
    node()->setActive(true);
    ShowCountdown(Rest());
    // Set before the slide starts, so the close button, already visible, and the back button have
    // no effect until slidIn clears it.
    sliding_ = true;
    const auto slidIn = [this] {
        sliding_ = false;
        effectXoay.setActive(true);
        btnSpin.setActive(true);
    };
    // Without a body to move, the end of the slide is run at once; otherwise sliding_ would stay
    // set and block every tap.
    if (eng::Node* body = tranAnim.get())
        GameUtils::MoveInPopup(*body, slidIn);
    else
        slidIn();
}

void LuckyWheel::OnSpinClick() {
    if (sliding_ || isSpinning) return;
    Click();
    // The rest is checked at the click and not by hiding the button, so a tap during the rest only
    // refreshes the countdown.
    if (Rest() > 0) {
        ShowCountdown(Rest());
        eng::log().info("Not enough time");
        return;
    }
    if (!wheel) return;
    objCountDown.setActive(false);
    // There is no way out by button during a spin; OnBackClick refuses as well while isSpinning is
    // set.
    btnClose.setActive(false);
    btnSpin.setActive(false);
    // The game's own random stream; the start callback marks the spin.
    wheel->spin(eng::Engine::current().random);
}

void LuckyWheel::OnSpinFinish(const eng::WheelPiece& piece) {
    isSpinning = false;
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    // The rest and the reward are one decision, kept in one save by the reward popup (or here without one):
    // a wheel left by killing the game neither spins again nor loses what it gave.
    if (owner) owner->player.timeCountDownLuckywheel = kRestSeconds;
    ShowCountdown(kRestSeconds);
    // A position outside pieces_ gives a default RewardGame instead of reading past the end: with
    // 8 pieces, 0 to 7 are valid.
    const RewardGame reward = piece.position >= 0 && piece.position < static_cast<int>(pieces_.size())
                                  ? pieces_[static_cast<std::size_t>(piece.position)].reward
                                  : RewardGame();
    eng::log().info("LuckyWheel: piece " + std::to_string(piece.position) + " won");
    // The opener goes on once the reward is collected.
    auto collected = [close = std::exchange(OnSpinClose, {})] {
        if (close) close();
    };
    // Hidden before the reward popup opens or the opener goes on, so an opener that shows the
    // wheel again is not undone by this line.
    node()->setActive(false);
    if (ProgressionScreen::current) {
        ProgressionScreen::current->ShowReward(reward, std::move(collected), true);
    } else {
        eng::log().info("LuckyWheel: no canvas for the reward popup");
        if (owner) owner->SaveData();
        collected();
    }
}

void LuckyWheel::CloseLuckySpinClick() {
    if (sliding_ || isSpinning) return;
    // Set before the slide out, so a second tap or the back button cannot start another one.
    // OnSpinClick is blocked by it too.
    sliding_ = true;
    effectXoay.setActive(false);
    Click();
    const auto done = [this] {
        sliding_ = false;
        node()->setActive(false);
        // Runs after the panel is hidden and the flag cleared, so the opener may call OnShowSpin
        // straight from its callback.
        if (auto close = std::exchange(OnSpinClose, {})) close();
    };
    GameUtils::MoveOutPopup(tranAnim, done, GameUtils::kOutSeconds);
}

void LuckyWheel::OnBackClick() {
    if (isSpinning) return;
    // While the "MessageInfor" panel is visible, the back button is not taken as a wish to close
    // the wheel.
    for (const std::string& shown : PanelChain::VisiblePanels())
        if (shown == "MessageInfor") return;
    CloseLuckySpinClick();
}

LuckyWheel* LuckyWheel::build(eng::Node& canvas, const LuckyWheelData& data) {
    // The panel stays hidden until OnShowSpin, which also gives the wheel its pieces; here they
    // are only stored.
    eng::Node* panel = Overlay(canvas, "LuckyWheel");
    panel->setActive(false);
    auto* lucky = panel->add<LuckyWheel>();
    lucky->pieces_ = data.pieces;
    eng::Node& body = *eng::ui::element(*panel, "Body", Layout::centred({1000, 1500}));
    lucky->tranAnim = &body;

    // The wheel over its light, a golden hub in its middle.
    constexpr float kWheel = 900, kWheelTop = 215;
    // The light is 140 larger than the wheel, so it starts 70 higher to share its centre: 145 +
    // 520 and 215 + 450 are both 665. Being made first, it lies behind the wheel.
    lucky->effectXoay = TurningLight(body, 1040, kWheelTop - 70);

    // The headline on a violet plate.
    eng::Node& title =
        *Plate(body, "Title", Layout::at({0.5f, 0}, {720, 150}, {0, 0}), Color::rgba255(150, 96, 236),
               Color::rgba255(104, 60, 190), Color::rgba255(255, 201, 77), 75)
             ->node();
    Look::Localised(title, "Headline", Layout::stretch(50, 0, 50, 6), "LW_Title", "Lucky Wheel", 78,
                    Look::kGold, true);

    eng::Node& close = *Plate(body, "btnClose", Layout::at({1, 0}, {120, 120}, {-10, 15}), Look::kCream,
                              Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 60)
                            ->node();
    close.add<eng::Button>()->onClick.add(On(*lucky, &LuckyWheel::CloseLuckySpinClick));
    Picture(close, "Icon", Layout::centred({66, 66}), Glyph::kClose);
    lucky->btnClose = &close;

    eng::PrizeWheel* wheel =
        eng::PrizeWheel::build(body, "Wheel", Layout::at({0.5f, 0}, {kWheel, kWheel}, {0, kWheelTop}));
    // A duration of zero or less in the data is replaced by 8.
    wheel->spinDuration = data.spinDuration > 0 ? data.spinDuration : 8;
    // isSpinning is set by the wheel's own start callback and not at the click, so it marks a spin
    // that has really begun.
    wheel->onSpinStart = [lucky] {
        lucky->isSpinning = true;
        eng::log().info("Spin start...");
    };
    wheel->onTick = [](int) {
        if (AudioManager::Instance) AudioManager::Instance->PlaySoundSelect();
    };
    wheel->onSpinEnd = [lucky](const eng::WheelPiece& piece) { lucky->OnSpinFinish(piece); };
    lucky->wheel = wheel;
    // A child of the wheel's node, so it is placed from the wheel's centre; the radius of 85 is
    // half its size, which makes it round.
    eng::Node& hub = *Plate(*wheel->node(), "Hub", Layout::centred({170, 170}), Color::rgba255(255, 226, 130),
                            Color::rgba255(243, 166, 38), Color::rgba255(176, 104, 18), 85)
                          ->node();
    Picture(hub, "Icon", Layout::centred({96, 96}), Glyph::kStar);

    // While the wheel rests: how long until the next spin.
    eng::Node& rest =
        *Plate(body, "objCountDown", Layout::at({0.5f, 0}, {560, 150}, {0, kWheelTop + kWheel + 25}),
               Color::rgba255(88, 62, 150), Color::rgba255(64, 42, 118), Color::rgba255(255, 201, 77), 40)
             ->node();
    Look::Localised(rest, "txtNextSpin", Layout::at({0.5f, 0}, {500, 56}, {0, 12}), "LW_NextSpin",
                    "Next spin in", 38, Look::kSoft);
    eng::Label* time =
        Text(rest, "txtTimeCounDown", Layout::at({0.5f, 1}, {500, 76}, {0, -10}), "", 62, Look::kInk, true);
    // Kept on one line, as the text is rewritten while the rest runs down.
    time->wordWrap = false;
    lucky->objCountDown = &rest;
    lucky->txtTimeCounDown = time->node();

    // Stands on the bottom edge of the 1500 tall body, from 1350 down. The countdown plate covers
    // 1140 to 1290, so the two can be visible together without overlapping.
    lucky->btnSpin = PillButton(body, "btnSpin", Layout::at({0.5f, 1}, {460, 150}, {0, 0}), "LW_Spin", "Spin",
                                true, On(*lucky, &LuckyWheel::OnSpinClick))
                         ->node();
    return lucky;
}
