#pragma once
#include <string>

#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"
#include "progression/RewardGame.h"

// One day of the daily reward: "Day n", the reward's icon and amount (a chest with its contents), and its
// state: 0 not claimable (a day to come, or today's once claimed), 1 claimable now (a glow and the claim
// button), 2 claimed (a check mark).
class ItemDailyReward : public eng::Behaviour {
public:
    static constexpr int kLocked = 0, kClaimable = 1, kClaimed = 2;

    eng::NodeRef txtDay;
    eng::NodeRef txtValue;
    eng::NodeRef imgReward;
    eng::NodeRef effect;  // the glow of the claimable day
    eng::NodeRef btnClaim;
    eng::NodeRef obClaimed;  // the claimed day's mark
    eng::NodeRef contents;   // a chest's entries, on the wide tile
    int stateReward = kLocked;
    int day = 0;
    RewardGame reward;

    void InitReward(int _day, int _stateReward, const RewardGame& _reward);
    // Claims the day when it is claimable: the cycle moves on, the reward popup opens.
    void OnClaimClick();

    // A tile under `parent`; a wide one (the chest's day) lays its contents out beside the icon.
    static ItemDailyReward* build(eng::Node& parent, std::string name, const eng::Layout& layout, bool wide);

private:
    void ShowState();
};
