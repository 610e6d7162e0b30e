#pragma once
#include <vector>

#include "board/PlayScreen.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Instance.h"
#include "platform/ui/Controls.h"

// A short glow that grows and fades where it was placed, then hides itself.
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

// The small effects: the glow of a match (a pool of effects) and the ring of a tap on a card (one effect
// that restarts where the last tap was). It is the board's PlayEffects while it lives.
class ControlPartical : public eng::SceneSingleton<ControlPartical>, public PlayEffects {
public:
    static constexpr int kPoolSize = 6;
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
    eng::Node* MakeEffect(const char* name, eng::Color color, float size);
    eng::TexturePtr glow_;
};
