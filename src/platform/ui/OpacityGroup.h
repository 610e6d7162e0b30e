#pragma once
#include "platform/scene/Behaviour.h"

namespace eng {

class Node;

// How a subtree of the canvas treats taps.
enum class TapMode {
    Normal,  // its elements take taps as they each say
    Catch,   // also, the group's own rectangle takes every tap its elements do not (keeps taps from below)
    PassThrough,  // nothing in it takes a tap: taps go to whatever lies beneath
};

// Opacity for a subtree (multiplied through nested groups), whether its controls are interactable, and how it
// treats taps.
class OpacityGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    TapMode taps = TapMode::Normal;

    // Catch or let through, as a panel switches between holding the board and not.
    void setCatchTaps(bool catchTaps) { taps = catchTaps ? TapMode::Catch : TapMode::PassThrough; }
};

// Whether the groups above a node (and on it) let its controls be used.
bool groupInteractable(const Node& node);

}  // namespace eng
