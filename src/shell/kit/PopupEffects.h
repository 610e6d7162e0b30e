#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

namespace eng {
class OpacityGroup;
}  // namespace eng

// What a panel's objects do each time they are shown.

// Slides `tranformMove` in from the left (GameUtils::MoveInPopup) whenever the object is shown.
class HelpMovePopup : public eng::Behaviour {
public:
    eng::NodeRef tranformMove;

protected:
    void onEnable() override;
};

// Fades `canvasGroup` in from nothing over kSeconds whenever the object is shown; hidden, it is clear again.
class FadeUI : public eng::Behaviour {
public:
    static constexpr double kSeconds = 0.5;
    eng::OpacityGroup* canvasGroup = nullptr;

protected:
    void onEnable() override;
    void onDisable() override;
};

// Hides the object `timeInactive` seconds after each time it is shown; hidden sooner, the count starts
// again at the next show.
class SetInactiveAftersecone : public eng::Behaviour {
public:
    float timeInactive = 0.5f;

protected:
    void onEnable() override;
};
