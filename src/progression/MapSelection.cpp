/*
 * Shows the selected pack's levels as tiles and sends a tapped one on to play. Show runs InitMap,
 * which makes the tiles on its first run and refills them from the profile on every run, then
 * scrolls to the highest open level; Packselected therefore has to be set before Show. A tapped
 * open tile stores its level in the profile and calls OnSelectMap, which hides the list and hands
 * over to ProgressionScreen, while going back shows PackSelection.
 */
#include "progression/MapSelection.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "profile/ControlPlayerUser.h"
#include "progression/ListPage.h"
#include "progression/MapItem.h"
#include "progression/PackCatalogue.h"
#include "progression/PackSelection.h"
#include "progression/ProgressionScreen.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Layout;
using namespace PanelKit;
using PanelPress::On;

}  // namespace

// The back handler and the state report last only while the panel is enabled; onDisable takes both
// away, using the handle kept in back_.
void MapSelection::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &MapSelection::OnBackClick));
    PanelChain::RegisterPanelState(*node(), "MapSelection", [this] {
        nlohmann::ordered_json open = nlohmann::ordered_json::array(),
                               stars = nlohmann::ordered_json::array();
        int pictures = 0;
        for (const MapItem* tile : listPacks) {
            if (tile->isUnlock) open.push_back(tile->level + 1);
            // The boolean adds 0 or 1, so this counts the tiles whose picture is showing.
            pictures += tile->imgIconBackground && tile->imgIconBackground->activeSelf();
            int lit = 0;
            for (const eng::NodeRef& star : tile->stars) lit += star->activeSelf();
            stars.push_back(lit);
        }
        const ControlPlayerUser* owner = ControlPlayerUser::Instance;
        return nlohmann::ordered_json{{"Packselected", owner ? owner->player.Packselected : 0},
                                      {"txtName", txtName->get<eng::Label>()->text},
                                      {"first", listPacks.empty() ? 0 : listPacks.front()->level + 1},
                                      {"last", listPacks.empty() ? 0 : listPacks.back()->level + 1},
                                      {"open", open},
                                      {"stars", stars},
                                      {"pictures", pictures}};
    });
}

void MapSelection::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void MapSelection::Show() {
    node()->setActive(true);
    InitMap();
    if (eng::Node* body = node()->find("Body")) GameUtils::MoveInPopup(*body);
    // The way on: the highest open level, when it is one of this pack's.
    eng::Node* n = scroll.get();
    auto* view = n ? n->get<eng::ScrollView>() : nullptr;
    if (!view || !ControlPlayerUser::Instance) return;
    // Back to the top first, so a pack without the highest open level starts at its first row and
    // not where the last pack was left.
    view->setOffset(0);
    // Turns a level number into a tile index: with 61 as the highest open level, next is 60, the
    // first tile of pack 1 when a pack has 60 levels.
    const int next = ControlPlayerUser::Instance->player.MaxLevelUnlockted - 1;
    for (const MapItem* tile : listPacks)
        if (tile->level == next) {
            view->reveal(tile->node()->get<eng::RectTransform>()->canvasRect());
            // Focus takes a level number, hence + 1. It replaces the focus on the pack's first
            // level that InitMap set.
            icons.Focus(next + 1);
        }
}

void MapSelection::InitMap() {
    const int pack = ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.Packselected : 0;
    const PathInfor* entry = PackCatalogue::Find(pathMapdata, pack);
    eng::setLabelText(txtName.get(), entry ? PackCatalogue::Name(*entry) : std::string());
    eng::Node* content = rootContent.get();
    if (!content) return;
    // Has to come before the loop, whose InitItem calls make the new picture requests.
    icons.Cancel();
    icons.Focus(pack * numberItem + 1);
    for (int i = 0; i < numberItem; ++i) {
        if (!isInit) {
            // Tiles fill row by row: i = 5 gives row 1, column 1. Columns are centred on the
            // content, at x = -375, -125, 125 and 375, and rows start at y = 15 and go on every
            // 330.
            const int row = i / kColumns, column = i % kColumns;
            const Layout at = Layout::at({0.5f, 0}, {kTileWidth, kTileHeight},
                                         {(column - (kColumns - 1) / 2.0f) * (kTileWidth + kGap),
                                          kGap / 2 + row * (kTileHeight + kGap)});
            listPacks.push_back(MapItem::build(*content, "MapItem" + std::to_string(i), at));
        }
        // The index continues across packs: tile 0 of pack 2 gets 120 at 60 levels a pack, which
        // shows as level 121. numberItem must not grow after the first fill, as later runs add no
        // tiles.
        listPacks[static_cast<std::size_t>(i)]->InitItem(i + pack * numberItem,
                                                         On(*this, &MapSelection::OnSelectMap), icons);
    }
    // Not reached when the content node is missing, so a later call can still make the tiles.
    isInit = true;
}

void MapSelection::OnSelectMap() {
    node()->setActive(false);
    eng::log().info("On map item click");
    if (ProgressionScreen::current) ProgressionScreen::current->OnPlayClick();
}

void MapSelection::OnBackClick() {
    PanelPress::Click();
    node()->setActive(false);
    // build leaves packSelection unset; until it is assigned, going back only hides this panel.
    if (eng::Node* n = packSelection.get())
        if (auto* packs = n->get<PackSelection>()) packs->Show();
}

MapSelection* MapSelection::build(eng::Node& canvas) {
    // Division rounded up, so a partly filled last row still gets its height: 60 levels in 4
    // columns give 63 / 4 = 15 rows, and 61 would give 16.
    constexpr int kRows = (rules::kLevelsPerPack + kColumns - 1) / kColumns;
    const ListPage::Nodes page = ListPage::Build(canvas, "MapSelection", kRows * (kTileHeight + kGap));
    auto* list = page.panel->add<MapSelection>();
    list->pathMapdata = PackCatalogue::Read();
    page.back.onClick.add(On(*list, &MapSelection::OnBackClick));
    list->txtName = Text(page.body, "txtName", ListPage::TitleLayout(), "", 72, kDeep, true)->node();
    list->scroll = page.scroll.node();
    list->rootContent = page.scroll.content;
    return list;
}
