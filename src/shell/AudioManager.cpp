/*
 * Turns the game's sound requests into log lines. Effects with a clip go through OnPlaySound,
 * which logs the clip's path, while the music and volume requests log a line of their own. awake
 * and onDestroy keep Instance on the first manager, which survives scene loads.
 */
#include "shell/AudioManager.h"

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

namespace {
// Until the sources are wired to the audio back end, each request is only written to the log.
void pending(const std::string& what) { eng::Engine::current().log.info("AudioManager: " + what + " (no sources yet)"); }
}  // namespace

void AudioManager::awake() {
    // A duplicate leaves before touching Instance, so callers keep the first manager.
    if (Instance && Instance != this) {
        node()->destroy();
        return;
    }
    Instance = this;
    node()->keepAcrossLoads();
}

void AudioManager::onDestroy() {
    // A destroyed duplicate must not clear the pointer to the first manager.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::InitMusic() { pending("InitMusic"); }
void AudioManager::OnPlaySound(const std::string& audio) { pending("OnPlaySound " + audio); }
void AudioManager::PlaySoundClick() { OnPlaySound(audioSelect); }
void AudioManager::PlaySoundSelect() { OnPlaySound(audioSelect); }
void AudioManager::PlaySoundWin() { OnPlaySound(audioWin); }
void AudioManager::PlaySoundMatch() { OnPlaySound(audioMatch); }
void AudioManager::PlaySoundLoose() { OnPlaySound(audioLoose); }
void AudioManager::PlayFly() { OnPlaySound(fly); }
void AudioManager::PlayShuffle() { OnPlaySound(Shuffle); }
// star is a zero-based index: with three clips 0 to 2 play, while 3 or -1 is ignored; an empty
// list plays nothing.
void AudioManager::PlayAudioStar(int star) {
    if (star >= 0 && star < static_cast<int>(audioStars.size())) OnPlaySound(audioStars[star]);
}
void AudioManager::PlayStar1Win() { OnPlaySound(star1); }
void AudioManager::PlayStar2Win() { OnPlaySound(star2); }
void AudioManager::PlayStar3Win() { OnPlaySound(star3); }
void AudioManager::PlayMoney() { pending("PlayMoney"); }
void AudioManager::OnPlayMusic() { pending("OnPlayMusic"); }
void AudioManager::PlayMenuSoundStopMusic() { pending("PlayMenuSoundStopMusic"); }
void AudioManager::StopMenuSoundPlayMusic() { pending("StopMenuSoundPlayMusic"); }
void AudioManager::StopMusicBackground() { pending("StopMusicBackground"); }
// to_string writes six decimals, so 0.5 is logged as 0.500000.
void AudioManager::ChangeVolumeMusic(float value) { pending("ChangeVolumeMusic " + std::to_string(value)); }
void AudioManager::ChangeVolumeAudioFx(float value) { pending("ChangeVolumeAudioFx " + std::to_string(value)); }
