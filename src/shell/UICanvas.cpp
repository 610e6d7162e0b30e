/*
 * Switches between the home page and the play screen by activating and deactivating nodes, and
 * opens panels over them. awake claims the single instance and registers the canvas under the two
 * interfaces that board and progression code call. start then fills the home page, subscribes to
 * the hub and may go straight into a requested level. Methods that fill a panel look up its node
 * and then the component on it, and skip a missing one rather than treat it as an error. Whether a
 * level is in play is read from loadData's active flag, and delayed work goes through Later.
 */
#include "shell/UICanvas.h"

#include <algorithm>
#include <string>

#include "board/LoadData.h"
#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "profile/PlayerNotices.h"
#include "progression/ChangeAvatar.h"
#include "progression/DaiyReward.h"
#include "progression/GameLoose.h"
#include "progression/GameWin.h"
#include "progression/LuckyWheel.h"
#include "progression/NotEnoughCoin.h"
#include "progression/PackSelection.h"
#include "progression/PopupShowReceive.h"
#include "progression/ShowReward.h"
#include "progression/UIShuffle.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/MessageInfor.h"
#include "shell/QuitGame.h"
#include "shell/ToastGame.h"
#include "shell/Tutorial.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"
#include "shell/kit/ReviewGame.h"

namespace {

using PanelPress::Click;

}  // namespace

void UICanvas::awake() {
    // A second canvas stops here, before it can replace the registered PlayScreen and
    // ProgressionScreen or clear the back-key chain of the live canvas.
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    PlayScreen::current = this;
    ProgressionScreen::current = this;
    // A new canvas starts a new run: nothing of a former one is shown.
    PanelChain::Clear();
}

void UICanvas::onDestroy() {
    // Only the registered canvas cleans up the shared state; a rejected duplicate must leave the
    // live one's presenter and back handlers alone. The test has to come before releaseInstance,
    // which gives up Instance.
    if (Instance == this) {
        PlayerNotices::SetPresenter({});
        // Panels are destroyed without being hidden: their handlers go with the canvas.
        PanelChain::Clear();
    }
    eng::releaseInstance(Instance, this);
    eng::releaseInstance(PlayScreen::current, static_cast<const PlayScreen*>(this));
    eng::releaseInstance(ProgressionScreen::current, static_cast<const ProgressionScreen*>(this));
}

void UICanvas::start() {
    LoadUI();
    // The hub outlives the canvas: its handlers check that the canvas still exists.
    const auto life = node()->watch();
    // Wraps a method as a hub handler. life is checked at each event, before this is touched, so
    // an event raised after the canvas is destroyed does nothing.
    const auto on = [this, life](void (UICanvas::*fn)()) {
        return [this, life, fn] {
            if (!eng::expired(life)) (this->*fn)();
        };
    };
    GameEvent& hub = *GameEvent::Instance();
    hub.OnPlayerNameChange.add(on(&UICanvas::LoadUI));
    hub.OnAvatarChange.add(on(&UICanvas::LoadAvatar));
    hub.ReloadAllUI.add(on(&UICanvas::ReloadAllUI));
    // Has to run while pendingLevel is still set, because that is how CheckDailyReward knows a
    // level is about to open.
    CheckDailyReward();
    hub.ACHideLoading.add(on(&UICanvas::ACHideLoading));

    RefreshHome();
    if (AudioManager::Instance) AudioManager::Instance->PlayMenuSoundStopMusic();
    // Without a profile the request stays pending. With levels open up to 3, asking for 12 sets
    // both LevelSelected and MaxLevelUnlockted to 12, while asking for 2 selects 2 and leaves 3
    // open.
    if (pendingLevel > 0 && ControlPlayerUser::Instance) {
        PlayerUser& player = ControlPlayerUser::Instance->player;
        player.LevelSelected = pendingLevel;
        // A player can only choose an open level, so the level asked for counts as open.
        if (player.MaxLevelUnlockted < pendingLevel) {
            eng::log().info("--level " + std::to_string(pendingLevel) + " opens the levels up to it");
            player.MaxLevelUnlockted = pendingLevel;
        }
        // The value is static and outlives this canvas, so it is cleared to keep a later start
        // from opening the level again.
        pendingLevel = 0;
        OnPlayClick();
    }
    // The player's notices, those of start-up first, one message at a time.
    PlayerNotices::SetPresenter([this](const PlayerNotices::Notice& notice) {
        // Returning false reports that the notice was not shown. Refusing while the box is already
        // up keeps a new notice from replacing the message being read.
        if (!messageInfor.get() || PanelChain::IsShown(messageInfor)) return false;
        ShowMessage(MultiLang::GetString(notice.key, notice.englishText), {});
        return true;
    });
}

void UICanvas::update(float) {
    if (const auto& input = eng::Engine::current().input; input && input->keyPressed("escape")) OnBackKey();
}

void UICanvas::OnBackKey() {
    // Handlers in the chain take the press entirely; otherwise one press could close a panel and
    // open the pause or quit panel as well.
    if (!OnBackClick.empty()) {
        OnBackClick.raise();
        return;
    }
    // Without a profile, or before the tutorial is finished, the press is swallowed, so the key
    // cannot lead out of the tutorial.
    if (!ControlPlayerUser::Instance || !ControlPlayerUser::Instance->player.IsFinishTutorial) return;
    if (IsPlayScreen())
        ShowGamePause();
    else
        SHowQuitGame();
}

// The watch on the node ties fn to the canvas, which is why callbacks passed here may capture
// this.
void UICanvas::Later(double seconds, std::function<void()> fn) {
    eng::after(seconds, std::move(fn), {node()->watch()});
}

// An empty name is only displayed as the placeholder; the profile's name stays empty.
void UICanvas::LoadUI() {
    if (ControlPlayerUser::Instance)
        eng::setLabelText(txtName.get(), ControlPlayerUser::Instance->player.PlayerName.empty()
                                             ? MultiLang::GetString("G_YourName", "Your name")
                                             : ControlPlayerUser::Instance->player.PlayerName);
    LoadAvatar();
}

// The old picture stays when the node, its Image, the ImageManager or the profile is missing.
void UICanvas::LoadAvatar() {
    eng::Node* n = imgAvartar.get();
    auto* image = n ? n->get<eng::Image>() : nullptr;
    if (image && ImageManager::Instance && ControlPlayerUser::Instance)
        image->texture = ImageManager::Instance->Avatar(ControlPlayerUser::Instance->player.avartarID);
}

void UICanvas::ReloadAllUI() {
    LoadUI();
    LoadAvatar();
}

void UICanvas::CheckDailyReward() {
    // With only level 1 open the reward stays closed; from level 2 on it may open.
    // OnDailyRewardClick goes to Showdaily directly and skips this check.
    if (!ControlPlayerUser::Instance || ControlPlayerUser::Instance->player.MaxLevelUnlockted < 2) return;
    // A run that goes straight into a level (--level) passes the home page, and its daily reward with it.
    if (pendingLevel > 0) return;
    if (IsDailyRewardDue()) Showdaily();
}

bool UICanvas::IsDailyRewardDue() {
    return DaiyReward::IsDue();
}

void UICanvas::Showdaily() {
    dailyreward.setActive(true);
}

void UICanvas::OnDailyRewardClick() {
    Click();
    Showdaily();
}

void UICanvas::RefreshHome() {
    if (!ControlPlayerUser::Instance) return;
    eng::setLabelText(
        txtHomeLevel.get(),
        MultiLang::GetString("G_Level", "Level /s/", ControlPlayerUser::Instance->player.LevelSelected));
}

// The play object's own active flag is the only record of which page is up, so code that toggles
// loadData also changes what the back key does.
bool UICanvas::IsPlayScreen() const {
    eng::Node* play = loadData.get();
    return play && play->activeSelf();
}

void UICanvas::OnPlayClick() {
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    Click();
    if (AudioManager::Instance) AudioManager::Instance->StopMenuSoundPlayMusic();
    GoToPlayScene();
}

void UICanvas::GoToPlayScene() {
    objHomepage.setActive(false);
    // The play object is activated before InitPlaygame, so the level is set up on an active
    // object.
    loadData.setActive(true);
    gamePlayUI.setActive(true);
    if (LoadData::Instance) LoadData::Instance->InitPlaygame();
    // Asked again after the setup: if the play object is no longer active by then, the banner must
    // not appear over another page.
    if (IsPlayScreen()) AppLovinAdsManager::Instance()->ShowBanner();
}

// Activates the play object alone. IsPlayScreen is true afterwards, while the home page and the
// play controls stay as they were.
void UICanvas::ShowBoard() {
    loadData.setActive(true);
}

void UICanvas::ShowGamePause() {
    // Repeats the tutorial check of OnBackKey because this method is public and can be called
    // without going through the key.
    if (!ControlPlayerUser::Instance || !ControlPlayerUser::Instance->player.IsFinishTutorial) return;
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    Click();
    gamePause.setActive(true);
    // Showing the panel does not set the pause by itself; this flag on the board does.
    if (LoadData::Instance) LoadData::Instance->isPauseRuntime = true;
}

void UICanvas::GoToHome() {
    Click();
    MoveToHomeNoSound();
}

// The page change without the click, which GoToHome adds. RefreshHome is needed because
// LevelSelected may have changed since the label was last written.
void UICanvas::MoveToHomeNoSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayMenuSoundStopMusic();
    gamePlayUI.setActive(false);
    loadData.setActive(false);
    objHomepage.setActive(true);
    AppLovinAdsManager::Instance()->HideBanner();
    RefreshHome();
}

void UICanvas::OnPackClick() {
    Click();
    objHomepage.setActive(false);
    if (eng::Node* panel = pnPack.get())
        if (auto* packs = panel->get<PackSelection>()) packs->Show();
}

// Hides both lists, so it serves as the way home from either one; a list that is already hidden
// just stays hidden.
void UICanvas::ClosePack() {
    Click();
    pnPack.setActive(false);
    pnMap.setActive(false);
    objHomepage.setActive(true);
}

void UICanvas::OnSettingClick() {
    Click();
    settingUI.setActive(true);
}

void UICanvas::ShowInforPlayer() {
    Click();
    playerInfor.setActive(true);
}

void UICanvas::SHowQuitGame() {
    if (eng::Node* panel = quitgame.get())
        if (auto* quit = panel->get<QuitGame>()) quit->ShowQuitGame();
}

void UICanvas::ShowGameWin(const ResultPlaying& r) {
    eng::Node* panel = gameWin.get();
    if (!panel) return;
    panel->setActive(true);
    if (auto* win = panel->get<GameWin>()) win->InitReward(r);
}

void UICanvas::ShowGameLoose(std::function<void()> onReviveClick, std::function<void()> onReviveMoney,
                             std::function<void()> onReplay, int numberWatchAds) {
    eng::Node* panel = gameloose.get();
    if (!panel) return;
    panel->setActive(true);
    if (auto* loose = panel->get<GameLoose>())
        loose->InitGameLoose(std::move(onReviveClick), std::move(onReviveMoney), std::move(onReplay),
                             numberWatchAds);
}

// The return inside the inner if skips the fallback, so onCollect is not run twice. With the node
// or its LuckyWheel missing it runs straight away, and a caller that waits for it can go on.
void UICanvas::OnLuckyWheelClick(std::function<void()> onCollect) {
    if (eng::Node* panel = luckyWheel.get())
        if (auto* wheel = panel->get<LuckyWheel>()) return wheel->OnShowSpin(std::move(onCollect));
    eng::log().info("LuckyWheel: no wheel panel");
    if (onCollect) onCollect();
}

void UICanvas::ShowNotEnoughCoin(std::function<void()> onClose) {
    if (eng::Node* panel = notEnoughCoin.get())
        if (auto* notice = panel->get<NotEnoughCoin>()) notice->ShowMessage(std::move(onClose));
}

void UICanvas::WatchVideo(std::function<void()> OnCollectReward, std::function<void()> OnLoadAdsFailed) {
    AppLovinAdsManager::Instance()->ShowRewardedAd(
        [this, collect = std::move(OnCollectReward)] {
            // collect is copied into this callback because it runs after the outer one has
            // returned. It is called as soon as the popup has been filled, without waiting for the
            // player to close it.
            Later(kVideoRewardDelay, [this, collect] {
                OnReceiveVideoReward(RewardGame(RewardType::Coin, kVideoCoins));
                if (collect) collect();
            });
        },
        std::move(OnLoadAdsFailed));
}

void UICanvas::OnReceiveVideoReward(const RewardGame& r) {
    ShowReward(r, {}, false);
}

void UICanvas::ShowReward(const RewardGame& r, std::function<void()> oncollect, bool isShowMulti,
                          const std::vector<eng::Prefs::Entry>& alongside) {
    // The leading :: picks the panel class; inside this member function the plain name ShowReward
    // means the method.
    if (eng::Node* panel = showReward.get())
        if (auto* popup = panel->get<::ShowReward>())
            popup->InitReward(r, std::move(oncollect), isShowMulti, alongside);
}

void UICanvas::OnNotLoadAds() {
    Later(kVideoRewardDelay, [this] {
        ShowMessage(MultiLang::GetString("PU_Ad_is_not_Available", "Ads is not available yet!"), {});
    });
}

void UICanvas::ShowMessage(const std::string& mess, std::function<void()> _OnYes) {
    if (eng::Node* box = messageInfor.get())
        if (auto* message = box->get<MessageInfor>()) message->Showmessage(mess, std::move(_OnYes));
}

void UICanvas::ShowUIBuyItem(int BuyID, std::function<void(int)> OnBuyPack, std::function<void()> onClose,
                             int numberWatchAds) {
    if (eng::Node* panel = uiShuffle.get())
        if (auto* offer = panel->get<UIShuffle>())
            offer->ShowUIBuyItem(BuyID, std::move(OnBuyPack), std::move(onClose), numberWatchAds);
}

void UICanvas::ShowChangeAvatar() {
    if (eng::Node* panel = changeAvatar.get())
        if (auto* chooser = panel->get<ChangeAvatar>()) chooser->ShowChangeAvatar();
}

void UICanvas::ShowLoading(bool isActive) {
    obLoading.setActive(isActive);
}

void UICanvas::ACHideLoading() {
    Later(0.1, [this] { ShowLoading(false); });
}

void UICanvas::ShowPopupReceive(eng::TexturePtr img, int type, int pack) {
    eng::log().info("ShowPopupReceive: kind " + std::to_string(type) +
                    (type == 2 ? ", pack " + std::to_string(pack) : std::string()));
    if (eng::Node* panel = popupReceive.get())
        if (auto* notice = panel->get<PopupShowReceive>()) notice->ShowReceive(std::move(img), type, pack);
}

// The text is captured by value because the caller's string may be gone when the toast appears.
// The toast node is looked up at that moment, not now.
void UICanvas::ShowToast(const std::string& message) {
    Later(kToastDelay, [this, message] {
        if (eng::Node* n = toast.get())
            if (auto* t = n->get<ToastGame>()) t->ShowToast(message);
    });
}

// Null when the node or its Tutorial component is missing; the calls below then do nothing, except
// FinishTutoNoaction.
Tutorial* UICanvas::TutorialPanel() const {
    eng::Node* panel = tutorial.get();
    return panel ? panel->get<Tutorial>() : nullptr;
}

void UICanvas::ShowTutorial() {
    if (Tutorial* t = TutorialPanel()) t->ShowTutorial();
}

// Without a tutorial panel the flag is set here directly. ShowGamePause and the back key's own
// actions stay locked until IsFinishTutorial is true.
void UICanvas::FinishTutoNoaction() {
    if (Tutorial* t = TutorialPanel())
        t->SetFinishNoAction();
    else if (ControlPlayerUser::Instance)
        ControlPlayerUser::Instance->player.IsFinishTutorial = true;
}

void UICanvas::TutorialNextStep(int step) {
    if (Tutorial* t = TutorialPanel()) t->NextStep(step);
}

void UICanvas::ShowPosArrow(eng::Vec3 pos) {
    if (Tutorial* t = TutorialPanel()) t->ShowPosArrow(pos);
}

// Instance is read at each press, not when the handler is made, so a handler may be created before
// the canvas or outlive it; a press without a canvas does nothing.
std::function<void()> OnCanvas(void (UICanvas::*click)()) {
    return [click] {
        if (UICanvas::Instance) (UICanvas::Instance->*click)();
    };
}
