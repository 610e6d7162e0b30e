#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/storage/Json.h"
#include "platform/ui/Controls.h"

// What the shown panels share: the back-key chain and the list of panels on screen. Every panel, of the
// shell and of the economy alike, adds its back handler here when it is shown (onEnable) and removes it when
// it is hidden (onDisable); the main canvas raises the chain on the back key and starts it afresh with each
// run.
class PanelChain {
public:
    // The back-key chain: all handlers run on one press, in the order the panels were shown, so a panel
    // lying under another checks for that one before it acts.
    inline static eng::ActionEvent OnBackClick;

    // The shown panels, for the state dump: a panel registers itself when it is shown, under its component
    // name, with a function answering its state (or none), and is removed when it is hidden. Registering
    // again moves it to the end; a panel hidden or gone is left out of the answers whatever it did.
    using PanelState = std::function<nlohmann::ordered_json()>;
    static void RegisterPanelState(eng::Node& panel, std::string name, PanelState state = {});
    static void RemovePanelState(const eng::Node& panel);
    // The shown panels' names in the order they were shown, and the states of those that have one, by name.
    static std::vector<std::string> VisiblePanels();
    static nlohmann::ordered_json PanelStates();
    // Whether a panel node is shown now.
    static bool IsShown(const eng::NodeRef& panel);
    // No handler and no panel: a new run, or its canvas gone.
    static void Clear();

private:
    struct ShownPanel {
        eng::NodeRef node;
        std::string name;
        PanelState state;
    };
    inline static std::vector<ShownPanel> shown_;
};
