#pragma once
#include "platform/core/Callbacks.h"
#include "shell/SoundPanel.h"

class UICanvas;

// The pause panel of a running level, over the paused game: volumes and mutes, and the ways out — back to
// the game, the level from its start, or the home page. Shown by the canvas (ShowGamePause); while shown its
// back handler, which resumes the game, is in the canvas's chain.
class GamePause : public SoundPanel {
public:
    UICanvas* uiCanvas = nullptr;  // the main canvas
    eng::NodeRef tranAnim;         // the body

    void OnMuteFxClick();
    void OnMuteMusicClick();
    // Hidden at once, and the game resumes.
    void OnCloseClick();
    void OnReplayClick();
    void OnHomeClick();

    // The panel "GamePause", hidden, on the canvas.
    static GamePause* build(eng::Node& canvas, UICanvas& ui);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Hide();

    eng::ActionEvent::Handle back_ = 0;
};
