#include "shell/kit/PicnhToZoom.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "profile/ControlPlayerUser.h"

void PicnhToZoom::awake() {
    camera_ = node()->get<eng::Camera>();
}

void PicnhToZoom::update(float) {
    const eng::Input* input = eng::Engine::current().input.get();
    if (!input) return;
    // The input measures a pinch only while exactly two fingers are down: the change of their spread.
    zoom(input->pinch() * kPinchScale);
    zoom(input->wheel());
}

void PicnhToZoom::zoom(float increment) {
    if (increment == 0 || !camera_) return;
    // Without a profile owner there is no finished tutorial to read: the board stays as fitted.
    const bool tutorialDone =
        ControlPlayerUser::Instance && ControlPlayerUser::Instance->player.IsFinishTutorial;
    if (!tutorialDone) return;
    const float size = std::clamp(camera_->orthographicSize - increment, zoomOutMin, zoomOutMax);
    if (size == camera_->orthographicSize) return;
    camera_->orthographicSize = size;
    OnZoom.raise();
}
