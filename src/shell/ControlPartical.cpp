/*
 * Plays short touch effects from nodes that are built once and reused. awake makes a pool of spark
 * bursts and one ring, all inactive; showing one places and activates it, its update animates it,
 * and at the end it deactivates itself. For a burst, being inactive is also what marks it as free.
 */
#include "shell/ControlPartical.h"

#include <cmath>
#include <string>

#include "board/CardArt.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "shell/kit/Emoji.h"
#include "shell/kit/Glyphs.h"

namespace {

constexpr eng::Color kFlash = eng::Color::rgba255(255, 246, 214);
constexpr eng::Color kRing = eng::Color::rgba255(255, 255, 255);

void SetAlpha(eng::Node& n, float a) {
    if (auto* sprite = n.get<eng::Sprite>()) sprite->color.a = a;
}

}  // namespace

// Halfway through, the scale has covered 0.75 of its way and the alpha is still 0.75: growth slows
// down while the fade speeds up.
void BurstFx::update(float dt) {
    elapsed_ += dt;
    const float t = std::min(elapsed_ / duration, 1.0f);
    node()->setLocalScale(fromScale + (toScale - fromScale) * (1 - (1 - t) * (1 - t)));
    SetAlpha(*node(), 1 - t * t);
    if (t >= 1) node()->setActive(false);
}

// A reused burst still holds its last pose, so the first one is set at once, before any update.
void SparkBurst::onEnable() {
    elapsed_ = 0;
    pose(0);
}

void SparkBurst::update(float dt) {
    elapsed_ += dt;
    const float t = std::min(elapsed_ / duration, 1.0f);
    pose(t);
    if (t >= 1) node()->setActive(false);
}

// The flash swells and fades fast; the sparks race out and slow down (out-quad), shrinking as they fade.
void SparkBurst::pose(float t) {
    const float out = 1 - (1 - t) * (1 - t);
    node()->setLocalScale(0.6f + 0.6f * out);
    // The flash is gone by t = 0.5, while the sparks stay visible until the end.
    SetAlpha(*node(), std::max(0.0f, 1 - 2 * t));
    const std::size_t count = node()->childCount();
    // Odd sparks are also turned half a step further: with eight, child 1 sits at 67.5 degrees,
    // not 45.
    for (std::size_t i = 0; i < count; ++i) {
        eng::Node& spark = *node()->child(i);
        // Every other spark flies a little shorter, so the burst is not a perfect ring.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f * (i % 2)) / static_cast<float>(count);
        const float r = reach * out * (i % 2 ? 0.75f : 1.0f);
        spark.setLocalPosition({std::cos(angle) * r, std::sin(angle) * r, -0.01f});
        spark.setLocalScale(1 - 0.6f * t);
        SetAlpha(spark, 1 - t * t);
    }
}

void ControlPartical::awake() {
    PlayEffects::current = this;
    glow_ = CardArt::Glow(96);
    sparkle_ = Kit::Emoji(Glyph::kSparkle);
    for (int i = 0; i < kPoolSize; ++i) touchEffect.emplace_back(MakeSparks(i));
    fxTouch = MakeRing();
}

void ControlPartical::onDestroy() {
    eng::releaseInstance(PlayEffects::current, static_cast<const PlayEffects*>(this));
}

eng::Node* ControlPartical::AddGlow(eng::Node& parent, std::string name, eng::Color color, float size) {
    eng::Node* n = parent.createChild(std::move(name));
    auto* sprite = n->add<eng::Sprite>();
    sprite->texture = glow_;
    sprite->color = color;
    sprite->size = {size, size};
    sprite->sortingOrder = kSortingOrder;
    return n;
}

eng::Node* ControlPartical::MakeSparks(int index) {
    eng::Node* n = AddGlow(*node(), "touchEffect" + std::to_string(index), kFlash, 1.0f);
    // Golden sparkles; without a renderer (a test world) they have no picture, and the burst plays all the
    // same.
    for (int i = 0; i < kSparks; ++i) {
        eng::Sprite* spark = AddGlow(*n, "Spark", eng::Color::white(), 0.34f)->get<eng::Sprite>();
        spark->texture = sparkle_;
        // One above the flash, so the sparkles are drawn over it.
        ++spark->sortingOrder;
    }
    n->add<SparkBurst>();
    n->setActive(false);
    return n;
}

eng::Node* ControlPartical::MakeRing() {
    eng::Node* n = AddGlow(*node(), "fxTouch", kRing, 0.8f);
    n->add<BurstFx>();
    n->setActive(false);
    return n;
}

// Takes the first free burst; when all are still playing, the click shows none.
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
    // Switched off first, so a ring still playing is enabled afresh at the new place.
    n->setActive(false);
    n->setWorldPosition(v);
    n->setActive(true);
}
