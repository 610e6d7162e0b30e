#pragma once
#include <functional>
#include <string>

#include "board/PathMap.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// A card of the pack list: the pack's picture, name, level range and the stars won in it out of 180, with a
// lock over it while the pack is closed and a trophy once every level of it has been won. Tapping an open
// card selects the pack.
class PackItem : public eng::Behaviour {
public:
    static constexpr int kMaxStars = 180;  // 60 levels of 3 stars

    eng::NodeRef txtName, txtTotalStart, imgIconBackground, txtLevel;
    eng::NodeRef obComplete;  // the trophy: all 60 levels have a result
    eng::NodeRef objLock;     // the lock: the pack is not open
    PathInfor p;
    bool isUnlock = false;
    std::function<void()> OnSelectPack;

    void InitItem(const PathInfor& pack, std::function<void()> onSelect, bool _isUnlock);
    // The card tapped: the click; an open pack becomes the selected one and its levels show.
    void OnPackClick();

    // A card, for InitItem to fill.
    static PackItem* build(eng::Node& parent, std::string name, const eng::Layout& layout);
};
