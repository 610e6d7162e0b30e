/*
 * Animates nodes either with tweens, for the button pulse and the flying coin, or by hand in
 * update, for the swing and the spin.
 */
#include "shell/kit/Effects.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

void ButtonEffect::awake() {
    eng::TweenManager& tweens = eng::tweens();
    // Relative to the scale it has when the swing starts, so a button a layout shrank keeps its size.
    pulse_ = tweens.sequence();
    // One cycle lasts 0.5 + 10 × 0.5 + 1 = 6.5 s. The number of half-swings must stay even: five
    // out and five back end at the starting scale, so repeats do not drift.
    pulse_.appendInterval(kLead)
        .append(
            tweens.scale(*node(), kPeak - 1, kHalfSwing).relative().loops(kHalfSwings, eng::LoopType::Yoyo))
        .appendInterval(kRest)
        .loops(-1);
}

void ButtonEffect::onDisable() {
    node()->setLocalRotation(0);
}

void ButtonEffect::onDestroy() {
    pulse_.kill();
}

void AnimRotate::Play(float delay) {
    count = 0;
    isRun = false;
    isWait = true;
    timeDelay = delay;
}

void AnimRotate::Stop() {
    angle.z = 0;
    node()->setLocalRotation(angle.z);
    isWait = false;
    isRun = false;
}

void AnimRotate::onEnable() {
    if (playOnAwake) Play(0);
}

void AnimRotate::update(float dt) {
    if (isWait) {
        count += dt;
        if (count >= timeDelay) {
            count = 0;
            isWait = false;
            isRun = true;
        }
    }
    if (!isRun) return;
    angle.z += speed * dt;
    node()->setLocalRotation(angle.z);
    // Turns only while moving outward. At 15.6 degrees with delta 15 the speed becomes -60; if a
    // short frame then reaches just 15.3, the sign test prevents a second flip that would send it
    // outward again.
    if (std::abs(angle.z) >= delta && (angle.z > 0) == (speed > 0)) speed = -speed;
}

void RotateObject::awake() {
    scale_ = node()->localScale();
}

void RotateObject::update(float) {
    constexpr float kRadians = 3.14159265358979f / 180;
    // Wrapped to keep the angles small: 350 + 20 becomes 10, which has the same cosine.
    turned_ = {std::fmod(turned_.x + xAngle, 360.0f), std::fmod(turned_.y + yAngle, 360.0f), 0};
    node()->setLocalRotation(node()->localRotation() + zAngle);
    // Scaled from the size taken in awake, not the current one, or the narrowing would compound
    // every frame. A y turn of 60 degrees halves the width.
    if (xAngle != 0 || yAngle != 0)
        node()->setLocalScale(
            {scale_.x * std::cos(turned_.y * kRadians), scale_.y * std::cos(turned_.x * kRadians), scale_.z});
}

void CoinMoving::onEnable() {
    flight_.kill();
    eng::Node* from = startObject.get();
    eng::Node* to = targetObject.get();
    if (!from || !to) return;
    node()->setWorldPosition(from->worldPosition());
    // The completion callback holds a node reference instead of this, and checks it before hiding
    // the coin.
    eng::NodeRef self = node();
    flight_ =
        eng::tweens()
            .move(*node(), to->worldPosition(), eng::Engine::current().random.range(kMinSeconds, kMaxSeconds))
            .ease(eng::Ease::InSine)
            .onComplete([self] {
                if (eng::Node* n = self.get()) n->setActive(false);
            });
}
