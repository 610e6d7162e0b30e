#pragma once
#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"

namespace eng {
class Camera;
}  // namespace eng

// A behaviour on a camera's node that zooms that camera itself. The developer's zoom of every screen leaves
// such a camera to it while it is at work.
class CameraZoom : public eng::Behaviour {
public:
    virtual bool AtWork() const { return isActiveAndEnabled(); }
};

// Zooms a camera: a two-finger pinch or a turn of the mouse wheel moves its orthographic size, within
// zoomOutMin and zoomOutMax. Spreading the fingers, or a wheel turn up, zooms in. OnZoom is raised after
// each change of the size, for what is laid out on the screen through that camera (the tank).
//
// On the board's camera (the camera on its own node) it zooms while the board is shown, once the first-level
// tutorial is finished. A run with --dev has one more, in the kept scene (ZoomEveryScreen), for the main
// camera of whatever screen shows (the home page's); a camera whose own zoom (a CameraZoom) is at work is
// left to it.
class PicnhToZoom : public CameraZoom {
public:
    static constexpr float kPinchScale = 0.01f;  // world units of size per screen pixel of spread
    static constexpr const char* kEveryScreenName = "PicnhToZoom";

    // Makes the kept zoom of every screen once (a second call answers the first).
    static PicnhToZoom* ZoomEveryScreen();
    // The main camera of the screen shown: the live camera named "Main Camera", else the last live camera in
    // drawing order; null when no camera is live.
    static eng::Camera* MainCamera();

    float zoomOutMin = 4;
    float zoomOutMax = 8;
    eng::ActionEvent OnZoom;

    // The board's zoom is at work while the board is shown.
    bool AtWork() const override;

protected:
    void awake() override;
    void update(float dt) override;

private:
    // The camera this zoom moves now, or null.
    eng::Camera* Target() const;
    void zoom(eng::Camera& camera, float increment);
    eng::Camera* camera_ = nullptr;  // its own node's; null for the zoom of every screen
};
