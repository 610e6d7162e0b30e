#pragma once
#include <functional>
#include <string>

#include "board/ThemePreviewAsset.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// One entry of an inventory list ("Items"): a tile set's or a background's picture with its lock, its
// selection mark and, while it is locked, the button that buys it or shows the stars it waits for. A tap on
// the entry and a tap on its buy button play the click and hand the entry to the list.
class Items : public eng::Behaviour {
public:
    eng::NodeRef img;          // the entry's previewSprite
    eng::NodeRef objLock;      // shown while locked, with the level that opens the entry
    eng::NodeRef objSelect;    // the selection mark: a ring round the entry
    eng::NodeRef objCheck;     // and a check over its corner
    eng::NodeRef objBtnBuy;    // shown while locked
    eng::NodeRef txtValueBuy;  // the price or the stars asked
    eng::NodeRef iconCurency;  // the coin or the star
    DataBg data;
    std::function<void(const DataBg&)> OnClick, OnBuyItem;
    bool isInit = false;

    void InitItem(const DataBg& dt, std::function<void(const DataBg&)> _onclick,
                  std::function<void(const DataBg&)> _onBuyItem);
    // Lock, buy button and price as data says.
    void ReFreshItem();
    void ShowSelect(bool selected);

    // The entry's taps.
    void OnItemClick();
    void OnBuyClick();

    // An entry, hidden until it is filled, at `layout` in its list.
    static Items* build(eng::Node& parent, std::string name, const eng::Layout& layout);

protected:
    void onEnable() override;

private:
    // The star asked on a background with a star requirement, else the coin price.
    void ShowRequirement();
};
