#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/SafeArea.h"

// Fits of an interface element to the screen it is shown on.

// The element covers the device's safe area: its anchors are the safe area's corners as fractions of the
// screen, from its creation (and again when the screen or its safe area changes, as the engine's safe area
// does).
class SafeAreaFillter : public eng::SafeArea {};

// Shrinks the element on a screen narrower than 9:16 so that what was laid out for 9:16 keeps its
// proportions to the width: scale CameraAspect / 0.5625 there (0.8 at 9:20), 1 otherwise.
class UIMatchHeighHelp : public eng::Behaviour {
public:
    static constexpr float kReferenceAspect = 0.5625f;

    // The scale for a screen of that aspect (width over height, never above 1).
    static float ScaleFor(float cameraAspect);

protected:
    void start() override;
};
