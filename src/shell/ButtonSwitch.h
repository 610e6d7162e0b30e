#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// A button of the home page's tab bar: its highlight `imgStage` (an Image) is fully shown while its tab is
// the one shown, and fully transparent otherwise, at once.
class ButtonSwitch : public eng::Behaviour {
public:
    eng::NodeRef imgStage;

    void OnActive();
    void OnInactive();

private:
    void SetOpacity(float alpha);
};
