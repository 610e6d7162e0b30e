#pragma once
#include <string>
#include <vector>

#include "board/ThemePreviewAsset.h"
#include "platform/core/Callbacks.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/storage/Json.h"
#include "platform/ui/Controls.h"

class Items;

// One list of the inventory ("TilesUIPanel"): the tile sets (isTiles) or the backgrounds of the catalogue,
// the unlocked ones first, in a grid. Each time it shows it fills itself again (a background's stars are
// counted then); a tap on an unlocked entry selects it, a tap on a price buys it with coins. Selections and
// purchases are saved at once.
class TilesUIPanel : public eng::Behaviour {
public:
    bool isTiles = true;
    eng::NodeRef rootContent;       // the grid the entries are laid out in
    std::vector<Items*> listItems;  // the entries made, in list order (children of rootContent)
    bool isInit = false;

    // Entries in a row, and the rows the grid holds without shrinking them.
    int columns = 3;
    int rows = 3;
    // An entry's height to its width.
    float cellAspect = 1;

    // Sorts the list, unlocked first (a background list counts the stars first), and fills the entries.
    void LoadUI();
    // An entry tapped: an unlocked one is selected, a locked one only logged.
    void OnClickBackground(const DataBg& data);
    // A buy button: the price paid and the entry unlocked, or the coin-shortage notice.
    void OnBuyItem(const DataBg& obj);
    // The profile's tile set (with its event) or background (with the hub's OnBackGroundChange).
    void SetBg(int index);

    // The list's state for the dump: each entry's id, lock and selection, in list order.
    nlohmann::ordered_json State() const;

    // A list, shown, under `parent`.
    static TilesUIPanel* build(eng::Node& parent, std::string name, bool isTiles);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<DataBg>* List() const;
    int Selected() const;
    void MarkSelection();
    // The entries again from the list as it stands (a cloud copy merged).
    void Refill();
    eng::Layout CellLayout(int i) const;

    eng::ActionEvent::Handle cloud_ = 0;
};
