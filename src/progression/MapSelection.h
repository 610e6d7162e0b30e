#pragma once
#include <vector>

#include "board/PathMap.h"
#include "board/rules/Levels.h"
#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"
#include "progression/LevelIcons.h"

class MapItem;

// The level list "MapSelection": the 60 levels of the selected pack under its name, each a tile with its
// picture, lock and stars, scrolled to show the highest open level when it lies in the pack. A tap on an
// open tile plays that level; the back button and the back key return to the pack list. The tiles are made
// the first time the list shows and filled again for the selected pack each time it shows; a picture that
// has to be drawn comes a frame or a few later.
class MapSelection : public eng::Behaviour {
public:
    static constexpr int kColumns = 4;
    static constexpr float kTileWidth = 220, kTileHeight = 300, kGap = 30;

    PathMap pathMapdata;
    eng::NodeRef rootContent;  // the scroll view's content, where the tiles go
    eng::NodeRef scroll;       // the scroll view
    std::vector<MapItem*> listPacks;
    eng::NodeRef packSelection;  // the pack list
    bool isInit = false;
    int numberItem = rules::kLevelsPerPack;  // tiles per pack
    eng::NodeRef txtName;
    LevelIcons icons;  // the tiles' pictures

    // Shows the list with its tiles filled for the selected pack.
    void Show();
    void InitMap();
    // An open tile was tapped (its level is the selected one): the level plays.
    void OnSelectMap();
    // The back button and the back key: the pack list again.
    void OnBackClick();

    // The panel, hidden, on the canvas.
    static MapSelection* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0;
};
