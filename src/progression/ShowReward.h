#pragma once
#include <array>
#include <functional>

#include "platform/core/Callbacks.h"
#include "platform/core/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"
#include "progression/RewardGame.h"

// The reward popup "ShowReward": what the daily reward, the lucky wheel and the free coins of the home page
// give. It shows the reward's icon and amount with a line per kind (coins, hints, undos, shuffles: one
// line for a single reward, all four for a chest), may offer the reward twice over for a rewarded
// advertisement, and credits it once when the player collects it: coins fly into the home page's balance
// first, then the profile gets them (coins through AddCoin, which tells the coin labels; boosters to their
// counts, quietly) and is saved at once; the opener's collect action runs last.
class ShowReward : public eng::Behaviour {
public:
    static constexpr double kDoubleDelay = 0.2;    // the advertisement's payout to the doubling
    static constexpr double kCountSeconds = 1;     // the amounts count to their double
    static constexpr double kCoinSoundLead = 0.2;  // the doubling to its first coin sound
    static constexpr double kCoinSoundStep = 0.1;  // between its coin sounds
    static constexpr int kCoinSounds = 5;
    static constexpr double kFlightEnd = 0.5;  // the first coin landed to the popup leaving
    static constexpr int kLines = 4;           // coins, hints, undos, shuffles

    // Authored parts.
    eng::NodeRef tranAnim;  // the body that slides
    eng::NodeRef root;      // the content: shown when filled, hidden when done
    eng::NodeRef imgReward;
    eng::NodeRef txtAmount;
    eng::NodeRef objMoney, objHint, objUndo, ObjShuffle;
    eng::NodeRef txtMoney, txtHint, txtUndo, txtShuffle;
    eng::NodeRef bigbackgroundGift, smallbgGift;  // the chest's backdrop, a single reward's
    eng::NodeRef btnAds;                          // the doubling
    eng::NodeRef btnClaim;                        // collect
    eng::NodeRef coinFlight;                      // holders with one coin each
    eng::NodeRef coinTransform;                   // where the coins land: the home page's balance

    // State.
    RewardGame reward;
    int multiple = 1;        // 2 once the advertisement paid out
    bool isCollect = false;  // collecting started: further presses are ignored
    std::function<void()> OnCollect;

    // Fills the popup with a reward and opens it; _onCollect runs once the reward is credited.
    void InitReward(const RewardGame& _reward, std::function<void()> _onCollect, bool isShowAdsButton);
    // The collect button, and the back key unless the message box lies over the popup.
    void CollectReward();
    // The doubling button: a rewarded advertisement, then the reward twice over.
    void MultipleReward();
    void OnBackKey();

    // What each line holds: the amount of that kind, for a single reward or summed over a chest's entries
    // (a chest inside a chest gives nothing), before the doubling.
    static std::array<int, kLines> LineAmounts(const RewardGame& r);

    // The popup, hidden, on the canvas; coinTarget is where the coins land.
    static ShowReward* build(eng::Node& canvas, eng::NodeRef coinTarget);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The amounts as the labels show them, times `factor`.
    void ShowAmounts(int factor);
    void OnDoubled();
    eng::Routine PlayCoinSounds();
    void FlyCoins();
    // Slides out, then credits and hides.
    void Leave();
    void Credit();
    const eng::NodeRef& Line(int i) const;
    const eng::NodeRef& LineText(int i) const;

    eng::ActionEvent::Handle back_ = 0;
    int fills_ = 0;         // counts fillings: a payout for an earlier one changes nothing
    bool credited_ = true;  // the reward shown has been credited (nothing is owed before the first)
};
