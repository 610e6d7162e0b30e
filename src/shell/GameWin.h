#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"
#include "profile/PlayerUser.h"

// The win panel "GameWin": the coins a win brings, its stars, and the ways on (Home, Next). The canvas
// shows it and fills it in (InitReward).
class GameWin : public eng::Behaviour {
public:
    eng::NodeRef tranAnim;  // the body

    // Fills the panel in for a won game.
    void InitReward(const ResultPlaying& r);
    void ButtonHomeClick();
    void ButtonNextClick();

    // The panel, hidden, on the canvas.
    static GameWin* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    int coin_ = 0, star_ = 0, level_ = 0;
};
