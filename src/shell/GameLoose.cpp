/*
 * Runs the panel of a lost game, from its building to the way out the player takes. build wires
 * the buttons once; InitGameLoose stores the caller's callbacks and opens the locks for a new
 * showing. A way out closes its lock, slides the body away, and at the end of the slide opens the
 * lock, hides the node and hands over to the callback or the canvas. Leaving reads the four locks
 * together, so a second way out can't start while one is under way. Balance and price are read
 * from the profile each time they are needed.
 */
#include "shell/GameLoose.h"

#include <cstdint>
#include <string>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/Look.h"
#include "shell/PanelKit.h"
#include "shell/PanelPress.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

eng::Log& Log() {
    return eng::Engine::current().log;
}

// Null while there is no profile owner, so a caller tests the result before using it.
PlayerUser* Player() {
    return ControlPlayerUser::Instance ? &ControlPlayerUser::Instance->player : nullptr;
}

// Null when the reference is empty or when its node carries no button; callers then skip the
// button.
eng::Button* ButtonOf(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Button>() : nullptr;
}

// A revive button: a pill whose caption leaves room for what stands at its left or right end.
eng::Node& RevivePill(eng::Node& body, std::string name, float y, bool primary, float left, float right,
                      std::function<void()> onClick) {
    eng::Node& n = *PillButton(body, std::move(name), Layout::at({0.5f, 0}, {660, 150}, {0, y}), "GL_Revive",
                               "Revive", primary, std::move(onClick))
                        ->node();
    // The caption already exists as the child "Text" and is only laid out again. The video pill
    // asks for 150 on the left because its icon starts at 44 and is 100 wide, ending at 144.
    eng::place(*n.find("Text"), Layout::stretch(left, 0, right, 8));
    return n;
}

}  // namespace

void GameLoose::onEnable() {
    // Both handles are kept because onDisable needs them to take the handlers out again. The back
    // key and coin changes therefore reach the panel only while it is enabled.
    back_ = UICanvas::OnBackClick.add(On(*this, &GameLoose::OnBackKey));
    currency_ = GameEvent::Instance()->UpdateUICurrency.add(On(*this, &GameLoose::SetMoney));
    // The function reads the members when it is called, not now, so it reports the locks and the
    // price of that moment.
    UICanvas::RegisterPanelState(*node(), "GameLoose", [this] {
        const eng::Button* ads = ButtonOf(btnReviveAds);
        return nlohmann::ordered_json{{"canclickReviveAds", canclickReviveAds},
                                      {"canclickReviveMoney", canclickReviveMoney},
                                      {"canclickReplay", canclickReplay},
                                      {"price", RevivePrice()},
                                      {"btnReviveAdsInteractable", ads && ads->interactable}};
    });
}

void GameLoose::onDisable() {
    UICanvas::OnBackClick.remove(back_);
    GameEvent::Instance()->UpdateUICurrency.remove(currency_);
    UICanvas::RemovePanelState(*node());
}

std::int64_t GameLoose::RevivePrice() {
    const PlayerUser* player = Player();
    // The price rises with the revives already paid for: a count of 3 gives three times
    // kRevivePrice. The count is widened first, so the product is formed in 64 bits. Without a
    // profile the plain kRevivePrice is used.
    return player ? std::int64_t{player->reviveMoneyCount} * kRevivePrice : kRevivePrice;
}

void GameLoose::SetMoney() {
    // Without a profile the label keeps the text it has.
    if (const PlayerUser* player = Player()) eng::setLabelText(txtMoney.get(), std::to_string(player->coint));
}

bool GameLoose::Leaving() const {
    // A closed lock means that its way out is running. After a tap on Replay canclickReplay is
    // false, so a tap on Home during the slide finds Leaving true and returns.
    return !canclickReviveAds || !canclickReviveMoney || !canclickReplay || homeLeaving_;
}

// The closing steps belong in done, not after the call: with a body they wait for the slide,
// without one they run at once.
void GameLoose::SlideOut(std::function<void()> done) {
    if (eng::Node* body = tranAnim.get())
        GameUtils::MoveOutPopup(*body, std::move(done), GameUtils::kOutSeconds);
    else
        done();
}

void GameLoose::InitGameLoose(std::function<void()> _onReviveAds, std::function<void()> _onReviveMoney,
                              std::function<void()> _onReplay, int numberLoose) {
    OnReviveAds = std::move(_onReviveAds);
    OnReviveMoney = std::move(_onReviveMoney);
    OnReplay = std::move(_onReplay);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    // All locks are opened for each showing, whatever state the last one left them in; one left
    // closed would make every button refuse.
    canclickReviveAds = canclickReviveMoney = canclickReplay = true;
    homeLeaving_ = false;
    SetMoney();
    if (ControlPlayerUser* owner = ControlPlayerUser::Instance) {
        Analytics::SendGameLoose("Map" + std::to_string(owner->player.LevelSelected));
        // The game ends here for a player who leaves the application now: what it brought is kept.
        owner->SaveData();
    }
    // Read from the profile at each showing, so a revive paid for earlier already shows in the
    // price.
    eng::setLabelText(txtCoinREvive.get(), std::to_string(RevivePrice()));
    // The last allowed value is kAdRevives - 1. With a limit of 2, for example, 0 and 1 leave the
    // button on and 2 turns it off.
    if (eng::Button* ads = ButtonOf(btnReviveAds)) ads->interactable = numberLoose < kAdRevives;
}

void GameLoose::OnReviveAdsClick() {
    if (!canclickReviveAds || Leaving()) return;
    Click();
    // The advertisement answers later, when the panel may no longer exist; the watch lets both
    // callbacks find that out.
    const auto life = node()->watch();
    AppLovinAdsManager::Instance()->ShowRewardedAd(
        [this, life] {
            // The watch is tested first because Leaving reads members of the panel. The lock
            // closes only after this test, so an advertisement that fails to load leaves the other
            // buttons usable.
            if (eng::expired(life) || Leaving()) return;
            canclickReviveAds = false;
            SlideOut([this] {
                canclickReviveAds = true;
                // Hidden before the callback runs, so a callback that shows the panel again is not
                // undone by this line.
                node()->setActive(false);
                if (OnReviveAds) OnReviveAds();
                Analytics::SendGameLoose("gameloose_revive_ads_click");
            });
        },
        [life] {
            if (!eng::expired(life) && UICanvas::Instance) UICanvas::Instance->OnNotLoadAds();
        });
}

void GameLoose::OnReviveMoneyClick() {
    if (!canclickReviveMoney || Leaving()) return;
    Click();
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    PlayerUser& player = owner->player;
    // Taken once, before the count goes up: after that RevivePrice gives the price of the next
    // revive.
    const std::int64_t price = RevivePrice();
    // A balance equal to the price is enough: 200 coins pay a price of 200 and leave 0.
    if (player.coint < price) {
        if (UICanvas::Instance) UICanvas::Instance->ShowNotEnoughCoin([] { Log().info("close not enough"); });
    } else {
        // Taken from the balance directly: the panel writes its own label, nothing else shows coins here.
        player.AddCoin(-static_cast<int>(price));
        player.reviveMoneyCount = PlayerUser::AddCapped(player.reviveMoneyCount, 1);
        // Paid coins are stored at once: a run that dies during the slide keeps the payment and the price.
        owner->SaveData();
        SetMoney();
        // Closed only after the payment, so a player with too few coins can still choose another
        // way out.
        canclickReviveMoney = false;
        SlideOut([this] {
            canclickReviveMoney = true;
            node()->setActive(false);
            if (OnReviveMoney) OnReviveMoney();
        });
    }
    // Reached with and without enough coins, so the event tells of a press, not of a payment.
    Analytics::SendGameLoose("gameloose_revive_money_click");
}

void GameLoose::OnReplayClick() {
    if (!canclickReplay || Leaving()) return;
    Click();
    // Closed before the slide starts; a second tap would otherwise start another slide and run
    // OnReplay twice.
    canclickReplay = false;
    SlideOut([this] {
        canclickReplay = true;
        node()->setActive(false);
        if (OnReplay) OnReplay();
    });
    Analytics::SendGameLoose("gameloose_replay_click");
}

void GameLoose::OnbtnHomeClick() {
    if (Leaving()) return;
    Click();
    // Home has no canclick flag; homeLeaving_ is its lock and blocks the revives and Replay
    // through Leaving.
    homeLeaving_ = true;
    SlideOut([this] {
        homeLeaving_ = false;
        node()->setActive(false);
        if (UICanvas::Instance) UICanvas::Instance->MoveToHomeNoSound();
    });
    Analytics::SendGameLoose("gameloose_homebutton_click");
}

void GameLoose::OnBackKey() {
    if (!UICanvas::Instance) return;
    const UICanvas& ui = *UICanvas::Instance;
    // While one of these two panels is shown, the back key must not leave the game from behind it.
    if (UICanvas::IsShown(ui.messageInfor) || UICanvas::IsShown(ui.notEnoughCoin)) return;
    // Otherwise the key counts as a press on Home, with the same lock, slide and event.
    OnbtnHomeClick();
}

GameLoose* GameLoose::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameLoose", {900, 1260});
    auto* loose = panel->add<GameLoose>();
    loose->tranAnim = &body;
    Headline(body, "GL_TankFull", "Tank full", 92);
    Picture(body, "Icon", Layout::at({0.5f, 0}, {180, 180}, {0, 190}), "😢");
    Look::Localised(body, "txtMessage", Layout::at({0.5f, 0}, {760, 110}, {0, 385}), "GL_ReviveMessage",
                    "Revive to put the last three tiles back on the board", 42, Color::rgba255(120, 96, 160));

    // The balance.
    eng::Node& balance =
        *Plate(body, "Balance", Layout::at({0.5f, 0}, {340, 96}, {0, 515}), Color::rgba255(255, 255, 255),
               Color::rgba255(236, 228, 255), Color::rgba255(150, 120, 210), 48)
             ->node();
    Picture(balance, "Icon", Layout::at({0, 0.5f}, {80, 80}, {12, 0}), "🪙");
    // Aligned to the right and kept on one line, so a longer balance grows to the left, towards
    // the coin icon. The "0" stands until SetMoney writes the balance.
    eng::Label* money = Text(balance, "txtMoney", Layout::stretch(100, 0, 30, 6), "0", 46, kDeep, true);
    money->hAlign = eng::HAlign::Right;
    money->wordWrap = false;
    loose->txtMoney = money->node();

    // The revives: for a video (the first choice), for coins with the price at the right end.
    eng::Node& ads =
        RevivePill(body, "btnReviveAds", 650, true, 150, 40, On(*loose, &GameLoose::OnReviveAdsClick));
    Picture(ads, "Icon", Layout::at({0, 0.5f}, {100, 100}, {44, 0}), "🎬");
    loose->btnReviveAds = &ads;
    eng::Node& coins =
        RevivePill(body, "btnReviveMoney", 830, false, 40, 290, On(*loose, &GameLoose::OnReviveMoneyClick));
    // The plate is 260 wide and stands 24 from the right end, 284 in all; the caption's right
    // margin of 290 keeps clear of it.
    eng::Node& price =
        *Plate(coins, "Price", Layout::at({1, 0.5f}, {260, 104}, {-24, 0}), Color::rgba255(84, 56, 160),
               Color::rgba255(64, 40, 136), Color::rgba255(46, 28, 104), 52)
             ->node();
    Picture(price, "Icon", Layout::at({0, 0.5f}, {76, 76}, {12, 0}), "🪙");
    eng::Label* cost =
        Text(price, "txtCoinREvive", Layout::stretch(92, 0, 20, 4), "100", 48, Look::kGold, true);
    cost->wordWrap = false;
    loose->txtCoinREvive = cost->node();

    // Replay and Home stand 150 to either side of the middle. At a width of 250 each, this leaves
    // a gap of 50 between them.
    IconButton(body, "btnReplay", Layout::at({0.5f, 0}, {250, 190}, {-150, 1020}), "🔄", "G_Replay", "Replay",
               On(*loose, &GameLoose::OnReplayClick));
    IconButton(body, "btnHome", Layout::at({0.5f, 0}, {250, 190}, {150, 1020}), "🏠", "G_Home", "Home",
               On(*loose, &GameLoose::OnbtnHomeClick));
    return loose;
}
