#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/PlayScreen.h"
#include "platform/core/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/storage/Json.h"
#include "platform/ui/Controls.h"
#include "profile/PlayerUser.h"

// The main canvas: the home page and the play screen are its two states; it opens the panels on behalf of
// the game. Until the level-end, tutorial and message panels of their own exist, it shows plain stand-ins
// under their names: a result banner "GameWin", a banner "GameLoose", a message box "MessageInfor", a pause
// panel "GamePause" with Resume and Home.
// Once it has started it shows the player's notices (profile/PlayerNotices) in the message box, one at a
// time: those posted during start-up first, later ones as they come. It is the board's PlayScreen while it
// lives.
class UICanvas : public eng::Behaviour, public PlayScreen {
public:
    inline static UICanvas* Instance = nullptr;

    eng::NodeRef objHomepage;  // the home page
    eng::NodeRef loadData;     // the play object: board and game controller
    eng::NodeRef gamePlayUI;   // the play screen's controls
    eng::NodeRef gameWin, gameloose, messageInfor;
    eng::NodeRef gamePause;  // the pause panel
    eng::NodeRef quitgame;   // the quit confirmation
    eng::NodeRef obLoading;  // the loading overlay
    eng::NodeRef txtHomeLevel;

    // Level a tester asked for on the command line (--level); opened once the home page starts.
    inline static int pendingLevel = 0;

    // The back-key chain: each shown panel adds its back handler here when it is shown (onEnable) and
    // removes it when it is hidden (onDisable). All of them run on one press, in the order the panels were
    // shown, so a panel lying under another checks for that one before it acts.
    inline static eng::ActionEvent OnBackClick;
    // The back key (Escape, the phone's back button): the chain when it has handlers, and nothing else;
    // otherwise, once the tutorial is over, the pause panel on the play screen and the quit confirmation on
    // the home page.
    void OnBackKey();

    // The shown panels, for the state dump: a panel registers itself when it is shown, under its component
    // name, with a function answering its state (or none), and is removed when it is hidden. Registering
    // again moves it to the end; a panel hidden or gone is left out of the answers whatever it did.
    using PanelState = std::function<nlohmann::ordered_json()>;
    static void RegisterPanelState(eng::Node& panel, std::string name, PanelState state = {});
    static void RemovePanelState(const eng::Node& panel);
    // The shown panels' names in the order they were shown, and the states of those that have one, by name.
    static std::vector<std::string> VisiblePanels();
    static nlohmann::ordered_json PanelStates();

    // Home and play.
    void OnPlayClick();
    void GoToPlayScene();
    void GoToHome();
    void MoveToHomeNoSound() override;
    bool IsPlayScreen() const;
    // Once the tutorial is over: an interstitial, the click, the pause panel over the paused game.
    void ShowGamePause();
    void SHowQuitGame();

    // Panels.
    void ShowGameWin(const ResultPlaying& r) override;
    void ShowGameLoose(std::function<void()> onReviveClick, std::function<void()> onReviveMoney,
                       std::function<void()> onReplay, int numberWatchAds) override;
    // The text's font steps down from kMessageFontSize as far as it must to fit the box.
    void ShowMessage(const std::string& mess, std::function<void()> _OnYes) override;
    static constexpr float kMessageFontSize = 56;
    void ShowLoading(bool isActive) override;

    // The stand-in panels' buttons.
    void OnWinNextClick();
    void OnWinReplayClick();
    void OnLooseReplayClick();
    void OnMessageYesClick();
    void OnPauseResumeClick();
    void OnPauseHomeClick();

    // The tutorial layer, until it exists: the finish without action is kept, the rest is logged.
    void ShowTutorial() override;
    void FinishTutoNoaction() override;
    void TutorialNextStep(int step) override;
    void ShowPosArrow(eng::Vec3 pos);

    // The coins a first win brings by stars (index stars - 1); a level won before brings kRepeatCoins.
    static constexpr int kStarCoins[3] = {5, 10, 30};
    static constexpr int kRepeatCoins = 5;
    static int CoinsFor(const PlayerUser& player, const ResultPlaying& r);

protected:
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

private:
    // A stand-in panel shown with its back handler in the chain, and hidden with it removed.
    void OpenPanel(eng::Node* panel, const char* name, std::function<void()> onBack, PanelState state = {});
    void ClosePanel(eng::Node* panel);
    void RefreshHome();
    void StartLevel();

    struct ShownPanel {
        eng::NodeRef node;
        std::string name;
        PanelState state;
    };
    inline static std::vector<ShownPanel> shown_;
    std::function<void()> onReplay_, onYes_;
    std::vector<std::pair<eng::NodeRef, eng::ActionEvent::Handle>> backHandlers_;
    int wonLevel_ = 0;
};
