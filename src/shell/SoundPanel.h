#pragma once
#include <array>
#include <functional>

#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

struct PlayerSetting;

// What the settings and pause panels share: a slider and a mute icon for the effects and for the music,
// over the profile's sound settings. The panels differ in what a mute press does.
class SoundPanel : public eng::Behaviour {
public:
    eng::NodeRef sliderFx, sliderMusic;  // sliders from 0 to 1
    // The icons of each mute: index 0 shown while not muted, 1 while muted.
    std::array<eng::TexturePtr, 2> sprFx, sprMusic;
    eng::NodeRef imgfx, imgMusic;  // the images showing them

    // The sliders at the stored volumes (their handlers do not run) and the icons at the mutes.
    void InitValue();
    // The stored volume and the source's: effects on audioFx, music on adioBackground.
    void OnSliderFxChange(float value);
    void OnSliderMusicChange(float value);

    // The two rows "Sound" and "Music" of a panel's body, from `top` down, 180 apart: each a caption, a
    // slider and a mute button, wired to `panel`'s handlers.
    static void BuildSoundRows(eng::Node& body, float top, SoundPanel& panel, std::function<void()> onMuteFx,
                               std::function<void()> onMuteMusic);

protected:
    // The profile's settings; null without a profile owner (every handler then does nothing).
    static PlayerSetting* Settings();
    void SetFxIcon();
    void SetMusicIcon();
};
