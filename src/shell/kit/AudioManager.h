#pragma once
#include <string>
#include <vector>

#include "board/PlayScreen.h"
#include "platform/scene/Behaviour.h"
#include "profile/ProfileHooks.h"

namespace eng {
class AudioSource;
}

// Every sound of the game: the menu music, the in-game music and the effects. The volumes and mutes come
// from the profile's settings. One manager for the whole run, kept across scene loads; a second one
// destroys itself. It is the board's PlaySounds and the profile's ProfileSound while it lives.
class AudioManager : public eng::Behaviour, public PlaySounds, public ProfileSound {
public:
    inline static AudioManager* Instance = nullptr;

    // The authored volumes of the sources the settings never change.
    static constexpr float kMenuVolume = 0.6f;
    static constexpr float kCoinVolume = 0.8f;

    // Sources, made when the manager is created (none while the engine has no audio).
    eng::AudioSource* adioBackground = nullptr;  // in-game music
    eng::AudioSource* adioMenu = nullptr;        // menu music
    eng::AudioSource* audioFx = nullptr;         // every effect
    eng::AudioSource* audioFx1 = nullptr;        // audioFx1 to audioFx4: more coin sounds at once
    eng::AudioSource* audioFx2 = nullptr;
    eng::AudioSource* audioFx3 = nullptr;
    eng::AudioSource* audioFx4 = nullptr;

    // Clips, by asset path.
    std::string musicGame = "audio/musicGame";
    std::string musicMenu = "audio/musicMenu";
    std::string audioWin = "audio/audioWin";
    std::string audioSelect = "audio/audioSelect";
    std::string audioMatch = "audio/audioMatch";
    std::string audioLoose = "audio/audioLoose";
    std::string money = "audio/money";
    std::string fly = "audio/fly";
    std::string star1 = "audio/star1";
    std::string star2 = "audio/star2";
    std::string star3 = "audio/star3";
    std::string Shuffle = "audio/Shuffle";
    std::vector<std::string> audioStars{star1, star2, star3};

    // The stored volumes onto the in-game music and the effect source.
    void InitMusic() override;
    // One effect on audioFx, unless effects are muted.
    void OnPlaySound(const std::string& audio);
    void PlaySoundClick();
    void PlaySoundSelect() override;
    void PlaySoundWin() override;
    void PlaySoundMatch() override;
    void PlaySoundLoose() override;
    void PlayFly() override;
    void PlayShuffle() override;
    void PlayAudioStar(int star);
    void PlayStar1Win();
    void PlayStar2Win();
    void PlayStar3Win();
    // A coin on the first of the five effect sources that is silent; dropped when all five sound.
    void PlayMoney();
    // The in-game music, or its pause when music is muted.
    void OnPlayMusic();
    void PlayMenuSoundStopMusic();
    void StopMenuSoundPlayMusic();
    void StopMusicBackground();
    void ChangeVolumeMusic(float value);
    void ChangeVolumeAudioFx(float value);

protected:
    void awake() override;
    void onDestroy() override;
};
