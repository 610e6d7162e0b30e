#include "shell/kit/PicnhToZoom.h"

#include <algorithm>
#include <vector>

#include "board/LoadData.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "profile/ControlPlayerUser.h"

namespace {

// The zoom of every screen does not know what a screen shows: its limits only keep a view a view.
constexpr float kEveryScreenMin = 1;
constexpr float kEveryScreenMax = 100;

}  // namespace

PicnhToZoom* PicnhToZoom::ZoomEveryScreen() {
    eng::Node& kept = *eng::Engine::current().scenes.keptScene();
    if (eng::Node* made = kept.find(kEveryScreenName)) return made->get<PicnhToZoom>();
    auto* zoom = kept.createChild(kEveryScreenName)->add<PicnhToZoom>();
    zoom->zoomOutMin = kEveryScreenMin;
    zoom->zoomOutMax = kEveryScreenMax;
    return zoom;
}

eng::Camera* PicnhToZoom::MainCamera() {
    const std::vector<eng::Camera*> live = eng::camerasInOrder(eng::Engine::current().scenes);
    for (eng::Camera* c : live)
        if (c->node()->name() == "Main Camera") return c;
    return live.empty() ? nullptr : live.back();
}

void PicnhToZoom::awake() {
    camera_ = node()->get<eng::Camera>();
}

void PicnhToZoom::update(float) {
    const eng::Input* input = eng::Engine::current().input.get();
    if (!input) return;
    // The input measures a pinch only while exactly two fingers are down: the change of their spread.
    const float pinch = input->pinch() * kPinchScale, wheel = input->wheel();
    if (pinch == 0 && wheel == 0) return;
    eng::Camera* camera = Target();
    if (!camera) return;
    zoom(*camera, pinch);
    zoom(*camera, wheel);
}

bool PicnhToZoom::AtWork() const {
    return CameraZoom::AtWork() && LoadData::Instance && LoadData::Instance->isActiveAndEnabled();
}

eng::Camera* PicnhToZoom::Target() const {
    if (camera_) return AtWork() ? camera_ : nullptr;
    eng::Camera* main = MainCamera();
    if (!main) return nullptr;
    const CameraZoom* own = main->node()->get<CameraZoom>();
    return own && own->AtWork() ? nullptr : main;
}

void PicnhToZoom::zoom(eng::Camera& camera, float increment) {
    if (increment == 0) return;
    if (camera_) {
        // Without a profile owner there is no finished tutorial to read: the board stays as fitted.
        const bool tutorialDone =
            ControlPlayerUser::Instance && ControlPlayerUser::Instance->player.IsFinishTutorial;
        if (!tutorialDone) return;
    }
    const float size = std::clamp(camera.orthographicSize - increment, zoomOutMin, zoomOutMax);
    if (size == camera.orthographicSize) return;
    camera.orthographicSize = size;
    OnZoom.raise();
}
