#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The background view: shows the player's background, the picture "background/BG_<backGroundID>", on an
// image of the canvas (the home page) or a sprite of the world (behind the board). It shows it when it
// starts and at every OnBackGroundChange, which it hears from its start for as long as it lives, shown or
// hidden. A background without a picture logs "null" and leaves the picture shown as it was.
class ChangeBackGround : public eng::Behaviour {
public:
    eng::NodeRef imgBackGround;  // the node with the Image or the Sprite
    // The picture goes while the view is hidden and comes again, the current one, when it shows: for a page
    // that stays hidden for long stretches.
    bool letGoWhileHidden = false;

    void OnChangeBackGround();

    // The picture of a background id ("background/BG_3").
    static std::string PicturePath(int id);
    // The middle of a picture of `size` pixels in the proportions of `box`: the part that fills the box
    // without stretching the picture.
    static eng::Rect CoverSource(eng::Vec2 size, eng::Vec2 box);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void Show(const eng::TexturePtr& picture);
    bool HasPicture() const;

    bool started_ = false;
    bool stale_ = false;  // let go, or changed while hidden: shown again when the view shows
};
