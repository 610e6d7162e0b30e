#pragma once
#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"

namespace eng {
class Camera;
}  // namespace eng

// Zooms the board's camera (the camera on its own node): a two-finger pinch or a turn of the mouse wheel
// moves its orthographic size, within zoomOutMin and zoomOutMax. Spreading the fingers, or a wheel turn
// up, zooms in. Nothing happens before the first-level tutorial is finished. OnZoom is raised after each
// change of the size, for what is laid out on the screen through that camera (the tank).
class PicnhToZoom : public eng::Behaviour {
public:
    static constexpr float kPinchScale = 0.01f;  // world units of size per screen pixel of spread

    float zoomOutMin = 4;
    float zoomOutMax = 8;
    eng::ActionEvent OnZoom;

protected:
    void awake() override;
    void update(float dt) override;

private:
    void zoom(float increment);
    eng::Camera* camera_ = nullptr;
};
