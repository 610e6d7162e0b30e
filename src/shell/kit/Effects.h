#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controls.h"

// The small effects an object carries on its own node: a pulse, swings and spins, a flying coin (the shake
// has its own file, ShakeEffect.h).
// Angles are degrees about the axis facing the viewer, times are seconds of game time.

// A button that breathes: from its creation to its end, 0.5 s of rest, then ten half-swings of 0.5 s each
// between its scale and 0.01 more (1.01 at its own size), then 1 s of rest, over and over. Hiding it only
// straightens it.
class ButtonEffect : public eng::Behaviour {
public:
    static constexpr double kLead = 0.5, kHalfSwing = 0.5, kRest = 1;
    static constexpr int kHalfSwings = 10;
    static constexpr float kPeak = 1.01f;

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    eng::Sequence pulse_;
};

// A swing back and forth up to `delta` either side at `speed` degrees a second, after a wait.
class AnimRotate : public eng::Behaviour {
public:
    float delta = 15;
    float speed = 60;
    bool playOnAwake = true;

    // Waits `delay` seconds from now, then swings from where it stands.
    void Play(float delay = 0);
    // Straightens the object and stops.
    void Stop();

    float count = 0;
    bool isWait = false, isRun = false;
    float timeDelay = 0;
    eng::Vec3 angle{};

protected:
    void onEnable() override;
    void update(float dt) override;
};

// A steady spin of so many degrees a frame about each of its own axes. The picture is flat, so a turn
// about x or y shows as its height or width narrowing by the cosine of the angle, as a coin flips.
class RotateObject : public eng::Behaviour {
public:
    float xAngle = 0, yAngle = 0, zAngle = 0;

protected:
    void awake() override;
    void update(float dt) override;

private:
    eng::Vec3 turned_{};  // about x and y, for the narrowing
    eng::Vec3 scale_{1, 1, 1};
};

// A coin that flies: whenever shown it jumps to `startObject`, flies to where `targetObject` is at that
// moment in 1 to 2 s (drawn from the effects' random stream) on the in-sine curve, and hides at the end.
class CoinMoving : public eng::Behaviour {
public:
    static constexpr float kMinSeconds = 1, kMaxSeconds = 2;

    eng::NodeRef startObject;
    eng::NodeRef targetObject;

protected:
    void onEnable() override;
    void onDisable() override { flight_.kill(); }

private:
    eng::Tween flight_;
};
