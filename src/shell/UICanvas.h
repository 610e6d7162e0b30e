#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/PlayScreen.h"
#include "platform/core/Math.h"
#include "platform/ui/Controls.h"
#include "profile/PlayerUser.h"

// The main canvas: the home page and the play screen are its two states; it opens the panels on behalf of
// the game. Until the level-end, tutorial and message panels of their own exist, it shows plain stand-ins
// under their names: a result banner "GameWin", a banner "GameLoose", a message box "MessageInfor".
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
    eng::NodeRef obLoading;  // the loading overlay
    eng::NodeRef txtHomeLevel;

    // Level a tester asked for on the command line (--level); opened once the home page starts.
    inline static int pendingLevel = 0;

    // Home and play.
    void OnPlayClick();
    void GoToPlayScene();
    void MoveToHomeNoSound() override;
    bool IsPlayScreen() const;

    // Panels.
    void ShowGameWin(const ResultPlaying& r) override;
    void ShowGameLoose(std::function<void()> onReviveClick, std::function<void()> onReviveMoney,
                       std::function<void()> onReplay, int numberWatchAds) override;
    // The text's font steps down from kMessageFontSize as far as it must to fit the box.
    void ShowMessage(const std::string& mess, std::function<void()> _OnYes) override;
    static constexpr float kMessageFontSize = 56;
    void ShowLoading(bool isActive) override;
    // The visible panels by name, in the order they were shown.
    std::vector<std::string> VisiblePanels() const;

    // The stand-in panels' buttons.
    void OnWinNextClick();
    void OnWinReplayClick();
    void OnLooseReplayClick();
    void OnMessageYesClick();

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
    void onDestroy() override;

private:
    void OpenPanel(eng::Node* panel, const char* name);
    void ClosePanel(eng::Node* panel);
    void RefreshHome();
    void StartLevel();

    std::vector<std::pair<std::string, eng::NodeRef>> shown_;
    std::function<void()> onReplay_, onYes_;
    int wonLevel_ = 0;
};
