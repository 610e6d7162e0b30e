#include "shell/ControlPartical.h"

#include "board/CardArt.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

void BurstFx::update(float dt) {
    elapsed_ += dt;
    const float t = std::min(elapsed_ / duration, 1.0f);
    node()->setLocalScale(fromScale + (toScale - fromScale) * (1 - (1 - t) * (1 - t)));
    if (auto* sprite = node()->get<eng::Sprite>()) sprite->color.a = 1 - t * t;
    if (t >= 1) node()->setActive(false);
}

void ControlPartical::awake() {
    PlayEffects::current = this;
    glow_ = CardArt::Glow(96);
    for (int i = 0; i < kPoolSize; ++i)
        touchEffect.emplace_back(MakeEffect("touchEffect", eng::Color::rgba255(255, 214, 92), 1.3f));
    fxTouch = MakeEffect("fxTouch", eng::Color::rgba255(255, 255, 255), 0.8f);
}

void ControlPartical::onDestroy() {
    eng::releaseInstance(PlayEffects::current, static_cast<const PlayEffects*>(this));
}

eng::Node* ControlPartical::MakeEffect(const char* name, eng::Color color, float size) {
    eng::Node* n = node()->createChild(name);
    auto* sprite = n->add<eng::Sprite>();
    sprite->texture = glow_;
    sprite->color = color;
    sprite->size = {size, size};
    sprite->sortingOrder = kSortingOrder;
    n->add<BurstFx>();
    n->setActive(false);
    return n;
}

void ControlPartical::ShowParticalClick(eng::Vec3 pos) {
    for (const eng::NodeRef& fx : touchEffect) {
        eng::Node* n = fx.get();
        if (!n || n->activeSelf()) continue;
        n->setWorldPosition(pos);
        n->setActive(true);
        return;
    }
}

void ControlPartical::ShowFxTouch(eng::Vec3 v) {
    eng::Node* n = fxTouch.get();
    if (!n) return;
    n->setActive(false);
    n->setWorldPosition(v);
    n->setActive(true);
}
