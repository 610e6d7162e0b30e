#pragma once
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

namespace eng {

// Visits the active nodes of every scene in tree order (a node before its children). The visitor answers
// whether to go into the node's children.
template <class Visit>
void walkActive(Node& node, Visit& visit) {
    if (!node.activeSelf() || node.destroyed()) return;
    if (!visit(node)) return;
    for (const auto& c : node.children()) walkActive(*c, visit);
}

template <class Visit>
void walkActive(const SceneManager& scenes, Visit visit) {
    for (Node* s : scenes.scenes()) walkActive(*s, visit);
}

}  // namespace eng
