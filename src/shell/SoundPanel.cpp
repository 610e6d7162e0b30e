/*
 * Builds the effects and music rows and ties them to the profile's sound settings. A slider move
 * goes through the panel's handler, which writes the volume into the profile and then passes it to
 * the audio manager if there is one. InitValue goes the other way, from the profile to the sliders
 * and icons. What a mute press does comes from the caller, which can refresh the pictures with
 * SetFxIcon and SetMusicIcon.
 */
#include "shell/SoundPanel.h"

#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "profile/ControlPlayerUser.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"

namespace {

using eng::Color;
using eng::Layout;

// Passing false moves the slider without running its handlers, so loading a stored volume doesn't
// write it back or reach the audio manager.
void SetSlider(const eng::NodeRef& ref, float value) {
    if (eng::Node* n = ref.get())
        if (auto* s = n->get<eng::Slider>()) s->setValue(value, false);
}

void SetIcon(const eng::NodeRef& ref, const std::array<eng::TexturePtr, 2>& icons, bool muted) {
    if (eng::Node* n = ref.get())
        if (auto* img = n->get<eng::Image>()) img->texture = icons[muted ? 1 : 0];
}

// A round-ended track with its fill and a knob, as a slider from 0 to 1.
eng::Slider* VolumeSlider(eng::Node& parent, std::string name, const Layout& layout) {
    // Track answers the fill image, so the track itself is the fill's parent; the slider sits on
    // the track and drives the fill and the knob as its parts.
    eng::Image* fill = PanelKit::Track(parent, std::move(name), layout, Color::rgba255(214, 200, 232),
                                       Color::rgba255(150, 118, 230));
    eng::Node& track = *fill->node()->parent();
    auto* slider = track.add<eng::Slider>();
    slider->fillRect = fill->node();
    // The knob is taller than its track: a track 40 high gets a knob of 68, and the corner radius
    // of half that, 34, makes it a circle.
    const float knob = layout.size.y * 1.7f;
    eng::Image* handle = PanelKit::Plate(
        track, "Handle", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {knob, knob}, {}},
        Color::rgba255(255, 216, 110), Color::rgba255(243, 166, 38), Color::rgba255(176, 104, 18), knob / 2);
    slider->handleRect = handle->node();
    return slider;
}

// A row: the caption over the slider, the mute button at the right end; answers the slider.
eng::Slider* SoundRow(eng::Node& body, const char* name, float top, const char* key, const char* english,
                      eng::NodeRef& icon, const char* muteName, std::function<void()> onMute) {
    eng::Node* row = eng::ui::element(body, name, Layout::at({0.5f, 0}, {720, 150}, {0, top}));
    Look::Localised(*row, "Caption", Layout::at({0, 0}, {560, 60}, {10, 0}), key, english, 46,
                    PanelKit::kDeep, true)
        ->hAlign = eng::HAlign::Left;
    // In the row of 720 the slider spans 20 to 540 and the mute button starts at 580, which keeps
    // them 40 apart.
    eng::Slider* slider = VolumeSlider(*row, "Slider", Layout::at({0, 1}, {520, 40}, {20, -30}));
    eng::Node& mute =
        *PanelKit::Plate(*row, muteName, Layout::at({1, 0.5f}, {140, 140}, {0, 0}), Look::kCream,
                         Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 38)
             ->node();
    mute.add<eng::Button>()->onClick.add(std::move(onMute));
    // Both rows start with the sound-on picture; the music row gets its own once SetMusicIcon
    // runs.
    icon = PanelKit::Picture(mute, "Icon", Layout::centred({88, 88}), Glyph::kSoundOn)->node();
    return slider;
}

}  // namespace

// Answers a pointer into the live profile, so writes through it change the profile directly. It is
// looked up afresh on each use rather than kept.
PlayerSetting* SoundPanel::Settings() {
    return ControlPlayerUser::Instance ? &ControlPlayerUser::Instance->player.playerSetting : nullptr;
}

void SoundPanel::InitValue() {
    const PlayerSetting* s = Settings();
    if (!s) return;
    SetSlider(sliderFx, s->fxVolume);
    SetSlider(sliderMusic, s->soundMusicVolum);
    SetFxIcon();
    SetMusicIcon();
}

void SoundPanel::SetFxIcon() {
    if (const PlayerSetting* s = Settings()) SetIcon(imgfx, sprFx, s->isMuteFx);
}

void SoundPanel::SetMusicIcon() {
    if (const PlayerSetting* s = Settings()) SetIcon(imgMusic, sprMusic, s->isMuteSound);
}

void SoundPanel::OnSliderFxChange(float value) {
    PlayerSetting* s = Settings();
    if (!s) return;
    // Stored even without an audio manager; the mute flag is left as it is.
    s->fxVolume = value;
    if (AudioManager::Instance) AudioManager::Instance->ChangeVolumeAudioFx(value);
}

void SoundPanel::OnSliderMusicChange(float value) {
    PlayerSetting* s = Settings();
    if (!s) return;
    s->soundMusicVolum = value;
    if (AudioManager::Instance) AudioManager::Instance->ChangeVolumeMusic(value);
}

void SoundPanel::BuildSoundRows(eng::Node& body, float top, SoundPanel& panel, std::function<void()> onMuteFx,
                                std::function<void()> onMuteMusic) {
    // The order matches SetIcon's index: 0 for on, 1 for muted. Fill these before InitValue, which
    // shows them.
    panel.sprFx = {PanelKit::Emoji(Glyph::kSoundOn), PanelKit::Emoji(Glyph::kSoundOff)};
    panel.sprMusic = {PanelKit::Emoji(Glyph::kMusicOn), PanelKit::Emoji(Glyph::kMusicOff)};
    // The slider handlers hold the panel by reference, so each checks this watch before calling
    // it.
    const eng::Watch life = panel.node()->watch();
    eng::Slider* fx =
        SoundRow(body, "Sound", top, "ST_Sound", "Sound", panel.imgfx, "btnMuteFx", std::move(onMuteFx));
    fx->onValueChanged.add([&panel, life](float v) {
        if (!eng::expired(life)) panel.OnSliderFxChange(v);
    });
    panel.sliderFx = fx->node();
    // Rows are 150 high, so a step of 180 leaves 30 between them.
    eng::Slider* music = SoundRow(body, "Music", top + 180, "ST_Music", "Music", panel.imgMusic,
                                  "btnMuteMusic", std::move(onMuteMusic));
    music->onValueChanged.add([&panel, life](float v) {
        if (!eng::expired(life)) panel.OnSliderMusicChange(v);
    });
    panel.sliderMusic = music->node();
}
