#pragma once
#include <cstdint>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

class ShakeEffect;

// The home screen's clock work: the lucky wheel's rest counts down while the home screen runs (and only
// then), its label shows what is left and its red marker shows once the wheel is free; the daily-gift
// button shakes while a daily reward waits to be claimed.
class GameCanvas : public eng::Behaviour {
public:
    eng::NodeRef iConred;               // the lucky-wheel button's marker: the wheel is free
    eng::NodeRef txtTime;               // the wheel's countdown label
    eng::NodeRef objTime;               // the plate under the countdown, shown while it counts
    ShakeEffect* efectDaily = nullptr;  // on the daily-gift button
    std::int32_t ci = 0;                // frames since the last look at the daily reward

    // Every this many frames the daily reward is looked at again (a day can turn while the page is open).
    static constexpr std::int32_t kGiftCheckFrames = 10000;

    // Shakes the daily-gift button when a reward is due, stops it when not.
    void CheckHaveGiftNotReceive();
    // The avatar and name open the player panel.
    void OnShowPlayerInfor();

protected:
    void onEnable() override;
    void start() override;
    void update(float dt) override;
};
