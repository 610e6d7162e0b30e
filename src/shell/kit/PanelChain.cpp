/*
 * Keeps the shown panels in one static list, in order of registration, and answers queries by
 * filtering it through IsShown, so an entry whose node is hidden or gone is passed over.
 */
#include "shell/kit/PanelChain.h"

#include <algorithm>

#include "platform/scene/Node.h"

void PanelChain::RegisterPanelState(eng::Node& panel, std::string name, PanelState state) {
    RemovePanelState(panel);
    shown_.push_back({eng::NodeRef(&panel), std::move(name), std::move(state)});
}

void PanelChain::RemovePanelState(const eng::Node& panel) {
    // Entries whose node no longer exists are swept out along with the panel asked for.
    std::erase_if(shown_, [&](const ShownPanel& p) { return !p.node.get() || p.node.get() == &panel; });
}

std::vector<std::string> PanelChain::VisiblePanels() {
    std::vector<std::string> names;
    for (const ShownPanel& p : shown_)
        if (IsShown(p.node)) names.push_back(p.name);
    return names;
}

nlohmann::ordered_json PanelChain::PanelStates() {
    nlohmann::ordered_json states = nlohmann::ordered_json::object();
    for (const ShownPanel& p : shown_)
        if (IsShown(p.node) && p.state) states[p.name] = p.state();
    return states;
}

bool PanelChain::IsShown(const eng::NodeRef& panel) {
    eng::Node* n = panel.get();
    return n && n->activeInHierarchy();
}

void PanelChain::Clear() {
    OnBackClick = {};
    shown_.clear();
}
