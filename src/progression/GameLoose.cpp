/*
 * Runs the panel shown when a game is lost, with four ways out: a revive for an advertisement, a
 * revive for coins, a replay and the way home. InitGameLoose stores the caller's actions, reopens
 * the exits, saves the profile and writes balance and price. A click method passes Leaving, lowers
 * its own flag and hands SlideOut a callback that raises the flag, hides the panel and then runs
 * the action. The flags thus act together as one lock, since Leaving is true while any one exit is
 * under way. The coin balance is read from the shared player profile and follows UpdateUICurrency
 * while the panel is enabled.
 */
#include "progression/GameLoose.h"

#include <cstdint>
#include <string>

#include "board/PlayScreen.h"
#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/ProgressionScreen.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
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

// Null while there is no ControlPlayerUser. The pointer leads into that object, so it is fetched
// again for each use and not kept.
PlayerUser* Player() {
    return ControlPlayerUser::Instance ? &ControlPlayerUser::Instance->player : nullptr;
}

// Null when the reference is empty or its node carries no button, so callers test the result
// before use.
eng::Button* ButtonOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Button>() : nullptr;
}

// A revive button: a pill whose caption leaves room for what stands at its left or right end.
eng::Node& RevivePill(eng::Node& body, std::string name, float y, bool primary, float left, float right,
                      std::function<void()> onClick) {
    eng::Node& n = *PillButton(body, std::move(name), Layout::at({0.5f, 0}, {720, 132}, {0, y}), "GL_Revive",
                               "Revive", primary, std::move(onClick))
                        ->node();
    // The four numbers are margins: left and right keep the caption clear of the icon or the price
    // plate, and the 8 applies to the bottom edge.
    eng::place(*n.find("Text"), Layout::stretch(left, 0, right, 8));
    return n;
}

}  // namespace

void GameLoose::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &GameLoose::OnBackKey));
    currency_ = GameEvent::Instance()->UpdateUICurrency.add(On(*this, &GameLoose::SetMoney));
    // The callback reads the flags, the price and the button at the moment it is called; it holds
    // this, so onDisable removes it.
    PanelChain::RegisterPanelState(*node(), "GameLoose", [this] {
        const eng::Button* ads = ButtonOf(btnReviveAds);
        return nlohmann::ordered_json{{"canclickReviveAds", canclickReviveAds},
                                      {"canclickReviveMoney", canclickReviveMoney},
                                      {"canclickReplay", canclickReplay},
                                      {"price", RevivePrice()},
                                      {"btnReviveAdsInteractable", ads && ads->interactable}};
    });
}

// Pairs with onEnable: without the removals a hidden panel would still take the back key as a
// press on Home, and showing it again would add a second subscription.
void GameLoose::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    GameEvent::Instance()->UpdateUICurrency.remove(currency_);
    PanelChain::RemovePanelState(*node());
}

std::int64_t GameLoose::RevivePrice() {
    const PlayerUser* player = Player();
    // Widened before the multiplication: a count of 30000000 gives 3000000000, more than a 32-bit
    // int holds. A count of 1 gives 100 and a count of 3 gives 300; without a profile the price is
    // the plain 100.
    return player ? std::int64_t{player->reviveMoneyCount} * kRevivePrice : kRevivePrice;
}

// Without a profile the label keeps the text it had.
void GameLoose::SetMoney() {
    if (const PlayerUser* player = Player()) eng::setLabelText(txtMoney.get(), std::to_string(player->coint));
}

// One exit under way blocks the others. Home has no flag of its own among the public ones, so
// homeLeaving_ stands in for it.
bool GameLoose::Leaving() const {
    return !canclickReviveAds || !canclickReviveMoney || !canclickReplay || homeLeaving_;
}

void GameLoose::SlideOut(std::function<void()> done) {
    GameUtils::MoveOutPopup(tranAnim, std::move(done), GameUtils::kOutSeconds);
}

void GameLoose::InitGameLoose(std::function<void()> _onReviveAds, std::function<void()> _onReviveMoney,
                              std::function<void()> _onReplay, int numberLoose) {
    OnReviveAds = std::move(_onReviveAds);
    OnReviveMoney = std::move(_onReviveMoney);
    OnReplay = std::move(_onReplay);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    // All the flags have to be up when the panel opens, since a single lowered one makes Leaving
    // refuse every exit, not just its own.
    canclickReviveAds = canclickReviveMoney = canclickReplay = true;
    homeLeaving_ = false;
    SetMoney();
    if (ControlPlayerUser* owner = ControlPlayerUser::Instance) {
        Analytics::SendGameLoose("Map" + std::to_string(owner->player.LevelSelected));
        // The game ends here for a player who leaves the application now: what it brought is kept.
        owner->SaveData();
    }
    // Written at each opening because a coin revive raises reviveMoneyCount, and with it the
    // price, for the next loss.
    eng::setLabelText(txtCoinREvive.get(), std::to_string(RevivePrice()));
    // With kAdRevives at 2 the button works for numberLoose 0 and 1 and is disabled from 2 on.
    if (eng::Button* ads = ButtonOf(btnReviveAds)) ads->interactable = numberLoose < kAdRevives;
}

void GameLoose::OnReviveAdsClick() {
    if (!canclickReviveAds || Leaving()) return;
    Click();
    // The advertisement answers later, when the panel may be gone; the callbacks test this watch
    // before they touch anything that belongs to it.
    const auto life = node()->watch();
    AppLovinAdsManager::Instance()->ShowRewardedAd(
        [this, life] {
            if (eng::expired(life) || Leaving()) return;
            // Lowered when the reward arrives and not at the press, so an advertisement that gives
            // no reward leaves the exits as they were.
            canclickReviveAds = false;
            SlideOut([this] {
                canclickReviveAds = true;
                node()->setActive(false);
                if (OnReviveAds) OnReviveAds();
                // Sent after the slide and the revive, whereas the other three exits report at the
                // press.
                Analytics::SendGameLoose("gameloose_revive_ads_click");
            });
        },
        [life] {
            // Needs no member of this panel, yet still keeps silent once the panel is gone, so
            // that no notice appears over a later screen.
            if (!eng::expired(life) && ProgressionScreen::current) ProgressionScreen::current->OnNotLoadAds();
        });
}

void GameLoose::OnReviveMoneyClick() {
    if (!canclickReviveMoney || Leaving()) return;
    Click();
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    PlayerUser& player = owner->player;
    // Fixed before reviveMoneyCount goes up: a second coin revive takes 200, and the price after
    // it is 300.
    const std::int64_t price = RevivePrice();
    if (player.coint < price) {
        // No flag has been lowered on this path, so the panel stays open and the other exits still
        // work after the notice.
        if (ProgressionScreen::current)
            ProgressionScreen::current->ShowNotEnoughCoin([] { eng::log().info("close not enough"); });
    } else {
        // Taken from the balance directly: the panel writes its own label, nothing else shows coins here.
        player.AddCoin(-static_cast<int>(price));
        // Raised in the same step as the payment and before SaveData, so the stored balance and
        // the stored price belong together.
        player.reviveMoneyCount = PlayerUser::AddCapped(player.reviveMoneyCount, 1);
        // Paid coins are stored at once: a run that dies during the slide keeps the payment and the price.
        owner->SaveData();
        SetMoney();
        canclickReviveMoney = false;
        SlideOut([this] {
            canclickReviveMoney = true;
            node()->setActive(false);
            if (OnReviveMoney) OnReviveMoney();
        });
    }
    // Reached with too few coins as well, so the event counts presses and not payments.
    Analytics::SendGameLoose("gameloose_revive_money_click");
}

void GameLoose::OnReplayClick() {
    if (!canclickReplay || Leaving()) return;
    Click();
    canclickReplay = false;
    SlideOut([this] {
        canclickReplay = true;
        node()->setActive(false);
        if (OnReplay) OnReplay();
    });
    Analytics::SendGameLoose("gameloose_replay_click");
}

// The target screen is looked up at the end of the slide and not at the press, because
// PlayScreen::current can change or be empty by then.
void GameLoose::OnbtnHomeClick() {
    if (Leaving()) return;
    Click();
    homeLeaving_ = true;
    SlideOut([this] {
        homeLeaving_ = false;
        node()->setActive(false);
        if (PlayScreen::current) PlayScreen::current->MoveToHomeNoSound();
    });
    Analytics::SendGameLoose("gameloose_homebutton_click");
}

void GameLoose::OnBackKey() {
    for (const std::string& shown : PanelChain::VisiblePanels())
        if (shown == "MessageInfor" || shown == "NotEnoughCoin") return;
    OnbtnHomeClick();
}

GameLoose* GameLoose::build(eng::Node& canvas) {
    // Short enough, and high enough, that the full tank stays in sight beneath the body on every screen
    // shape: the body's middle stands at 45 % of the screen's height (the slides move it along x alone).
    constexpr eng::Vec2 kSize{900, 1060};
    const auto [panel, body] = Panel(canvas, "GameLoose", kSize);
    eng::place(body, {{0.5f, 0.45f}, {0.5f, 0.45f}, {0.5f, 0.5f}, kSize, {}});
    // The component goes on the panel and tranAnim points to the body inside it: the slides move
    // the body, while hiding switches off the whole panel.
    auto* loose = panel->add<GameLoose>();
    loose->tranAnim = &body;
    Headline(body, "GL_TankFull", "Tank full", 92);
    Picture(body, "Icon", Layout::at({0.5f, 0}, {130, 130}, {0, 178}), Glyph::kSad);
    Look::Localised(body, "txtMessage", Layout::at({0.5f, 0}, {720, 100}, {0, 312}), "GL_ReviveMessage",
                    "Revive to put the last three tiles back on the board", 40, Color::rgba255(120, 96, 160));

    // The balance.
    eng::Node& balance =
        *Plate(body, "Balance", Layout::at({0.5f, 0}, {320, 84}, {0, 425}), Color::rgba255(255, 255, 255),
               Color::rgba255(236, 228, 255), Color::rgba255(150, 120, 210), 42)
             ->node();
    Picture(balance, "Icon", Layout::at({0, 0.5f}, {70, 70}, {10, 0}), Glyph::kCoin);
    eng::Label* money = Text(balance, "txtMoney", Layout::stretch(90, 0, 28, 6), "0", 42, kDeep, true);
    // The number is aligned to the right and kept on one line, so it grows towards the coin at the
    // left and does not wrap.
    money->hAlign = eng::HAlign::Right;
    money->wordWrap = false;
    loose->txtMoney = money->node();

    // The revives: for a video (the first choice), for coins with the price at the right end.
    eng::Node& ads =
        RevivePill(body, "btnReviveAds", 530, true, 140, 60, On(*loose, &GameLoose::OnReviveAdsClick));
    Picture(ads, "Icon", Layout::at({0, 0.5f}, {92, 92}, {50, 0}), Glyph::kAds);
    loose->btnReviveAds = &ads;
    // The right margin of 270 holds the price plate: 240 wide and set 20 in from the edge, it
    // takes 260.
    eng::Node& coins =
        RevivePill(body, "btnReviveMoney", 680, false, 36, 270, On(*loose, &GameLoose::OnReviveMoneyClick));
    eng::Node& price =
        *Plate(coins, "Price", Layout::at({1, 0.5f}, {240, 96}, {-20, 0}), Color::rgba255(84, 56, 160),
               Color::rgba255(64, 40, 136), Color::rgba255(46, 28, 104), 48)
             ->node();
    Picture(price, "Icon", Layout::at({0, 0.5f}, {70, 70}, {12, 0}), Glyph::kCoin);
    // The text is a placeholder until InitGameLoose writes the real price.
    eng::Label* cost =
        Text(price, "txtCoinREvive", Layout::stretch(86, 0, 18, 4), "100", 46, Look::kGold, true);
    cost->wordWrap = false;
    loose->txtCoinREvive = cost->node();

    // Replay and Home stand 145 to either side of the middle, so 290 apart; at 240 wide that
    // leaves 50 between them.
    IconButton(body, "btnReplay", Layout::at({0.5f, 0}, {240, 160}, {-145, 834}), Glyph::kReplay, "G_Replay",
               "Replay", On(*loose, &GameLoose::OnReplayClick));
    IconButton(body, "btnHome", Layout::at({0.5f, 0}, {240, 160}, {145, 834}), Glyph::kHome, "G_Home", "Home",
               On(*loose, &GameLoose::OnbtnHomeClick));
    return loose;
}
