/*
 * Grants the rewards of a won level and plays the panel that shows them. InitReward stores coins,
 * result and next level first, and the slide, stars and counters that follow only display what is
 * already saved. The steps are chained by timers: the stars come after kRevealWait, and the end of
 * the slide-in leads through kExitsWait to the coin flight and the opening of Home and Next. Since
 * timers can outlast the win that started them, fills_ and flights_ number the fillings and
 * flights, and a callback with an old number does nothing. Separately, ProcessUnlockIfAny
 * announces a new pack or background.
 */
#include "progression/GameWin.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/CardArt.h"
#include "board/LoadData.h"
#include "board/PlayScreen.h"
#include "board/ResourceHelper.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/CoinFlight.h"
#include "progression/ProgressionScreen.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/Effects.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"
#include "shell/kit/ReviewGame.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using CoinFlight::CanvasPoint;
using CoinFlight::CountUp;
using PanelPress::Click;
using PanelPress::On;

std::string Plus(int coins) {
    // Put together piece by piece: GCC 12 warns of a false overlapping copy on "+" + to_string.
    std::string s = "+";
    return s.append(std::to_string(coins));
}

// The formatter CountUp uses for the balance, where Plus is the one for the coins won.
std::string Whole(int coins) {
    return std::to_string(coins);
}

// The star places of the arc: the middle one larger and higher, the side ones tilted outwards.
struct StarPlace {
    // Measured from the centre of the star area, with y growing downwards: -10 stands higher than
    // 40.
    eng::Vec2 at;
    float size;
    float tilt;
};
constexpr StarPlace kStarPlaces[3] = {{{-250, 40}, 190, 14}, {{0, -10}, 250, 0}, {{250, 40}, 190, -14}};
constexpr int kCoinHolders = 8;

// The glow behind the stars: a soft warm disc over rays that turn slowly.
eng::Node* Glow(eng::Node& parent) {
    eng::Node* effect = eng::ui::element(parent, "obEffect", Layout::centred({480, 480}));
    eng::Node* rays = eng::ui::element(*effect, "Rays", Layout::stretch());
    rays->add<RotateObject>()->zAngle = 0.25f;
    constexpr int kRays = 9;
    for (int i = 0; i < kRays; ++i) {
        eng::Image* ray = eng::ui::image(*rays, "Ray" + std::to_string(i), Layout::centred({40, 480}),
                                         Color::rgba255(255, 206, 96, 60));
        ray->cornerRadius = 20;
        // Each bar runs through the centre and shows at both ends, so half a turn is enough: nine
        // bars at 0, 20, up to 160 degrees give 18 evenly spaced rays.
        ray->node()->setLocalRotation(i * 180.0f / kRays);
    }
    eng::Image* disc =
        eng::ui::image(*effect, "Disc", Layout::centred({460, 460}), Color::rgba255(255, 226, 140, 220));
    PaintOnShow(*disc, [] { return CardArt::Glow(256); });
    return effect;
}

// A ribbon across the top of the body for the headline, its two folded ends behind it.
void Ribbon(eng::Node& body) {
    // The folds are created before the ribbon so that they lie behind it. Each is 150 wide around
    // 385, from 310 to 460, while the ribbon ends at 400, so 60 of a fold shows at either side.
    const Color fold = Color::rgba255(168, 40, 72), foldRim = Color::rgba255(110, 20, 50);
    for (const float side : {-1.0f, 1.0f})
        Plate(body, side < 0 ? "RibbonFoldL" : "RibbonFoldR",
              Layout::at({0.5f, 0}, {150, 110}, {side * 385, 20}), fold, fold, foldRim, 20);
    eng::Image* ribbon =
        Plate(body, "Ribbon", Layout::at({0.5f, 0}, {800, 150}, {0, -50}), Color::rgba255(246, 104, 118),
              Color::rgba255(206, 58, 88), Color::rgba255(136, 28, 62), 40);
    Look::Localised(*ribbon->node(), "Headline", Layout::stretch(40, 0, 40, 6), "GW_YouWin", "You win!", 84,
                    Look::kInk, true);
}

}  // namespace

// Ends the clip that is running, then builds a new one from the named list of pops; an unknown
// name leaves nothing playing. Each star is switched on at its own moment and grows to full size
// while turning upright.
void StarAnimation::Play(const std::string& name) {
    Stop();
    const auto clip = clips.find(name);
    if (clip == clips.end()) return;
    eng::TweenManager& tweens = eng::tweens();
    clip_ = tweens.sequence();
    for (const Pop& pop : clip->second) {
        eng::Node* star = pop.star.get();
        if (!star) continue;
        // The star is still hidden when the clip is built and appears at the start of its pop. The
        // callback runs later, so it keeps the NodeRef and not the plain pointer.
        clip_.insertCallback(pop.at, [ref = pop.star] { ref.setActive(true); });
        clip_.insert(pop.at,
                     tweens.scale(*star, 1.0f, kPopSeconds).from(kPopFromScale).ease(eng::Ease::OutBack));
        clip_.join(tweens.rotate(*star, 0, kPopSeconds).from(kPopTurn).ease(eng::Ease::OutBack));
    }
}

// Ends the clip but leaves the stars as they are; hiding them is up to HideStars.
void StarAnimation::Stop() {
    clip_.kill();
}

// The profile must not hold this win yet, or a first win would be paid as a repeat. For a first
// win two stars give kStarCoins[1], and a star count outside 1 to 3 falls back to the repeat
// amount.
int GameWin::CoinsFor(const PlayerUser& player, const ResultPlaying& r) {
    if (player.CheckHaveResult(r.mapID)) return kRepeatCoins;
    return r.star >= 1 && r.star <= 3 ? kStarCoins[r.star - 1] : kRepeatCoins;
}

void GameWin::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &GameWin::OnBackKey));
    PanelChain::RegisterPanelState(*node(), "GameWin", [this] {
        return nlohmann::ordered_json{{"star", star},
                                      {"coin", coin},
                                      {"priviousCoin", priviousCoin},
                                      {"isReceive", isReceive},
                                      {"caninterac", caninterac},
                                      {"objRewardInteractable", Interactable(objReward)},
                                      {"level", level}};
    });
}

void GameWin::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
    // A hidden panel shows no stars: the next win reveals its own.
    HideStars();
}

// The node's watch goes with the timer, so the functions passed here use this without a test of
// their own. Whether they still belong to the current win is for them to check.
void GameWin::Later(double seconds, std::function<void()> fn) {
    eng::after(seconds, std::move(fn), {node()->watch()});
}

// Does nothing when the reference is empty or the node has no button; Interactable answers false
// in those cases.
void GameWin::SetInteractable(const eng::NodeRef& button, bool on) const {
    if (eng::Node* n = button.get())
        if (auto* b = n->get<eng::Button>()) b->interactable = on;
}

bool GameWin::Interactable(const eng::NodeRef& button) const {
    eng::Node* n = button.get();
    const auto* b = n ? n->get<eng::Button>() : nullptr;
    return b && b->interactable;
}

void GameWin::InitReward(const ResultPlaying& r) {
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    // Checked before anything changes: without a profile the panel keeps its former contents and
    // no coins or results are recorded.
    if (!owner) {
        eng::log().error("GameWin: no profile, the win of level " + std::to_string(r.mapID) +
                         " is not granted");
        return;
    }
    // The delayed steps below keep this number. If the panel is filled again before they run,
    // fills_ has moved on, from 1 to 2 say, and the steps of the first win drop out.
    const int fill = ++fills_;
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    HideStars();
    // Both exits stay disabled until the step that OnSlideInFinished schedules, when the coins set
    // off.
    SetInteractable(btnHome, false);
    SetInteractable(btnNext, false);

    PlayerUser& player = owner->player;
    star = r.star;
    level = r.mapID;
    // Must come before AddResult, because CoinsFor looks in the profile for an earlier result of
    // this level.
    coin = CoinsFor(player, r);
    // Taken before AddCoin, as the number the balance starts counting from. With 500 coins and 30
    // won the label shows 500 while the profile already holds 530; FlyCoin later counts the label
    // up.
    priviousCoin = player.coint;
    eng::setLabelText(txtPlayerCoin.get(), Whole(priviousCoin));
    owner->AddCoin(coin);
    owner->AddResult(r);
    // Stops at the last level, so winning kMaxLevel leaves it selected. From here on the finished
    // level has to be read from r.mapID.
    if (player.LevelSelected < LoadData::kMaxLevel) ++player.LevelSelected;
    // Stored at once: a run that dies while the panel shows keeps the coins, the result and the next level.
    owner->SaveData();
    eng::setLabelText(tranAnim.get() ? tranAnim->find("txtTitle") : nullptr,
                      MultiLang::GetString("G_Level", "Level /s/", r.mapID));

    CountUp(txtCoin, 0, coin, kCountSeconds, Plus);
    // Each win offers the doubling anew, since OnMultipleRewardClick switches the button off at
    // the press.
    SetInteractable(objReward, true);
    obEffect.setActive(false);
    // The end of this slide starts the steps that open the exits. The callback is given to
    // GameUtils and not to Later, so it tests the panel's life itself as well as the fill number.
    if (eng::Node* body = tranAnim.get())
        GameUtils::MoveInPopup(*body, [this, fill, life = node()->watch()] {
            if (!eng::expired(life) && fill == fills_) OnSlideInFinished();
        });
    isReceive = false;

    Later(kRevealWait, [this, fill] {
        if (fill == fills_) ShowStars();
    });
    Analytics::SendCompleteMapEvent("Map" + std::to_string(r.mapID));
    if (ReviewGame::Instance) ReviewGame::Instance->ShowReview();
    // Keeps the level number by value and tests no fill number, so the unlock of this win still
    // comes when the panel has moved on to another.
    Later(kUnlockWait, [this, map = r.mapID] { ProcessUnlockIfAny(map); });
}

void GameWin::OnSlideInFinished() {
    caninterac = false;
    obEffect.setActive(true);
    // Takes the current number for its own wait: a refill during kExitsWait must not have its
    // buttons opened by the previous win.
    Later(kExitsWait, [this, fill = fills_] {
        if (fill != fills_) return;
        FlyCoin({});
        caninterac = true;
        SetInteractable(btnHome, true);
        SetInteractable(btnNext, true);
    });
}

// The clip is stopped before the stars are hidden; the other way round, a pop still to come would
// switch its star on again.
void GameWin::HideStars() {
    if (anim) anim->Stop();
    for (const eng::NodeRef& s : starts) s.setActive(false);
}

void GameWin::ShowStars() {
    eng::log().info("start" + std::to_string(star));
    // There are clips for one to three stars only, and PlayStarSounds plays its first sound
    // without a test, so a win without stars ends here.
    if (star == 0) return;
    if (anim) anim->Play("start" + std::to_string(star));
    startRoutine(PlayStarSounds(star));
}

// Keeps step with the clip, whose stars pop at one, two and three times kStarStep; the extra frame
// after the first sound puts the later ones a frame behind. The waits run in full for fewer stars,
// and only the sounds are left out.
eng::Routine GameWin::PlayStarSounds(int stars) {
    const auto play = [](void (AudioManager::*sound)()) {
        if (AudioManager::Instance) (AudioManager::Instance->*sound)();
    };
    co_await eng::seconds(kStarStep);
    play(&AudioManager::PlayStar1Win);
    co_await eng::nextFrame();
    co_await eng::seconds(kStarStep);
    if (stars >= 2) play(&AudioManager::PlayStar2Win);
    co_await eng::seconds(kStarStep);
    if (stars >= 3) play(&AudioManager::PlayStar3Win);
}

void GameWin::FlyCoin(std::function<void()> OnMoveFinish) {
    eng::Node* group = coinFlight.get();
    eng::Node* target = posCoin.get();
    // With nothing to fly or nowhere to fly to, OnMoveFinish runs at once, and the balance label
    // is not counted up.
    if (coin == 0 || !group || !target) {
        if (OnMoveFinish) OnMoveFinish();
        return;
    }
    // The flight after the doubling can start before the first has ended. The first one's end then
    // finds another number and leaves the group visible for the coins still in the air; its finish
    // function is not called either.
    const int flight = ++flights_;
    group->setActive(true);
    const double first = CoinFlight::Fly(*group, CanvasPoint(*group), CanvasPoint(*target),
                                         [this, life = node()->watch(), flight,
                                          finish = std::move(OnMoveFinish), group = eng::NodeRef(group)] {
                                             if (eng::expired(life)) return;
                                             Later(kFlightEnd, [this, flight, finish, group] {
                                                 if (flight != flights_) return;
                                                 group.setActive(false);
                                                 if (finish) finish();
                                             });
                                         });
    // Fly's return value is the delay before the balance starts to count. The target is read at
    // that moment, and the start is priviousCoin for both flights: 500 to 530 for the win, then
    // 500 to 560 once 30 coins have been doubled.
    Later(first, [this] {
        if (const ControlPlayerUser* owner = ControlPlayerUser::Instance)
            CountUp(txtPlayerCoin, priviousCoin, owner->player.coint, kCountSeconds, Whole);
    });
}

// Switched off at the press, before the advertisement is shown, so a win can be doubled once. The
// button stays off until the next InitReward, whether or not the reward comes.
void GameWin::OnMultipleRewardClick() {
    if (!Interactable(objReward)) return;
    SetInteractable(objReward, false);
    // The amount is copied at the press, because coin changes when another win fills the panel
    // before the advertisement ends.
    AppLovinAdsManager::Instance()->ShowRewardedAd(
        [this, amount = coin, life = node()->watch()] {
            ControlPlayerUser* owner = ControlPlayerUser::Instance;
            if (eng::expired(life) || !owner) return;
            // Adds the same amount a second time, so 30 coins won make 60 in all, and saves before
            // the flight shows it.
            owner->AddCoin(amount);
            owner->SaveData();
            FlyCoin({});
        },
        {});
    Analytics::SendGameLoose("gamewin_multiple_reward_click");
}

void GameWin::ButtonHomeClick() {
    // The back key comes here without passing through the button, so disabling the button alone
    // would not hold it off. isReceive is shared with Next: whichever exit is taken first shuts
    // out the other until the next win.
    if (isReceive || !caninterac) return;
    isReceive = true;
    Click();
    // Stopped at the press, before the slide; Next leaves the music playing.
    if (AudioManager::Instance) AudioManager::Instance->StopMusicBackground();
    const auto gone = [this] {
        // Hidden first: hiding hides the stars too.
        node()->setActive(false);
        if (PlayScreen::current) PlayScreen::current->MoveToHomeNoSound();
    };
    GameUtils::MoveOutPopup(tranAnim, gone, kHomeOutSeconds);
    Analytics::SendGameLoose("gamewin_home_click");
}

// Shares its lock with Home, and the slide runs before the board changes. InitReward has already
// moved LevelSelected on, so no level is chosen here.
void GameWin::ButtonNextClick() {
    if (isReceive || !caninterac) return;
    isReceive = true;
    Click();
    const auto gone = [this] {
        node()->setActive(false);
        if (ProgressionScreen::current) ProgressionScreen::current->ShowBoard();
        if (LoadData* game = LoadData::Instance) {
            // The old map is cleared before the new one is loaded, so the two never stand on the
            // board together.
            game->CleanMap();
            game->LoadMapAsset();
        }
    };
    GameUtils::MoveOutPopup(tranAnim, gone, GameUtils::kOutSeconds);
    Analytics::SendGameLoose("gamewin_next_click");
}

// A message box or reward popup that is visible keeps the press from leaving the panel; otherwise
// the back key means Home and never Next.
void GameWin::OnBackKey() {
    for (const std::string& shown : PanelChain::VisiblePanels())
        if (shown == "MessageInfor" || shown == "PopupShowReceive") return;
    ButtonHomeClick();
}

// Announces at most one thing per win. The last level of a pack deals with the next pack alone and
// returns, even when that pack was announced before; other levels look for a background the
// collected stars have earned.
void GameWin::ProcessUnlockIfAny(int map) {
    eng::Engine& engine = eng::Engine::current();
    if (map % rules::kLevelsPerPack == 0) {
        // The last level of a pack opens the next one; the last pack opens none.
        if (map >= LoadData::kMaxLevel) return;
        // The number of packs finished, and the suffix of the preference key: with packs of n
        // levels, level 3n gives 3. A stored value other than 0 means that pack was announced
        // before, as on a replay of the level.
        const int pack = map / rules::kLevelsPerPack;
        const std::string key = kUnlockPackKey + std::to_string(pack);
        if (engine.prefs && engine.prefs->getInt(key, 0) != 0) return;
        Later(kNoticeWait, [key, pack] {
            // Written together with the popup and not when the wait begins, so an application
            // closed in between announces the pack at the next win of this level.
            if (eng::Engine& e = eng::Engine::current(); e.prefs) e.prefs->setInt(key, pack);
            if (ProgressionScreen::current) ProgressionScreen::current->ShowPopupReceive(nullptr, 2, pack);
        });
        return;
    }
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner || !ResourceHelper::Instance) return;
    const PlayerUser& player = owner->player;
    const int total = owner->GetAllStartArchieve();
    const auto& owned = player.listbackgroundUnlock;
    // The first match in list order wins. With 45 stars, a background needing 30 that is owned is
    // passed over, an unowned one needing 40 is given, and one needing 60 has to wait. A
    // requirement of 0 is never announced.
    for (const DataBg& bg : ResourceHelper::Instance->listDataBg) {
        const ThemePreviewItem& item = bg.ItemData;
        if (item.starrequire == 0 || item.starrequire > total ||
            std::find(owned.begin(), owned.end(), item.id) != owned.end())
            continue;
        // Id and sprite are copied because the function runs after the loop has ended; the profile
        // is looked up again for the same reason.
        Later(kNoticeWait, [id = item.id, sprite = item.previewSprite] {
            ControlPlayerUser* o = ControlPlayerUser::Instance;
            if (!o) return;
            o->AddBackGround(id);
            if (ResourceHelper::Instance) ResourceHelper::Instance->UnlockBackground(id);
            // Saved before the popup, so a background that has been shown as won is already kept.
            // Without a renderer the popup still opens, with no picture.
            o->SaveData();
            eng::Renderer* renderer = eng::Engine::current().renderer.get();
            if (ProgressionScreen::current)
                ProgressionScreen::current->ShowPopupReceive(
                    renderer ? renderer->textures().asset(sprite) : nullptr, 1, 0);
        });
        // One background per win: others already earned are found by later wins, once this one is
        // in the owned list.
        return;
    }
}

GameWin* GameWin::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameWin", {900, 1160});
    auto* win = panel->add<GameWin>();
    win->tranAnim = &body;
    Ribbon(body);

    // The level at the left, the balance at the right: where the coins land.
    eng::Label* title =
        Text(body, "txtTitle", Layout::at({0, 0}, {360, 96}, {70, 130}), "Level 1", 50, kDeep, true);
    title->hAlign = eng::HAlign::Left;
    eng::Node& balance =
        *Plate(body, "Balance", Layout::at({1, 0}, {380, 96}, {-50, 130}), Color::rgba255(88, 62, 150),
               Color::rgba255(62, 40, 118), Color::rgba255(40, 24, 84), 48)
             ->node();
    // Kept as the target of the coin flight, which FlyCoin turns into a canvas point.
    win->posCoin =
        Picture(balance, "posCoin", Layout::at({0, 0.5f}, {76, 76}, {16, 0}), Glyph::kCoin)->node();
    win->txtPlayerCoin =
        Text(balance, "txtPlayerCoin", Layout::stretch(92, 6, 16, 6), "0", 50, Look::kGold, true)->node();

    eng::Node& stars = *eng::ui::element(body, "Stars", Layout::at({0.5f, 0}, {780, 300}, {0, 280}));
    // Created before the stars so that it lies behind them; it stays off from InitReward until the
    // slide-in has ended.
    win->obEffect = Glow(stars);
    win->anim = stars.add<StarAnimation>();
    std::vector<StarAnimation::Pop> pops;
    for (int i = 0; i < 3; ++i) {
        const StarPlace& p = kStarPlaces[i];
        eng::Image* on = Star(stars, "Star" + std::to_string(i), Layout::centred({p.size, p.size}, p.at),
                              Color::rgba255(90, 70, 120, 90));
        // The tilt goes on the parent because the clip turns the star itself to 0 and would wipe
        // out a tilt set there. The parent also keeps the place while the star is hidden.
        on->node()->parent()->setLocalRotation(p.tilt);
        on->node()->setActive(false);
        win->starts.emplace_back(on->node());
        pops.push_back({on->node(), kStarStep * (i + 1)});
        // The list grows by one star per turn and is copied as it stands: start1 holds the first
        // star, start2 the first two and start3 all three.
        win->anim->clips["start" + std::to_string(i + 1)] = pops;
    }

    // CoinFlight below repeats the place of this line's coin, so moving one means moving the
    // other. Across, -210 for the left edge, 70 for the inset and 44 for half the icon give -96;
    // down, 640 + 50 equals 685 + 5, the centre of the flight group.
    eng::Node& coins = *eng::ui::element(body, "Coin", Layout::at({0.5f, 0}, {420, 100}, {0, 640}));
    Picture(coins, "Icon", Layout::at({0, 0.5f}, {88, 88}, {70, 0}), Glyph::kCoin);
    eng::Label* count =
        Text(coins, "txtCoin", Layout::stretch(176, 0, 0, 0), "+0", 72, Color::rgba255(200, 130, 20), true);
    count->hAlign = eng::HAlign::Left;
    win->txtCoin = count->node();

    eng::Node& reward =
        *Plate(body, "objReward", Layout::at({0.5f, 0}, {540, 130}, {0, 780}), Color::rgba255(120, 214, 110),
               Color::rgba255(52, 160, 72), Color::rgba255(28, 104, 46), 65)
             ->node();
    reward.add<eng::Button>()->onClick.add(On(*win, &GameWin::OnMultipleRewardClick));
    Picture(reward, "Icon", Layout::at({0, 0.5f}, {84, 84}, {36, -2}), Glyph::kAds);
    Look::Localised(reward, "Text", Layout::stretch(120, 0, 24, 8), "GW_DoubleCoins", "Coins x2", 56,
                    Look::kInk, true);
    win->objReward = &reward;

    win->btnHome = PillButton(body, "btnHome", Layout::at({0.5f, 1}, {380, 140}, {-205, -50}), "G_Home",
                              "Home", false, On(*win, &GameWin::ButtonHomeClick))
                       ->node();
    win->btnNext = PillButton(body, "btnNext", Layout::at({0.5f, 1}, {380, 140}, {205, -50}), "G_Next",
                              "Next", true, On(*win, &GameWin::ButtonNextClick))
                       ->node();

    // Last, so the flying coins pass over everything: the group stands on the coins line's coin.
    eng::Node& flight = *eng::ui::element(body, "CoinFlight", Layout::at({0.5f, 0}, {10, 10}, {-96, 685}));
    for (int i = 0; i < kCoinHolders; ++i) {
        eng::Node& holder =
            *eng::ui::element(flight, "Holder" + std::to_string(i), Layout::centred({10, 10}));
        Picture(holder, "Coin", Layout::centred({80, 80}), Glyph::kCoin);
    }
    // Hidden until FlyCoin shows it, and hidden again kFlightEnd after the latest flight has
    // finished.
    flight.setActive(false);
    win->coinFlight = &flight;
    return win;
}
