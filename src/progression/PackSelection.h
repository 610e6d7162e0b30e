#pragma once
#include <vector>

#include "board/PathMap.h"
#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

class PackItem;

// The pack list "PackSelection": a card per pack of the catalogue, in order, open up to the pack of the
// highest open level. A tap on an open card shows that pack's levels (MapSelection); the back button and
// the back key take the player home. The cards are made the first time the list shows and filled again
// from the profile each time it shows.
class PackSelection : public eng::Behaviour {
public:
    static constexpr float kCardHeight = 300, kCardGap = 36;

    PathMap pathMapdata;
    eng::NodeRef rootContent;  // the scroll view's content, where the cards go
    eng::NodeRef scroll;       // the scroll view
    std::vector<PackItem*> listPacks;
    eng::NodeRef mapselection;  // the level list
    bool isInit = false;

    // Shows the list with its cards filled.
    void Show();
    void InitPack();
    // An open card was tapped (its pack is the selected one): the level list takes the list's place.
    void OnSelectMap();
    // The back button and the back key.
    void OnBackClick();

    // The panel, hidden, on the canvas.
    static PackSelection* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0;
};
