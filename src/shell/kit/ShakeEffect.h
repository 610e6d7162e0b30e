#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

// A wobble that comes back now and then: after a wait of 1 to 2 s (drawn from the effects' random stream),
// tilt to 10 in 0.1 s, swing between 10 and -10 six times at 0.2 s a swing, straighten in 0.1 s, and wait
// again. Hiding the object stops it.
class ShakeEffect : public eng::Behaviour {
public:
    static constexpr float kMinWait = 1, kMaxWait = 2;
    static constexpr float kTilt = 10;
    static constexpr double kTiltSeconds = 0.1, kSwingSeconds = 0.2, kBackSeconds = 0.1;
    static constexpr int kSwings = 6;

    void StartAnimation();
    // Stops the running step and straightens the object.
    void StopAnimation();

protected:
    void onDisable() override { StopAnimation(); }
    void onDestroy() override { shake_.kill(); }

private:
    eng::Sequence shake_;
};
