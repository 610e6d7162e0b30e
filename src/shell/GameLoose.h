#pragma once
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The lose panel "GameLoose": the full tank told, the revives, Replay and Home. The canvas shows it and
// fills it in (InitGameLoose).
class GameLoose : public eng::Behaviour {
public:
    eng::NodeRef tranAnim;  // the body
    std::function<void()> OnReviveAds, OnReviveMoney, OnReplay;

    // Fills the panel in; numberLoose is the number of advertisement revives already used in this game.
    void InitGameLoose(std::function<void()> _onReviveAds, std::function<void()> _onReviveMoney,
                       std::function<void()> _onReplay, int numberLoose);
    void OnReplayClick();

    // The panel, hidden, on the canvas.
    static GameLoose* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;
};
