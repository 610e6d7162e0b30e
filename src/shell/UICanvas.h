#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/PlayScreen.h"
#include "platform/core/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/storage/Json.h"
#include "platform/ui/Controls.h"
#include "profile/PlayerUser.h"
#include "progression/ProgressionScreen.h"
#include "progression/RewardGame.h"
#include "shell/kit/PanelChain.h"

class Tutorial;

// The main canvas: the home page and the play screen are its two states; it opens the panels on behalf of
// the game and runs the back key. Once it has started it shows the player's notices (profile/PlayerNotices)
// in the message box, one at a time: those posted during start-up first, later ones as they come. It is the
// board's PlayScreen and the economy's ProgressionScreen while it lives.
class UICanvas : public eng::Behaviour, public PlayScreen, public ProgressionScreen {
public:
    inline static UICanvas* Instance = nullptr;

    eng::NodeRef imgAvartar, txtName;  // the home page's avatar image and name label
    eng::NodeRef objHomepage;          // the home page
    eng::NodeRef pnPack, pnMap;        // the pack list (PackSelection) and the level list (MapSelection)
    eng::NodeRef loadData;             // the play object: board and game controller
    eng::NodeRef gamePlayUI;           // the play screen's controls
    eng::NodeRef gameloose, gameWin;
    eng::NodeRef settingUI, gamePause;
    eng::NodeRef messageInfor;   // the message box (MessageInfor)
    eng::NodeRef playerInfor;    // the player panel
    eng::NodeRef obLoading;      // the loading overlay
    eng::NodeRef quitgame;       // the quit confirmation (QuitGame)
    eng::NodeRef toast;          // the toast (ToastGame)
    eng::NodeRef popupReceive;   // the unlock notice (PopupShowReceive)
    eng::NodeRef uiShuffle;      // the booster offer (UIShuffle)
    eng::NodeRef notEnoughCoin;  // the coin-shortage notice (NotEnoughCoin)
    eng::NodeRef changeAvatar;   // the avatar chooser (ChangeAvatar)
    eng::NodeRef tutorial;       // the first level's tutorial (Tutorial)
    eng::NodeRef showReward;     // the reward popup (ShowReward)
    eng::NodeRef luckyWheel;     // the lucky wheel (LuckyWheel)
    eng::NodeRef dailyreward;    // the daily reward (DaiyReward)
    eng::NodeRef txtHomeLevel;

    // Level a tester asked for on the command line (--level); opened once the home page starts.
    inline static int pendingLevel = 0;

    // The back-key chain (PanelChain): the panels shown add their back handlers to it.
    inline static eng::ActionEvent& OnBackClick = PanelChain::OnBackClick;
    // The back key (Escape, the phone's back button): the chain when it has handlers, and nothing else;
    // otherwise, once the tutorial is over, the pause panel on the play screen and the quit confirmation on
    // the home page.
    void OnBackKey();

    // The home page's name ("Your name" while empty) and avatar.
    void LoadUI();
    void LoadAvatar();
    void ReloadAllUI();
    // The daily reward opens by itself once level 1 is won and a reward is due.
    void CheckDailyReward();
    // Whether the daily reward can be claimed today: today is a later calendar day than the last claim's
    // (DaiyReward::IsDue), so a claim on the last day of a year is due again on the first of the next.
    static bool IsDailyRewardDue();
    void Showdaily();
    void OnDailyRewardClick();

    // Home and play.
    void OnPlayClick() override;
    void GoToPlayScene();
    // Once the tutorial is over: an interstitial, the click, the pause panel over the paused game.
    void ShowGamePause();
    void GoToHome();
    void MoveToHomeNoSound() override;
    bool IsPlayScreen() const;
    // The click, the home page hidden and the pack list shown; ClosePack: the click, the lists hidden and the
    // home page shown.
    void OnPackClick();
    void ClosePack() override;
    void OnSettingClick();
    void ShowInforPlayer();
    void SHowQuitGame();

    // Panels.
    void ShowGameWin(const ResultPlaying& r) override;
    void ShowGameLoose(std::function<void()> onReviveClick, std::function<void()> onReviveMoney,
                       std::function<void()> onReplay, int numberWatchAds) override;
    // The lucky wheel; onCollect runs when it is left (at once without the panel).
    void OnLuckyWheelClick(std::function<void()> onCollect);
    void ShowNotEnoughCoin(std::function<void()> onClose) override;
    // A rewarded advertisement for 100 coins: 0.1 s after it pays out the reward popup shows them, then
    // OnCollectReward runs; OnLoadAdsFailed runs at once when none is ready.
    void WatchVideo(std::function<void()> OnCollectReward, std::function<void()> OnLoadAdsFailed);
    void OnReceiveVideoReward(const RewardGame& r);
    void ShowReward(const RewardGame& r, std::function<void()> oncollect, bool isShowMulti,
                    const std::vector<eng::Prefs::Entry>& alongside = {}) override;
    void OnNotLoadAds() override;
    void ShowMessage(const std::string& mess, std::function<void()> _OnYes) override;
    // OnBuyPack runs once when the offer closes: 0 for the advertisement, -1 closed without a choice.
    void ShowUIBuyItem(int BuyID, std::function<void(int)> OnBuyPack, std::function<void()> onClose,
                       int numberWatchAds) override;
    void ShowChangeAvatar();
    void ShowLoading(bool isActive) override;
    void ACHideLoading();
    // The unlock notice: 0 a tile set, 1 a background (with its picture), 2 a pack (with its index).
    void ShowPopupReceive(eng::TexturePtr img, int type, int pack = 0) override;
    void ShowBoard() override;
    void ShowToast(const std::string& message) override;

    // The tutorial layer (Tutorial).
    void ShowTutorial() override;
    void FinishTutoNoaction() override;
    void TutorialNextStep(int step) override;
    void ShowPosArrow(eng::Vec3 pos) override;

    // The coins of a rewarded advertisement, and the wait before they show.
    static constexpr int kVideoCoins = 100;
    static constexpr double kVideoRewardDelay = 0.1;
    static constexpr double kToastDelay = 0.5;

protected:
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

private:
    void RefreshHome();
    Tutorial* TutorialPanel() const;
    // Runs fn after the delay, unless the canvas is gone by then.
    void Later(double seconds, std::function<void()> fn);
};

// A press on the canvas's own controls, checked like every reach through a class-level instance.
std::function<void()> OnCanvas(void (UICanvas::*click)());
