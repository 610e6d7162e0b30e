#include "shell/ObLoading.h"

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "shell/GameEvent.h"

void ObLoading::start() {
    if (eng::Node* spinner = objRotate.get())
        eng::tweens().rotate(*spinner, 180, 1).ease(eng::Ease::Linear).loops(-1, eng::LoopType::Incremental);
    // The hub outlives the overlay: the handlers check that it still exists.
    auto close = [this, life = node()->watch()] {
        if (!eng::expired(life)) CloseLoading();
    };
    GameEvent* hub = GameEvent::Instance();
    hub->LoginPlayfabsAndGetUserSuccess.add(close);
    hub->LoginPlayfabsFailed.add(close);
}

void ObLoading::CloseLoading() {
    node()->setActive(false);
}
