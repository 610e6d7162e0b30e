/*
 * Slides panel bodies along local x through one helper, SlideTo, which kills the node's running
 * tweens before it starts its own; the aspect calls pass straight on to BoardFit.
 */
#include "shell/kit/GameUtils.h"

#include "board/BoardFit.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace {

// Slides the body's local x to `x`; nothing moves in a world without tweens.
void SlideTo(eng::Node& trans, float x, double seconds, std::function<void()> onFinish) {
    const auto& tweens = eng::Engine::current().tweens;
    if (!tweens) return;
    tweens->kill(&trans);
    // In-back first pulls away from its target, so a body leaving for x = 2500 dips a little to
    // the left before it goes right.
    auto tween = tweens->moveLocalX(trans, x, seconds).ease(eng::Ease::InBack);
    if (onFinish) tween.onComplete(std::move(onFinish));
}

}  // namespace

void GameUtils::MoveInPopup(eng::Node& trans, std::function<void()> onFinish) {
    if (const auto& tweens = eng::Engine::current().tweens) tweens->kill(&trans);
    trans.setLocalPosition({kInFromX, 0, trans.worldPosition().z});
    SlideTo(trans, 0, kInSeconds, std::move(onFinish));
}

void GameUtils::MoveOutPopup(eng::Node& trans, std::function<void()> onFinish, double timefinish) {
    SlideTo(trans, kOutToX, timefinish, std::move(onFinish));
}

void GameUtils::MoveOutPopup(const eng::NodeRef& trans, std::function<void()> onFinish, double timefinish) {
    // The reference is resolved once, at the call; a closing step waiting on onFinish still goes
    // on when the body no longer exists.
    if (eng::Node* body = trans.get())
        MoveOutPopup(*body, std::move(onFinish), timefinish);
    else if (onFinish)
        onFinish();
}

float GameUtils::CameraAspect() {
    return BoardFit::CameraAspect();
}

void GameUtils::ResetCameraAspect() {
    BoardFit::ResetCameraAspect();
}
