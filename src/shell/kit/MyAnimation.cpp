/*
 * Runs a rotation as one delayed tween whose callbacks raise the events and clear Animating, the
 * flag StartAnim checks before it starts anything.
 */
#include "shell/kit/MyAnimation.h"

#include "platform/scene/Node.h"

void MyAnimation::StartAnim() {
    if (!Animating) StartAnimation();
}

void MyAnimation::onEnable() {
    if (type == TypeAnim::WhenShown) StartAnim();
}

void RotateFrom::StartAnimation() {
    // StartAnimation can be called directly, past StartAnim's check, so an earlier turn is stopped
    // first.
    turn_.kill();
    Animating = true;
    OnStartDelay.raise();
    node()->setLocalRotation(from);
    turn_ = eng::tweens()
                .rotate(*node(), to, time)
                .ease(ease)
                .delay(delay)
                .onStart([this] { OnEndDelay.raise(); })
                .onComplete([this] {
                    // Cleared before the event, so a listener can call StartAnim again from
                    // OnComplete.
                    Animating = false;
                    OnComplete.raise();
                });
}

void RotateFrom::StopAnimation(bool complete) {
    if (!Animating) return;
    if (complete) {
        // The flag and OnComplete are left to the tween's own completion callback.
        turn_.kill(true);
    } else {
        turn_.kill();
        Animating = false;
    }
}

void RotateFrom::onDestroy() {
    if (!Animating) return;
    turn_.kill();
    Animating = false;
    node()->setLocalRotation(to);
}
