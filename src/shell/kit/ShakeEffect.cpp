#include "shell/kit/ShakeEffect.h"

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

void ShakeEffect::StartAnimation() {
    shake_.kill();
    eng::TweenManager& tweens = eng::tweens();
    eng::Node& n = *node();
    shake_ = tweens.sequence();
    // The effects' stream, not the dealing one: a seed that reproduces a deal does not depend on how often
    // something shook.
    shake_.appendInterval(eng::Engine::current().random.range(kMinWait, kMaxWait))
        .append(tweens.rotate(n, kTilt, kTiltSeconds))
        .append(tweens.rotate(n, -kTilt, kSwingSeconds).from(kTilt).loops(kSwings, eng::LoopType::Yoyo))
        .append(tweens.rotate(n, 0, kBackSeconds))
        .appendCallback([this] { StartAnimation(); });
}

void ShakeEffect::StopAnimation() {
    shake_.kill();
    node()->setLocalRotation(0);
}
