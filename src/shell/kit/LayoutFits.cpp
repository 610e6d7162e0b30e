/*
 * Sets the node's scale in start from the camera aspect: 0.5 gives 0.5 / 0.5625, about 0.889.
 */
#include "shell/kit/LayoutFits.h"

#include "platform/scene/Node.h"
#include "shell/kit/GameUtils.h"

float UIMatchHeighHelp::ScaleFor(float cameraAspect) {
    return cameraAspect < kReferenceAspect ? cameraAspect / kReferenceAspect : 1.0f;
}

void UIMatchHeighHelp::start() {
    node()->setLocalScale(ScaleFor(GameUtils::CameraAspect()));
}
