/*
 * Serves the tile sets and the backgrounds with the same code, isTiles choosing the shared list,
 * the player's selected id and the calls made. LoadUI moves open entries to the front of the
 * shared list and fills one cell per entry, so cell i and list entry i belong together. Cells hold
 * copies, so a change to the list must be carried over to them. Taps come back through the
 * callbacks given to the cells; choosing or buying changes the player, saves, and brings the marks
 * or cells up to date.
 */
#include "progression/InventoryTilesUIPanel.h"

#include <algorithm>
#include <string>

#include "board/ResourceHelper.h"
#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "profile/ControlPlayerUser.h"
#include "progression/InventoryItems.h"
#include "progression/ProgressionScreen.h"
#include "services/Analytics.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Layout;
using eng::Vec2;

// The room between two entries, and between the entries and the grid's edge.
constexpr float kGap = 30;

void Send(const char* event, int id) {
    Analytics::SendEvent(event, {"itemID", std::to_string(id)});
}

bool Owns(const std::vector<int>& owned, int id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// The pointer leads into the shared list: writing through it changes the entry for all its users,
// and after LoadUI reorders the list it may point at another entry.
DataBg* Entry(std::vector<DataBg>& list, int id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const DataBg& e) { return e.IdBg == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void TilesUIPanel::onEnable() {
    LoadUI();
    cloud_ = GameEvent::Instance()->LoginPlayfabsAndGetUserSuccess.add(
        PanelPress::On(*this, &TilesUIPanel::Refill));
}

void TilesUIPanel::onDisable() {
    GameEvent::Instance()->LoginPlayfabsAndGetUserSuccess.remove(cloud_);
}

std::vector<DataBg>* TilesUIPanel::List() const {
    ResourceHelper* resources = ResourceHelper::Instance;
    if (!resources) return nullptr;
    return isTiles ? &resources->listTiles : &resources->listDataBg;
}

// Without a player the answer is -1, which marks nothing as long as no entry has that id.
int TilesUIPanel::Selected() const {
    const ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return -1;
    return isTiles ? owner->player.tilesID : owner->player.backGroundID;
}

void TilesUIPanel::LoadUI() {
    std::vector<DataBg>* list = List();
    eng::Node* content = rootContent.get();
    if (!list || !content) return;
    if (!isTiles)
        if (const ControlPlayerUser* owner = ControlPlayerUser::Instance) {
            // Stars open backgrounds here, as they are counted now; a background is never locked again.
            const int total = owner->GetAllStartArchieve();
            // With 40 stars a background asking 30 opens; one asking 50 stays as it was unless the
            // player already owns it.
            for (DataBg& bg : *list)
                if (total >= bg.ItemData.starrequire || Owns(owner->player.listbackgroundUnlock, bg.IdBg))
                    bg.IsUnlocked = true;
        }
    // Stable, so each group keeps its order: 1 open, 2 locked, 3 open becomes 1, 3, 2. A bought
    // entry therefore moves forward at the next LoadUI, not at once.
    std::stable_partition(list->begin(), list->end(), [](const DataBg& e) { return e.IsUnlocked; });
    for (std::size_t i = 0; i < list->size(); ++i) {
        const int at = static_cast<int>(i);
        // Cells are used again by position and placed anew, because the grid's size or the number
        // of entries may have changed. Placing comes before InitItem, which needs the cell's size.
        if (i == listItems.size())
            listItems.push_back(Items::build(*content, "Item" + std::to_string(i), CellLayout(at)));
        else
            eng::place(*listItems[i]->node(), CellLayout(at));
        listItems[i]->node()->setActive(true);
        listItems[i]->InitItem((*list)[i], [this](const DataBg& d) { OnClickBackground(d); },
                               [this](const DataBg& d) { OnBuyItem(d); });
    }
    for (std::size_t i = list->size(); i < listItems.size(); ++i) listItems[i]->node()->setActive(false);
    isInit = true;
    MarkSelection();
}

// Unlike LoadUI, this counts no stars, reorders nothing and makes no cells: the entries are
// redrawn where they stand.
void TilesUIPanel::Refill() {
    const std::vector<DataBg>* list = List();
    if (!list) return;
    for (std::size_t i = 0; i < listItems.size() && i < list->size(); ++i) {
        Items& item = *listItems[i];
        item.InitItem((*list)[i], item.OnClick, item.OnBuyItem);
    }
    MarkSelection();
}

// A cell never filled holds a blank entry whose id might match, hence the test of isInit.
void TilesUIPanel::MarkSelection() {
    const int selected = Selected();
    for (Items* item : listItems) item->ShowSelect(item->isInit && item->data.IdBg == selected);
}

// Handles the taps of both lists. The lock is judged by the cell's copy, which OnBuyItem updates
// after a purchase. The marks are then read back from the player, so a tap on a locked entry
// leaves the selection as it was.
void TilesUIPanel::OnClickBackground(const DataBg& data) {
    if (data.IsUnlocked) {
        SetBg(data.IdBg);
        Send("current_select_background", data.IdBg);
        if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->SaveData();
    } else {
        eng::log().info("show popup not unlock");
    }
    MarkSelection();
}

void TilesUIPanel::SetBg(int index) {
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    if (isTiles) {
        owner->SetTileID(index);
        Send("current_select_tiles", index);
    } else {
        owner->SetBackGroundID(index);
        // Raised after the id is set, so a listener that asks the player gets the new background.
        GameEvent::Instance()->OnBackGroundChange.raise();
    }
}

void TilesUIPanel::OnBuyItem(const DataBg& obj) {
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    std::vector<DataBg>* list = List();
    // Looked up by id in the shared list, so price and lock are the list's present ones and not
    // the cell's copy.
    DataBg* entry = list ? Entry(*list, obj.IdBg) : nullptr;
    if (!owner || !entry) return;
    const ThemePreviewItem& item = entry->ItemData;
    // On sale: locked, with a price and no stars asked. A press that reaches a bought entry pays nothing.
    if (entry->IsUnlocked || item.prices <= 0 || item.starrequire > 0) {
        eng::log().info("not for sale: " + std::to_string(entry->IdBg));
        return;
    }
    // A balance equal to the price is enough: 500 coins buy an entry at 500 and leave 0.
    if (owner->player.coint < item.prices) {
        if (ProgressionScreen::current) ProgressionScreen::current->ShowNotEnoughCoin({});
        eng::log().info("Buy failed");
    } else {
        owner->AddCoin(-item.prices);
        entry->IsUnlocked = true;
        if (isTiles)
            owner->AddTiles(entry->IdBg);
        else
            owner->AddBackGround(entry->IdBg);
        // Saving waits until the coins are taken and the entry is added, so that both go into the
        // same save.
        owner->SaveData();
        // The cells' copies still say locked; without this the bought entry would keep its lock
        // and refuse taps until the next fill.
        for (Items* shown : listItems)
            if (const DataBg* now = Entry(*list, shown->data.IdBg)) {
                shown->data.IsUnlocked = now->IsUnlocked;
                shown->ReFreshItem();
            }
        if (isTiles) {
            Send("inventory_tiles_buyitem", entry->IdBg);
            eng::Renderer* renderer = eng::Engine::current().renderer.get();
            if (ProgressionScreen::current)
                ProgressionScreen::current->ShowPopupReceive(
                    renderer ? renderer->textures().asset(item.previewSprite) : nullptr, 0, 0);
        } else {
            Send("inventory_background_buyitem", entry->IdBg);
        }
    }
    // Raised after a purchase refused for lack of coins too, but not for an entry that was not for
    // sale.
    GameEvent::Instance()->UpdateUICurrency.raise();
}

// A slot is an entry plus one gap, sized by the tighter of width and height. For 2 columns, 4
// rows, an aspect of 0.64 and an area of 890 by 1310, the width allows (890 - 30) / 2 = 430 and
// the height about 483, so the slot is 430 and an entry 400 by 256. The block starts at 30, 98,
// and entry 3, in column 1 of row 1, lands at 460, 384.
Layout TilesUIPanel::CellLayout(int i) const {
    const eng::Node* content = rootContent.get();
    const auto* rect = content ? content->get<eng::RectTransform>() : nullptr;
    const Vec2 area = rect ? rect->size() : Vec2{};
    const std::vector<DataBg>* list = List();
    const int count = list ? static_cast<int>(list->size()) : 0;
    const auto across = static_cast<float>(columns);
    // Rows are a minimum: 9 entries in 2 columns need 5, and the entries may shrink to fit them.
    const auto down = static_cast<float>(std::max(rows, (count + columns - 1) / columns));
    // Entries of the list's proportions, as large as the grid holds them, the block in its middle.
    const float slot =
        std::min((area.x - kGap) / across, ((area.y - kGap) / down - kGap) / cellAspect + kGap);
    const Vec2 step{slot, (slot - kGap) * cellAspect + kGap};
    // The last slot's gap lies outside the block, so one gap is added back before halving the free
    // room.
    const Vec2 origin{(area.x - step.x * across + kGap) / 2, (area.y - step.y * down + kGap) / 2};
    return Layout::at({0, 0}, {step.x - kGap, step.y - kGap},
                      {origin.x + step.x * static_cast<float>(i % columns),
                       origin.y + step.y * static_cast<float>(i / columns)});
}

// Reports the cells as they stand, hidden surplus ones included. The mark's own switch is read, so
// the selection is reported even while the list is not shown.
nlohmann::ordered_json TilesUIPanel::State() const {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const Items* item : listItems) {
        const eng::Node* select = item->objSelect.get();
        items.push_back({{"IdBg", item->data.IdBg},
                         {"IsUnlocked", item->data.IsUnlocked},
                         {"selected", select && select->activeSelf()}});
    }
    return items;
}

TilesUIPanel* TilesUIPanel::build(eng::Node& parent, std::string name, bool isTiles) {
    eng::Node* panel = eng::ui::element(parent, std::move(name), Layout::stretch());
    auto* list = panel->add<TilesUIPanel>();
    list->isTiles = isTiles;
    list->rootContent = eng::ui::element(*panel, "rootContent", Layout::stretch());
    return list;
}
