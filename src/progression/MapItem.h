#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// A tile of the level list: the level's number and picture (IconMap/1/<level>), a lock while the level is
// not open, and the stars of its best result. Tapping an open tile selects the level and plays it.
class MapItem : public eng::Behaviour {
public:
    static constexpr const char* kIconFolder = "IconMap/1/";

    eng::NodeRef txtLevel, imgIconBackground, obLock;
    std::vector<eng::NodeRef> stars;  // the lit stars: the first s show, s the level's best stars
    int level = 0;                    // the level's index from 0 (its number is level + 1)
    bool isUnlock = false;
    std::function<void()> OnselectMap;

    void InitItem(int mapID, std::function<void()> onSelect);
    // A tap: an open level becomes the selected one and the caller's action runs; a closed one does nothing.
    void OnMapClick(int);

    // A tile, for InitItem to fill.
    static MapItem* build(eng::Node& parent, std::string name, const eng::Layout& layout);
};
