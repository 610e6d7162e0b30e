#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/core/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controls.h"
#include "profile/PlayerUser.h"
#include "progression/CoinFlight.h"

// The win panel's star player: clips by name, each a list of stars that pop in at their moments (shown,
// scaled up from small with a little turn, on an overshooting curve). Stopping it ends the clip where it
// stands; the stars keep what they show.
class StarAnimation : public eng::Behaviour {
public:
    static constexpr double kPopSeconds = 0.35;
    static constexpr float kPopFromScale = 0.2f;
    static constexpr float kPopTurn = -40;  // degrees, from where the star turns to its place

    struct Pop {
        eng::NodeRef star;
        double at = 0;  // seconds from the clip's start
    };
    std::map<std::string, std::vector<Pop>, std::less<>> clips;

    // Plays the clip of that name from its start, stopping the one playing (a name of no clip only stops).
    void Play(const std::string& name);
    void Stop();

protected:
    void onDisable() override { Stop(); }

private:
    eng::Sequence clip_;
};

// The win panel "GameWin": the board was cleared. It grants coins by the stars earned (5, 10 or 30, 5 for
// a level won before), records the result, saves the profile and moves the selected level on; it reveals the
// stars with their sounds, counts the coins up and flies them into the balance, offers the coins once more
// for a rewarded advertisement, and a moment later announces a pack or a background the win opened. Home
// and Next take the player on, once the panel has stood for a second.
class GameWin : public eng::Behaviour {
public:
    // The coins a first win brings by stars (index stars - 1); a level won before, or a win of no star,
    // brings kRepeatCoins.
    static constexpr int kStarCoins[3] = {5, 10, 30};
    static constexpr int kRepeatCoins = 5;
    static int CoinsFor(const PlayerUser& player, const ResultPlaying& r);

    static constexpr double kCountSeconds = 1;      // txtCoin and txtPlayerCoin count up
    static constexpr double kExitsWait = 1;         // after the slide-in, before Home and Next answer
    static constexpr double kRevealWait = 1;        // after filling in, before the stars come
    static constexpr double kStarStep = 0.3;        // between the star sounds (and the stars)
    static constexpr double kUnlockWait = 1;        // after filling in, before the unlock check
    static constexpr double kNoticeWait = 0.5;      // the unlock check to its notice
    static constexpr double kHomeOutSeconds = 0.3;  // Home's slide out
    static constexpr float kFlightMin = CoinFlight::kMinSeconds, kFlightMax = CoinFlight::kMaxSeconds;
    static constexpr double kFlightEnd = 0.5;  // the first landing to the group hidden
    static constexpr const char* kUnlockPackKey = "UnlockPack";

    // Authored parts.
    eng::NodeRef tranAnim;             // the body that slides
    eng::NodeRef txtCoin;              // the coins of this win
    eng::NodeRef txtPlayerCoin;        // the balance
    std::vector<eng::NodeRef> starts;  // the lit stars, hidden before the reveal
    StarAnimation* anim = nullptr;     // plays "start1" to "start3"
    eng::NodeRef obEffect;             // the glow behind the stars, shown once slid in
    eng::NodeRef objReward;            // the multiply button
    eng::NodeRef btnHome, btnNext;
    eng::NodeRef coinFlight;  // the coin-flight group: holders, each with one coin as first child
    eng::NodeRef posCoin;     // where the coins land: the balance's coin

    // State.
    int star = 0;
    int coin = 0;
    int priviousCoin = 0;
    int level = 0;
    bool isReceive = false;   // an exit was taken
    bool caninterac = false;  // the exits answer

    // Fills the panel in for a won game.
    void InitReward(const ResultPlaying& r);
    void ButtonHomeClick();
    void ButtonNextClick();
    // A rewarded advertisement, then the coins of the win once more.
    void OnMultipleRewardClick();
    // The back key: Home, unless the message box or the unlock notice lies over the panel.
    void OnBackKey();
    // The coins fly from the coins line into the balance; OnMoveFinish runs 0.5 s after the first lands.
    void FlyCoin(std::function<void()> OnMoveFinish);
    // A pack opened by the last level of a pack, else the first background the stars now reach.
    void ProcessUnlockIfAny(int map);

    // The panel, hidden, on the canvas.
    static GameWin* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void OnSlideInFinished();
    void ShowStars();
    void HideStars();
    eng::Routine PlayStarSounds(int stars);
    void SetInteractable(const eng::NodeRef& button, bool on) const;
    bool Interactable(const eng::NodeRef& button) const;
    // Runs fn after the delay, unless the panel is gone by then.
    void Later(double seconds, std::function<void()> fn);

    eng::ActionEvent::Handle back_ = 0;
    int fills_ = 0;    // counts fillings: a reveal of an earlier one does nothing
    int flights_ = 0;  // counts coin flights: only the current one ends the flight
};
