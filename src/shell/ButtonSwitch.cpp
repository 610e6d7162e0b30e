/*
 * Shows or hides a tab button's highlight by setting its image's alpha to 1 or 0.
 */
#include "shell/ButtonSwitch.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

namespace {

eng::Image* Highlight(const eng::NodeRef& ref) {
    eng::Node* n = ref.get();
    return n ? n->get<eng::Image>() : nullptr;
}

}  // namespace

void ButtonSwitch::OnActive() {
    SetOpacity(1);
}

void ButtonSwitch::OnInactive() {
    SetOpacity(0);
}

// A highlight node that is gone or has no Image is skipped.
void ButtonSwitch::SetOpacity(float alpha) {
    if (eng::Image* img = Highlight(imgStage)) img->color.a = alpha;
}
