/*
 * Climbs from a node through its parents; one enabled group that is not interactable blocks it.
 */
#include "platform/ui/OpacityGroup.h"

#include "platform/scene/Node.h"

namespace eng {

bool groupInteractable(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (auto* g = n->get<OpacityGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace eng
