/*
 * Plays two looping music tracks and the sound effects through sources that awake creates
 * together, or not at all when the engine has no audio. That is why a null check on one source can
 * stand for the others. Mutes are read from the profile at each play, while volumes reach the
 * sources only through InitMusic and the ChangeVolume methods.
 */
#include "shell/kit/AudioManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "profile/ControlPlayerUser.h"

namespace {

// The profile's settings; the defaults before the profile owner exists.
PlayerSetting settings() {
    // Read afresh at each call, so a changed mute applies from the next sound on.
    return ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.playerSetting : PlayerSetting{};
}

}  // namespace

void AudioManager::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    PlaySounds::current = this;
    ProfileSound::current = this;
    auto& engine = eng::Engine::current();
    // The instance is already claimed here, so callers still find a manager; its methods return
    // early on the null sources.
    if (!engine.audio) {
        eng::log().warning("AudioManager: the engine has no audio, every sound is skipped");
        return;
    }
    eng::Audio& audio = *engine.audio;
    adioBackground = &audio.source("adioBackground");
    adioBackground->setClip(musicGame);
    adioBackground->setLoop(true);
    adioMenu = &audio.source("adioMenu");
    adioMenu->setClip(musicMenu);
    adioMenu->setLoop(true);
    adioMenu->setVolume(kMenuVolume);
    audioFx = &audio.source("audioFx");
    // Pointers to the four members, so the loop can fill them in: i = 0 makes the source named
    // audioFx1, i = 3 audioFx4.
    eng::AudioSource** coins[] = {&audioFx1, &audioFx2, &audioFx3, &audioFx4};
    for (int i = 0; i < 4; ++i) {
        *coins[i] = &audio.source("audioFx" + std::to_string(i + 1));
        (*coins[i])->setVolume(kCoinVolume);
    }
}

void AudioManager::onDestroy() {
    eng::releaseInstance(Instance, this);
    eng::releaseInstance(PlaySounds::current, static_cast<const PlaySounds*>(this));
    eng::releaseInstance(ProfileSound::current, static_cast<const ProfileSound*>(this));
}

void AudioManager::InitMusic() {
    // audioFx also vouches for adioBackground, since awake sets both or neither.
    if (!audioFx) return;
    const PlayerSetting s = settings();
    adioBackground->setVolume(s.soundMusicVolum);
    audioFx->setVolume(s.fxVolume);
}

void AudioManager::OnPlaySound(const std::string& audio) {
    if (settings().isMuteFx) {
        eng::log().info("bị mute object");
        return;
    }
    if (audioFx) audioFx->playOneShot(audio);
}

void AudioManager::PlaySoundClick() {
    OnPlaySound(audioSelect);
}
void AudioManager::PlaySoundSelect() {
    OnPlaySound(audioSelect);
}
void AudioManager::PlaySoundWin() {
    OnPlaySound(audioWin);
}
void AudioManager::PlaySoundMatch() {
    OnPlaySound(audioMatch);
}
void AudioManager::PlaySoundLoose() {
    OnPlaySound(audioLoose);
}
void AudioManager::PlayFly() {
    OnPlaySound(fly);
}
void AudioManager::PlayShuffle() {
    OnPlaySound(Shuffle);
}
void AudioManager::PlayStar1Win() {
    OnPlaySound(star1);
}
void AudioManager::PlayStar2Win() {
    OnPlaySound(star2);
}
void AudioManager::PlayStar3Win() {
    OnPlaySound(star3);
}

// star counts from 0: with the default list 0 plays star1, 2 plays star3, and 3 is logged and
// skipped. A negative value must be refused before the cast to an unsigned index.
void AudioManager::PlayAudioStar(int star) {
    if (star < 0 || star >= static_cast<int>(audioStars.size())) {
        eng::log().warning("AudioManager: no star sound " + std::to_string(star));
        return;
    }
    OnPlaySound(audioStars[static_cast<std::size_t>(star)]);
}

void AudioManager::PlayMoney() {
    // The mute is checked here because this method plays on the sources directly instead of
    // through OnPlaySound.
    if (settings().isMuteFx || !audioFx) return;
    // If audioFx and audioFx1 are still sounding, the next coin goes to audioFx2.
    for (eng::AudioSource* s : {audioFx, audioFx1, audioFx2, audioFx3, audioFx4}) {
        if (!s->isPlaying()) {
            s->playOneShot(money);
            return;
        }
    }
}

// A mute changed while the music plays takes effect only when this is called again.
void AudioManager::OnPlayMusic() {
    if (!adioBackground) return;
    if (settings().isMuteSound)
        adioBackground->pause();
    else
        adioBackground->play();
}

void AudioManager::PlayMenuSoundStopMusic() {
    if (!adioMenu) return;
    // The muted path returns without touching adioBackground, which is why StopMusicBackground
    // stops that source itself first.
    if (settings().isMuteSound) {
        adioMenu->pause();
        return;
    }
    adioMenu->play();
    adioBackground->stop();
}

void AudioManager::StopMenuSoundPlayMusic() {
    if (!adioMenu) return;
    adioMenu->stop();
    OnPlayMusic();
}

void AudioManager::StopMusicBackground() {
    if (!adioBackground) return;
    adioBackground->stop();
    PlayMenuSoundStopMusic();
}

// Changes the source only; the profile's stored volume is not written, so InitMusic would put the
// stored one back.
void AudioManager::ChangeVolumeMusic(float value) {
    if (adioBackground) adioBackground->setVolume(value);
}

void AudioManager::ChangeVolumeAudioFx(float value) {
    if (audioFx) audioFx->setVolume(value);
}
