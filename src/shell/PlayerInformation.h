#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The player panel: the name (editable), the avatar and the totals — coins, stars won, hints, undos and
// shuffles. Opened by the canvas (ShowInforPlayer); it slides in, and out when closed.
class PlayerInformation : public eng::Behaviour {
public:
    // The longest name stored, in characters (Unicode code points: "Nguyễn Văn" is 10).
    static constexpr std::size_t kMaxNameLength = 10;
    // The avatar chooser, by its name among the canvas's shown panels.
    static constexpr const char* kChooser = "ChangeAvatar";

    eng::NodeRef tranAnim;  // the sliding body
    eng::NodeRef txtName;   // the name field
    eng::NodeRef imgAvatar;
    eng::NodeRef txtCoin, txtTotalStart, txtTotalHint, txtTotalUndo, txtTotalShuffle;

    // Shows the panel: each time it is shown it slides in with the profile's name, totals and avatar.
    void ShowPlayerInfor();
    void InitPlayerInfor();
    void UpdatePlayerIcon();
    void UpdatePlayerName();
    // The name field's edit ended: a name of 1 to kMaxNameLength characters is stored; the field then shows
    // the stored name, whether the new one was taken or not.
    void OnEndEdit(const std::string& text);
    void OnChangeAvatarClick();
    void OnCloseClick();
    void MoveOutPopup();

    nlohmann::ordered_json State() const;

    // The panel "PlayerInformation", hidden, on the canvas.
    static PlayerInformation* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0;
    bool closing_ = false;  // the close slide runs: presses of close wait for its end
};
