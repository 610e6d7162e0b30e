#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

class LevelIcons;

// A tile of the level list: the level's number and picture (LevelIcons), a lock while the level is not
// open, and the stars of its best result. Tapping an open tile selects the level and plays it.
class MapItem : public eng::Behaviour {
public:
    eng::NodeRef txtLevel, imgIconBackground, obLock;
    std::vector<eng::NodeRef> stars;  // the lit stars: the first s show, s the level's best stars
    int level = 0;                    // the level's index from 0 (its number is level + 1)
    bool isUnlock = false;
    std::function<void()> OnselectMap;

    // Fills the tile for the level of index mapID; its picture shows once `icons` has it.
    void InitItem(int mapID, std::function<void()> onSelect, LevelIcons& icons);
    // A tap: an open level becomes the selected one and the caller's action runs; a closed one does nothing.
    void OnMapClick(int);

    // A tile, for InitItem to fill.
    static MapItem* build(eng::Node& parent, std::string name, const eng::Layout& layout);
};
