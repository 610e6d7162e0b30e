/*
 * Shows a card for each catalogue pack and leads from a tapped one to its levels. build reads the
 * catalogue once and keeps it; each Show runs InitPack, which makes the cards the first time and
 * then refills them, so stars and locks follow the profile. A tapped open card stores its pack in
 * the profile and calls OnSelectMap, which swaps this panel for MapSelection.
 */
#include "progression/PackSelection.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollView.h"
#include "profile/ControlPlayerUser.h"
#include "progression/ListPage.h"
#include "progression/MapSelection.h"
#include "progression/PackCatalogue.h"
#include "progression/PackItem.h"
#include "progression/ProgressionScreen.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Layout;
using namespace PanelKit;
using PanelPress::On;

}  // namespace

void PackSelection::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &PackSelection::OnBackClick));
    // The report reads the cards when it is asked for, so it captures this; onDisable removes it
    // together with the back handler.
    PanelChain::RegisterPanelState(*node(), "PackSelection", [this] {
        nlohmann::ordered_json packs = nlohmann::ordered_json::array();
        for (const PackItem* item : listPacks)
            packs.push_back({{"pacckID", item->p.pacckID},
                             {"isUnlock", item->isUnlock},
                             {"stars", item->txtTotalStart->get<eng::Label>()->text},
                             {"complete", item->obComplete->activeSelf()}});
        return nlohmann::ordered_json{{"packs", packs}};
    });
}

void PackSelection::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void PackSelection::Show() {
    node()->setActive(true);
    InitPack();
    if (eng::Node* body = node()->find("Body")) GameUtils::MoveInPopup(*body);
}

void PackSelection::InitPack() {
    // Without a profile the highest open level counts as 1, which leaves only pack 0 open.
    const int max = ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.MaxLevelUnlockted : 1;
    eng::Node* content = rootContent.get();
    if (!content) return;
    for (std::size_t i = 0; i < pathMapdata.listMaps.size(); ++i) {
        if (!isInit) {
            // Half a gap above the first card, then one card and one gap per step: card 0 is at y
            // = 18 and card 1 at 18 + 336 = 354.
            const Layout at =
                Layout::at({0.5f, 0}, {940, kCardHeight}, {0, kCardGap / 2 + i * (kCardHeight + kCardGap)});
            listPacks.push_back(PackItem::build(*content, "PackItem" + std::to_string(i), at));
        }
        // Later runs make no cards, so this stops the loop before it indexes past the ones made on
        // the first run.
        if (i >= listPacks.size()) break;
        const PathInfor& pack = pathMapdata.listMaps[i];
        // Whether a card is open goes by its position i, while its stars and the selected pack go
        // by the entry's pacckID, so the catalogue has to list its packs in id order from 0.
        listPacks[i]->InitItem(pack, On(*this, &PackSelection::OnSelectMap),
                               PackCatalogue::IsOpen(static_cast<int>(i), max));
    }
    isInit = true;
}

void PackSelection::OnSelectMap() {
    eng::log().info("On select map");
    node()->setActive(false);
    // The card has already stored Packselected, which Show reads to fill the level list. Until
    // mapselection is assigned, a tap only hides this panel.
    if (eng::Node* n = mapselection.get())
        if (auto* levels = n->get<MapSelection>()) levels->Show();
}

void PackSelection::OnBackClick() {
    // The panel does not hide itself here; closing it is left to the screen, and without a current
    // screen nothing happens.
    if (ProgressionScreen::current) ProgressionScreen::current->ClosePack();
}

PackSelection* PackSelection::build(eng::Node& canvas) {
    PathMap catalogue = PackCatalogue::Read();
    // Worked out before the catalogue is moved into the list below. Each card brings one full gap,
    // which covers the half gaps at the top and bottom: 5 packs need 5 * 336 = 1680.
    const float height = catalogue.listMaps.size() * (kCardHeight + kCardGap);
    const ListPage::Nodes page = ListPage::Build(canvas, "PackSelection", height);
    auto* list = page.panel->add<PackSelection>();
    list->pathMapdata = std::move(catalogue);
    page.back.onClick.add(On(*list, &PackSelection::OnBackClick));
    Look::Localised(page.body, "Headline", ListPage::TitleLayout(), "PK_Title", "Level packs", 76, kDeep,
                    true);
    list->scroll = page.scroll.node();
    list->rootContent = page.scroll.content;
    return list;
}
