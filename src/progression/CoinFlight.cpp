/*
 * Animates coins and balances with tweens; both Fly and CountUp stop what already runs on their
 * nodes before placing start values.
 */
#include "progression/CoinFlight.h"

#include <memory>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "shell/kit/AudioManager.h"

namespace CoinFlight {

namespace {

void PlaceAt(eng::Node& n, eng::Vec2 canvasPoint) {
    if (auto* rect = n.get<eng::RectTransform>()) rect->setCanvasPosition(canvasPoint);
}

}  // namespace

eng::Vec2 CanvasPoint(const eng::Node& n) {
    const auto* rect = n.get<eng::RectTransform>();
    return rect ? rect->canvasPosition() : eng::Vec2{};
}

double Fly(eng::Node& group, eng::Vec2 from, eng::Vec2 to, std::function<void()> onFirstLanding) {
    eng::TweenManager& tweens = eng::tweens();
    eng::Random& random = eng::Engine::current().random;
    // All landings share this one function, and the exchange below empties it, so whichever coin
    // lands first runs it and the rest find nothing.
    auto first = std::make_shared<std::function<void()>>(std::move(onFirstLanding));
    double firstSeconds = 0;
    for (std::size_t i = 0; i < group.childCount(); ++i) {
        eng::Node& holder = *group.child(i);
        eng::Node* piece = holder.child(0);
        if (!piece) continue;
        const double d = random.range(kMinSeconds, kMaxSeconds);
        // The time of child 0, not of the earliest landing: it may be 0.9 while another coin lands
        // at 0.6.
        if (i == 0) firstSeconds = d;
        tweens.kill(&holder);
        tweens.kill(piece);
        // The holder goes first, since its coin is a child and would be carried along if placed
        // before it.
        PlaceAt(holder, to);
        piece->setActive(true);
        PlaceAt(*piece, from);
        const int k = random.range(kTurnMin, kTurnMax);
        tweens.rotate(holder, holder.localRotation() + static_cast<float>(k), d).onComplete([first] {
            if (AudioManager::Instance) AudioManager::Instance->PlayMoney();
            if (auto landed = std::exchange(*first, {})) landed();
        });
        const eng::Vec3 origin{0, 0, piece->localPosition().z};
        tweens.moveLocal(*piece, origin, d).ease(eng::Ease::InBack);
    }
    return firstSeconds;
}

void CountUp(const eng::NodeRef& label, int from, int to, double seconds, std::string (*format)(int)) {
    eng::Node* n = label.get();
    if (!n) return;
    eng::TweenManager& tweens = eng::tweens();
    tweens.kill(n);
    eng::setLabelText(n, format(from));
    // The cast drops the fraction, so 104.7 shows as 104. The target ties the count to the label's
    // node, where the next kill finds it.
    tweens
        .value(static_cast<float>(from), static_cast<float>(to), seconds,
               [label, format](float v) { eng::setLabelText(label.get(), format(static_cast<int>(v))); })
        .target(n, n->watch());
}

}  // namespace CoinFlight
