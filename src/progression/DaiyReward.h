#pragma once
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Controls.h"
#include "progression/RewardGame.h"

class ItemDailyReward;

// The daily reward "DaiyReward": a cycle of seven days, each with its reward from the authored catalogue,
// day 7 a chest. One day can be claimed on any calendar day later than the last claim; missed days never
// reset the cycle, the next claim simply gives the next day, and after day 7 it starts again at day 1. The
// claim opens the reward popup (with its doubling); collecting it raises ClickClaimReward, which closes the
// panel. The panel fills itself whenever it is shown.
class DaiyReward : public eng::Behaviour {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kCatalogue = "catalogue/daily_rewards";
    // The preference store's keys: the day of the cycle the next claim gives (1 to 7), and the date of the
    // last claim as its day of the year (1 to 366, 0 before the first claim) and its year. A claim stored
    // without its year, by an earlier build, is read as one of this year, or of the year before when its
    // day is still to come this year (a claim is never made ahead of its day). A claim's keys are stored with
    // the profile that holds its reward, in one transaction: a kill never loses the reward of a day claimed,
    // nor offers that day again.
    static constexpr const char* kCurrentKey = "CurrentReward";
    static constexpr const char* kLastDayKey = "LastReceiveReward";
    static constexpr const char* kLastYearKey = "LastReceiveRewardYear";

    eng::NodeRef tranAnim;
    RewardData listReward;                    // the seven days' rewards, day 1 first
    std::vector<ItemDailyReward*> listItems;  // the seven day tiles, day 1 first

    // Whether a claim is due: today (the device's local date) is a later day than the last claim's.
    static bool IsDue();
    // The day of the cycle the next claim gives; 1 for a stored value out of the cycle.
    static int CurrentDay();
    // The keys a claim made now stores: the next day of the cycle and today's date (none without a clock).
    static std::vector<eng::Prefs::Entry> ClaimEntries();
    // A claim made now, stored in one transaction.
    static void RecordClaim();

    // Slides in and gives each tile its day, reward and state.
    void OnShowDaily();
    // The close button, the back key and ClickClaimReward: slides out and hides.
    void OnCloseClick();
    void OnBackKey();

    // The panel, hidden, on the canvas, with the catalogue's rewards.
    static DaiyReward* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0, claimed_ = 0;
    bool closing_ = false;
};
