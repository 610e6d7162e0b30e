#pragma once
#include <string>
#include <vector>

#include "board/PlayScreen.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Instance.h"
#include "platform/ui/Controls.h"

// A ring that grows and fades where it was placed, then hides itself; shown again, it plays from its start.
class BurstFx : public eng::Behaviour {
public:
    float duration = 0.45f;
    float fromScale = 0.3f, toScale = 1.0f;

protected:
    void onEnable() override { elapsed_ = 0; }
    void update(float dt) override;

private:
    float elapsed_ = 0;
};

// A short burst of sparks: a flash on the node and its children, the sparks, flying out from it and fading
// together, then the node hides itself; shown again, it plays from its start.
class SparkBurst : public eng::Behaviour {
public:
    float duration = 0.5f;
    float reach = 1.1f;  // how far the sparks fly, in world units

protected:
    void onEnable() override;
    void update(float dt) override;

private:
    void pose(float t);
    float elapsed_ = 0;
};

// The small effects: the sparks of a match (a pool of effects) and the ring of a tap on a card (one effect
// that restarts where the last tap was). It is the board's PlayEffects while it lives.
class ControlPartical : public eng::SceneSingleton<ControlPartical>, public PlayEffects {
public:
    static constexpr int kPoolSize = 5;
    static constexpr int kSparks = 8;
    static constexpr int kSortingOrder = 600;  // over every card on the board and in the tank

    std::vector<eng::NodeRef> touchEffect;
    eng::NodeRef fxTouch;

    // The first hidden effect of the pool plays at pos; nothing when all are playing.
    void ShowParticalClick(eng::Vec3 pos) override;
    // The tap effect restarts at v.
    void ShowFxTouch(eng::Vec3 v) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    eng::Node* MakeSparks(int index);
    eng::Node* MakeRing();
    eng::Node* AddGlow(eng::Node& parent, std::string name, eng::Color color, float size);
    eng::TexturePtr glow_, sparkle_;
};
