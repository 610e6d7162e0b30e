#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/core/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Controls.h"
#include "progression/RewardGame.h"

// The reward popup "ShowReward": what the daily reward, the lucky wheel and the free coins of the home page
// give. It shows the reward's icon and amount with a line per kind (coins, hints, undos, shuffles: one
// line for a single reward, all four for a chest) and may offer the reward twice over for a rewarded
// advertisement. What it shows is the player's from the moment it opens: the profile gets the reward
// quietly and is saved at once (with the opener's keys of the same decision, in one transaction), and the
// doubling's second half is saved as soon as the advertisement pays; a game killed with the popup open
// keeps exactly what it showed. Collecting only ends the show: coins fly into the home page's balance, then
// the coin labels are told; the opener's collect action runs last.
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

    // Credits the reward, saves the profile with `alongside` and opens the popup on it; _onCollect runs
    // once the player has collected it.
    void InitReward(const RewardGame& _reward, std::function<void()> _onCollect, bool isShowAdsButton,
                    const std::vector<eng::Prefs::Entry>& alongside = {});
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
    // Slides out, then finishes and hides.
    void Leave();
    // The reward once more into the profile, quietly, and the profile saved with `alongside`.
    void Credit(const std::vector<eng::Prefs::Entry>& alongside = {});
    // The show is over: the coin labels are told and the opener's collect action runs (once).
    void Finish();
    const eng::NodeRef& Line(int i) const;
    const eng::NodeRef& LineText(int i) const;

    eng::ActionEvent::Handle back_ = 0;
    int fills_ = 0;         // counts fillings: a payout for an earlier one changes nothing
    bool finished_ = true;  // the reward shown has been collected (nothing is shown before the first)
};
