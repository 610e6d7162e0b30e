#pragma once
#include <functional>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The quit confirmation of the home page: Quit leaves the application the way closing its window does (the
// profile is saved on the way out); No and the back key slide it away.
class QuitGame : public eng::Behaviour {
public:
    eng::NodeRef tranAnim;  // the body

    // How the application quits, set by whoever runs it; without it Quit only logs.
    inline static std::function<void()> quitApplication;

    void ShowQuitGame();
    void OnQUitClick();
    // A press while the body is already leaving is ignored.
    void OnNoClick();
    void OnBackKey();

    // The panel "QuitGame", hidden, on the canvas.
    static QuitGame* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0;
    bool leaving_ = false;
};
