/*
 * Builds a page of two lists under a bar of two tab buttons and keeps them in step: which list is
 * on, which button is lit and which tab is remembered. A press goes through its click method to
 * ShowTab, which alone changes that state once the page is built. Filling a list is left to
 * TilesUIPanel, which loads its entries when it is switched on. While enabled, the page also
 * offers a state report, read from the lists at the moment of asking.
 */
#include "progression/Inventory.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "progression/InventoryTilesUIPanel.h"
#include "services/Analytics.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::On;

// Under the home page's top bar, which the tab leaves free.
constexpr float kTop = 206;
// Sets both the bar's height and where the content begins: 136 plus a gap of 24 puts the content
// 160 below the page's top.
constexpr float kTabsHeight = 136;

// A tab button over half of the bar: its two looks, its icon and its caption.
eng::Node* TabButton(eng::Node& bar, std::string name, float from, const char* glyph, std::string key,
                     std::string english, std::function<void()> onClick) {
    // A start of 0 spans the left half of the bar, 0.5 the right half. The size of -16 about a
    // middle pivot leaves 8 free on each side.
    eng::Node* n =
        eng::ui::element(bar, std::move(name), {{from, 0}, {from + 0.5f, 1}, {0.5f, 0.5f}, {-16, -16}, {}});
    n->add<eng::Button>()->onClick.add(std::move(onClick));
    auto* state = n->add<ButtonState>();
    // Both looks are built switched on; the first ShowTab, called from start, leaves one of them
    // on.
    state->objectInactive = Plate(*n, "objectInactive", Layout::stretch(), Color::rgba255(250, 246, 255),
                                  Color::rgba255(232, 222, 252), Color::rgba255(196, 176, 236), 52)
                                ->node();
    state->objectActive = Plate(*n, "objectActive", Layout::stretch(), Color::rgba255(255, 216, 110),
                                Color::rgba255(243, 166, 38), Color::rgba255(255, 240, 190), 52)
                              ->node();
    Picture(*n, "Icon", Layout::at({0, 0.5f}, {84, 84}, {34, 0}), glyph);
    Look::Localised(*n, "Caption", Layout::stretch(130, 8, 24, 12), std::move(key), std::move(english), 44,
                    kDeep, true);
    return n;
}

}  // namespace

void ButtonState::SetActive(bool active) {
    objectActive.setActive(active);
    objectInactive.setActive(!active);
}

void Inventory::start() {
    ShowTab(kTilesTab);
}

// The report captures this, so it must not outlive the page: onDisable takes it back by the same
// node. A list that is gone is reported as an empty array.
void Inventory::onEnable() {
    PanelChain::RegisterPanelState(*node(), "Inventory", [this] {
        const TilesUIPanel* tiles = List(objTiles);
        const TilesUIPanel* themes = List(objThemes);
        return nlohmann::ordered_json{
            {"tab", shown_},
            {"tiles", tiles ? tiles->State() : nlohmann::ordered_json::array()},
            {"backgrounds", themes ? themes->State() : nlohmann::ordered_json::array()}};
    });
}

void Inventory::onDisable() {
    PanelChain::RemovePanelState(*node());
}

TilesUIPanel* Inventory::List(const eng::NodeRef& ref) const {
    eng::Node* n = ref.get();
    return n ? n->get<TilesUIPanel>() : nullptr;
}

// The tab number is also the index in listBtnStage: tab 1 hides the tile sets, shows the
// backgrounds and lights button 1 only. A number of neither tab would hide both lists. The tab
// already shown is not treated apart, so pressing it again still sends its event.
void Inventory::ShowTab(int tab) {
    shown_ = tab;
    objTiles.setActive(tab == kTilesTab);
    objThemes.setActive(tab == kThemesTab);
    for (std::size_t i = 0; i < listBtnStage.size(); ++i)
        if (eng::Node* n = listBtnStage[i].get())
            if (auto* button = n->get<ButtonState>()) button->SetActive(static_cast<int>(i) == tab);
}

void Inventory::OnTilesClick() {
    PanelPress::Click();
    ShowTab(kTilesTab);
    Analytics::SendEvent("inventory_tiles_click", {});
}

void Inventory::OnThemeClick() {
    PanelPress::Click();
    ShowTab(kThemesTab);
    Analytics::SendEvent("inventory_them_click", {});
}

Inventory* Inventory::build(eng::Node& tab) {
    eng::Node* page = eng::ui::element(tab, "Inventory", Layout::stretch(36, kTop, 36, 24));
    auto* inventory = page->add<Inventory>();

    eng::Node& bar = *Plate(*page, "Tabs", Layout::top(kTabsHeight), Color::rgba255(70, 46, 150, 200),
                            Color::rgba255(46, 30, 92, 200), Color::rgba255(255, 201, 77), 68)
                          ->node();
    // The order must follow kTilesTab and kThemesTab, since ShowTab compares a button's index with
    // the tab.
    inventory->listBtnStage = {
        TabButton(bar, "btnTiles", 0, Glyph::kTiles, "IV_Tiles", "Tile sets",
                  On(*inventory, &Inventory::OnTilesClick)),
        TabButton(bar, "btnThemes", 0.5f, Glyph::kBackgrounds, "IV_Themes", "Backgrounds",
                  On(*inventory, &Inventory::OnThemeClick)),
    };

    eng::Node& content = *Plate(*page, "Content", Layout::stretch(0, kTabsHeight + 24, 0, 0), Look::kCream,
                                Color::rgba255(244, 232, 212), Color::rgba255(222, 200, 170), 56)
                              ->node();
    // Inside the plate's rim, which grows with the plate's height (3.5 % of it).
    eng::Node& lists =
        *eng::ui::element(content, "Lists", {{0, 0.04f}, {1, 0.96f}, {0.5f, 0.5f}, {-140, 0}, {}});
    TilesUIPanel* tiles = TilesUIPanel::build(lists, "objTiles", true);
    // Columns must stay above zero, as CellLayout divides by it. The aspect is height over width:
    // an entry 300 wide is 192 high here and 480 high among the backgrounds.
    tiles->columns = 2;
    tiles->rows = 4;
    tiles->cellAspect = 0.64f;
    TilesUIPanel* themes = TilesUIPanel::build(lists, "objThemes", false);
    themes->columns = 3;
    themes->rows = 3;
    themes->cellAspect = 1.6f;
    inventory->objTiles = tiles->node();
    inventory->objThemes = themes->node();
    // Only the tile sets are filled when the page first shows.
    themes->node()->setActive(false);
    return inventory;
}
