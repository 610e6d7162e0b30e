#pragma once
#include "platform/scene/Behaviour.h"

namespace eng {

// Keeps its node's RectTransform on the screen's safe area: the anchors follow the safe area as fractions of
// the screen (y down), with no offsets. Updated when shown and whenever the screen or safe area changes.
class SafeArea : public Behaviour {
protected:
    void onEnable() override { apply(); }
    void update(float) override { apply(); }

private:
    void apply();
};

}  // namespace eng
