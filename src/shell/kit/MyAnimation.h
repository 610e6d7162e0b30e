#pragma once
#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

// When an animation starts: when its caller says so, or each time its object is shown.
enum class TypeAnim { Custom = 0, WhenShown = 1 };

// An animation an object carries, with its delay and the events a scene listens to: OnStartDelay as it
// starts (before the delay), OnEndDelay when the delay is over and the motion begins, OnComplete when the
// motion ends. `Animating` is true from the start to the end.
class MyAnimation : public eng::Behaviour {
public:
    float delay = 0;
    TypeAnim type = TypeAnim::Custom;
    eng::ActionEvent OnComplete, OnStartDelay, OnEndDelay;
    bool Animating = false;

    // Starts the animation unless it is running.
    void StartAnim();
    virtual void StartAnimation() = 0;
    // Stops it where it is, or at its end (raising OnComplete) when `complete`.
    virtual void StopAnimation(bool complete) = 0;

protected:
    void onEnable() override;
};

// Turns the object from `from` to `to` in `time` seconds on `ease`, after the delay. Destroying the object
// leaves it at `to`.
class RotateFrom : public MyAnimation {
public:
    float time = 0.5f;
    eng::Ease ease = eng::Ease::OutQuad;
    float from = 0, to = 0;

    void StartAnimation() override;
    void StopAnimation(bool complete) override;

protected:
    void onDestroy() override;

private:
    eng::Tween turn_;
};
