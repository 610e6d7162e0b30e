#include "platform/ui/OpacityGroup.h"

#include "platform/scene/Node.h"

namespace eng {

float groupAlpha(const Node& node) {
    float a = 1;
    for (const Node* n = &node; n; n = n->parent())
        if (auto* g = n->get<OpacityGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

bool groupInteractable(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (auto* g = n->get<OpacityGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace eng
