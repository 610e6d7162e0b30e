#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

class TilesUIPanel;

// A tab button of the inventory ("ButtonState"): one look while its tab is shown, another while it is not.
class ButtonState : public eng::Behaviour {
public:
    eng::NodeRef objectActive, objectInactive;
    void SetActive(bool active);
};

// The inventory page ("Inventory") of the home page's inventory tab: the tile sets and the backgrounds, each
// a list (TilesUIPanel), one shown at a time under two tab buttons; the tile sets first.
class Inventory : public eng::Behaviour {
public:
    static constexpr int kTilesTab = 0;
    static constexpr int kThemesTab = 1;

    eng::NodeRef objTiles, objThemes;        // the two lists
    std::vector<eng::NodeRef> listBtnStage;  // the tab buttons in tab order, each with a ButtonState

    // The tab buttons: the click, the tab, its event.
    void OnTilesClick();
    void OnThemeClick();
    // Shows the tab's list, hides the other and lights its button.
    void ShowTab(int tab);

    // The page on the home page's inventory tab `tab`.
    static Inventory* build(eng::Node& tab);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    TilesUIPanel* List(const eng::NodeRef& ref) const;
    int shown_ = kTilesTab;
};
