#pragma once
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

// Every sound of the game: the menu music, the in-game music and the effects. The volumes and mutes come
// from the profile's settings. One manager for the whole run, kept across scene loads; a second one
// destroys itself.
class AudioManager : public eng::Behaviour {
public:
    inline static AudioManager* Instance = nullptr;

    // Clips, by asset path.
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
    std::vector<std::string> audioStars;

    void InitMusic();
    void OnPlaySound(const std::string& audio);
    void PlaySoundClick();
    void PlaySoundSelect();
    void PlaySoundWin();
    void PlaySoundMatch();
    void PlaySoundLoose();
    void PlayFly();
    void PlayShuffle();
    void PlayAudioStar(int star);
    void PlayStar1Win();
    void PlayStar2Win();
    void PlayStar3Win();
    void PlayMoney();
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
