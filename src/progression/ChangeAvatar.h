#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// One avatar of the chooser ("AvatarItem"): its picture and its selection mark; a tap plays the click and
// hands its index to the chooser.
class AvatarItem : public eng::Behaviour {
public:
    eng::NodeRef img;
    eng::NodeRef objSelect, objCheck;  // the selection: a disc behind the picture, a check over it
    int id = 0;
    std::function<void(int)> OnClick;
    bool isInit = false;

    void InitItem(int index, std::function<void(int)> onClick, bool selected);
    void ShowSelect(bool selected);
    void OnItemClick();
};

// The avatar chooser ("ChangeAvatar"): every avatar picture (ImageManager's), the player's marked; a tap
// chooses one at once (saved, and told through the hub's OnAvatarChange) and the chooser stays open until
// it is closed, by its button or the back key.
class ChangeAvatar : public eng::Behaviour {
public:
    eng::NodeRef tranAnim;  // the body
    eng::NodeRef rootItems;
    std::vector<AvatarItem*> listAvatar;  // in avatar order

    void ShowChangeAvatar();
    void OnSelectItem(int id);
    // The close button and the back key.
    void OnCloseClick();

    // The panel, hidden, on the canvas.
    static ChangeAvatar* build(eng::Node& canvas);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void MarkSelection(int id);

    eng::ActionEvent::Handle back_ = 0;
    bool leaving_ = false;
};
