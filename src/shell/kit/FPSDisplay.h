#pragma once
#include <string>

#include "platform/scene/Behaviour.h"

namespace eng {
class Label;
}  // namespace eng

// The developer's frame-time counter: a smoothed frame time, moved a tenth of the way to the latest
// unscaled frame duration each frame, shown as "16.7 ms (60 fps)" in white at the upper left of the screen,
// in a band the full width of the screen and 2 % of its height, over every canvas of every screen.
class FPSDisplay : public eng::Behaviour {
public:
    static constexpr const char* kName = "FPSDisplay";
    static constexpr float kSmoothing = 0.1f;
    static constexpr float kHeightShare = 0.02f;

    // The counter on a canvas of its own in the kept scene, so it stays over every scene loaded after it;
    // made once (a second call answers the first counter).
    static FPSDisplay* Show();

    // The counter's text for a frame time in seconds.
    static std::string Text(float seconds);

    float deltaTime = 0;  // the smoothed frame time, seconds

protected:
    void awake() override;
    void update(float dt) override;

private:
    eng::Label* label_ = nullptr;
};
