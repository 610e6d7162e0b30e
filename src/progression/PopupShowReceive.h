#pragma once
#include "board/PathMap.h"
#include "platform/core/Callbacks.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

class PackUnlock;

// The unlock notice "PopupShowReceive": what a win or a purchase opened, with its picture: a tile set
// (kind 0), a background (1) or a pack (2, its card). It slides in with the win sound and closes with its
// button or the back key.
class PopupShowReceive : public eng::Behaviour {
public:
    enum Kind { TileSet = 0, Background = 1, Pack = 2 };

    PathMap pathMapdata;
    eng::NodeRef tranAnim;       // the body
    eng::NodeRef txtContent;     // what was opened
    eng::NodeRef imgTiles;       // a tile set's picture
    eng::NodeRef imgBackground;  // a background's picture
    eng::NodeRef imgMap;         // the node of the pack card
    PackUnlock* packUnlock = nullptr;

    // Opens the notice of a kind: img is the picture of kinds 0 and 1, pack the pack index of kind 2. A kind
    // of no notice shows the notice empty; a pack the catalogue does not have, the text without a card.
    void ShowReceive(eng::TexturePtr img, int type, int pack = 0);
    // The button and the back key.
    void OnCloseClick();

    // The panel, hidden, on the canvas.
    static PopupShowReceive* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0;
    int type_ = -1, pack_ = 0;
    bool leaving_ = false;
};
