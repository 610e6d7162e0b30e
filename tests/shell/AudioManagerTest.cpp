/*
 * Checks which sources and clips the AudioManager uses for effects, coin sounds and the two music
 * tracks, and how the player's mute flags and volumes steer it. The fixture puts the manager and
 * the profile owner on one engine; tests change the owner's settings directly and then call the
 * manager, which reads them. Effects are followed through the engine's list of one-shots, which
 * grows over a whole test, and music through the state of its two sources. Clips end only when a
 * test advances the engine.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "shell/kit/AudioManager.h"

namespace {

using eng::PlayState;

// The first scene's sound and profile objects on a bare engine with headless audio and the game's clips.
class Sound : public testing::Test {
protected:
    Sound() {
        engine.log.setEcho(false);
        engine.prefs = eng::Prefs::openInMemory(&engine.log);
        engine.assets = std::make_shared<eng::AssetStore>(LARKSPIRE_SOURCE_ASSETS, &engine.log);
        eng::installAudio(engine);
        scene = engine.scenes.createScene("First");
        // Comes after the prefs, assets and audio are in place, and before the profile owner,
        // which applies its stored volumes to the manager as it starts.
        am = scene->createChild("AudioManager")->add<AudioManager>();
        owner = scene->createChild("ControlPlayerUser")->add<ControlPlayerUser>();
    }

    // A reference into the live profile, so a change is there for the manager's next call. It is
    // valid only while the owner component exists.
    PlayerSetting& settings() { return owner->player.playerSetting; }
    const std::deque<std::string>& oneShots() const { return engine.audio->oneShots(); }
    void wait(double seconds) { engine.advance(seconds); }

    eng::Engine engine;
    eng::Node* scene = nullptr;
    // Not owned here: the component belongs to its node, and the node to the engine's scenes.
    AudioManager* am = nullptr;
    ControlPlayerUser* owner = nullptr;
};

TEST_F(Sound, EveryEffectGoesToTheMainSourceInTheOrderPlayed) {
    am->PlaySoundClick();
    am->PlaySoundSelect();
    am->PlaySoundMatch();
    am->PlayFly();
    am->PlayShuffle();
    am->PlaySoundWin();
    am->PlaySoundLoose();
    am->PlayStar1Win();
    am->PlayStar2Win();
    am->PlayStar3Win();
    am->PlayAudioStar(0);
    am->PlayAudioStar(2);
    am->PlayAudioStar(3);  // no such star sound
    // Thirteen calls give twelve entries. Click and select share one clip, and PlayAudioStar
    // counts from 0, so 0 plays star1, 2 plays star3 and 3 adds nothing.
    const std::deque<std::string> expected = {"audio/audioSelect", "audio/audioSelect", "audio/audioMatch",
                                              "audio/fly",         "audio/Shuffle",     "audio/audioWin",
                                              "audio/audioLoose",  "audio/star1",       "audio/star2",
                                              "audio/star3",       "audio/star1",       "audio/star3"};
    EXPECT_EQ(oneShots(), expected);
    EXPECT_TRUE(am->audioFx->isPlaying());
    // Effects played over each other still stay on the main source; the other effect sources are
    // left to the coins.
    EXPECT_FALSE(am->audioFx1->isPlaying());
}

TEST_F(Sound, MutedEffectsAreAllSilentCoinsAndStarsIncluded) {
    settings().isMuteFx = true;
    am->PlaySoundClick();
    am->PlaySoundMatch();
    am->PlaySoundWin();
    am->PlayStar1Win();
    am->PlayStar3Win();
    am->PlayAudioStar(1);
    am->PlayMoney();
    EXPECT_TRUE(oneShots().empty());
    EXPECT_TRUE(engine.log.contains("bị mute object"));
    for (const auto& s : engine.audio->sources()) EXPECT_EQ(s->state(), PlayState::Stopped) << s->name();
}

TEST_F(Sound, UpToFiveCoinSoundsOverlapAndASixthIsDropped) {
    am->PlaySoundClick();  // the main source is busy: the first coin takes the next one
    for (int i = 0; i < 6; ++i) am->PlayMoney();
    // The click holds the main source, so four of the five are free: of six coins four are played
    // and two dropped.
    EXPECT_EQ(std::count(oneShots().begin(), oneShots().end(), "audio/money"), 4);
    for (auto* s : {am->audioFx1, am->audioFx2, am->audioFx3, am->audioFx4}) EXPECT_TRUE(s->isPlaying());

    wait(2);  // every clip has ended
    for (int i = 0; i < 6; ++i) am->PlayMoney();
    // Now all five sources are free, so five of six coins play and the total goes from 4 to 9.
    EXPECT_EQ(std::count(oneShots().begin(), oneShots().end(), "audio/money"), 9);
    for (auto* s : {am->audioFx, am->audioFx1, am->audioFx2, am->audioFx3, am->audioFx4})
        EXPECT_TRUE(s->isPlaying());
}

TEST_F(Sound, MenuAndInGameMusicNeverPlayTogether) {
    EXPECT_EQ(am->adioMenu->state(), PlayState::Stopped) << "nothing plays until a screen asks";
    EXPECT_EQ(am->adioBackground->state(), PlayState::Stopped);
    am->PlayMenuSoundStopMusic();  // the home page
    EXPECT_EQ(am->adioMenu->state(), PlayState::Playing);
    EXPECT_EQ(am->adioBackground->state(), PlayState::Stopped);
    am->StopMenuSoundPlayMusic();  // a level opens
    EXPECT_EQ(am->adioMenu->state(), PlayState::Stopped);
    EXPECT_EQ(am->adioBackground->state(), PlayState::Playing);
    am->StopMusicBackground();  // the win panel's Home button
    // The call does more than stop the in-game music: it starts the menu's as well.
    EXPECT_EQ(am->adioMenu->state(), PlayState::Playing);
    EXPECT_EQ(am->adioBackground->state(), PlayState::Stopped);
    EXPECT_EQ(am->adioMenu->clip(), "audio/musicMenu");
    EXPECT_EQ(am->adioBackground->clip(), "audio/musicGame");
    EXPECT_TRUE(am->adioMenu->loop());
    EXPECT_TRUE(am->adioBackground->loop());
}

TEST_F(Sound, MutedMusicPausesTheSourceThatWouldPlayAndUnmutingStartsIt) {
    am->StopMenuSoundPlayMusic();
    wait(1);
    // Setting the flag does not touch the sources by itself; the OnPlayMusic call below makes the
    // manager act on it. The music is paused, not stopped, and the same call sets it playing again
    // once the flag is cleared.
    settings().isMuteSound = true;
    am->OnPlayMusic();
    EXPECT_EQ(am->adioBackground->state(), PlayState::Paused);
    settings().isMuteSound = false;  // the pause panel's music toggle
    am->OnPlayMusic();
    EXPECT_EQ(am->adioBackground->state(), PlayState::Playing);

    settings().isMuteSound = true;
    am->StopMusicBackground();  // back home with music muted: the in-game music stops, the menu's is not
                                // played
    EXPECT_EQ(am->adioBackground->state(), PlayState::Stopped);
    // Only playing is ruled out; whether the menu source is stopped or paused is left open.
    EXPECT_NE(am->adioMenu->state(), PlayState::Playing);
}

TEST_F(Sound, SlidersChangeOnlyTheInGameMusicAndTheMainEffectSource) {
    settings().fxVolume = 0.3f;
    settings().soundMusicVolum = 0.8f;
    // Applies both stored volumes; the two Change calls below then set new ones directly. The menu
    // and coin sources keep their constants throughout.
    am->InitMusic();
    EXPECT_FLOAT_EQ(am->audioFx->volume(), 0.3f);
    EXPECT_FLOAT_EQ(am->adioBackground->volume(), 0.8f);

    am->ChangeVolumeMusic(0.25f);
    am->ChangeVolumeAudioFx(0.9f);
    EXPECT_FLOAT_EQ(am->adioBackground->volume(), 0.25f);
    EXPECT_FLOAT_EQ(am->audioFx->volume(), 0.9f);
    EXPECT_FLOAT_EQ(am->adioMenu->volume(), AudioManager::kMenuVolume);
    for (auto* s : {am->audioFx1, am->audioFx2, am->audioFx3, am->audioFx4})
        EXPECT_FLOAT_EQ(s->volume(), AudioManager::kCoinVolume);
}

TEST_F(Sound, TheProfileOwnerAppliesTheStoredVolumesAtStartUp) {
    PlayerUser stored;
    stored.playerSetting.fxVolume = 0.2f;
    stored.playerSetting.soundMusicVolum = 0.7f;
    engine.prefs->setString("DataPlayer", eng::writeJson(stored));
    // The fixture's owner started before the profile was stored, so it is removed and a new one
    // made to read it. The owner pointer, and settings() with it, must not be used after this.
    owner->node()->destroy();
    scene->createChild("ControlPlayerUser")->add<ControlPlayerUser>();
    EXPECT_FLOAT_EQ(am->audioFx->volume(), 0.2f);
    EXPECT_FLOAT_EQ(am->adioBackground->volume(), 0.7f);
}

TEST_F(Sound, ASecondManagerDestroysItselfAndTheFirstOutlivesSceneLoads) {
    EXPECT_EQ(AudioManager::Instance, am);
    // The manager has moved from the scene it was created in to the kept scene, which is why
    // unloading "First" below does not take it along.
    EXPECT_EQ(am->node()->parent(), engine.scenes.keptScene());
    eng::Node* later = engine.scenes.createScene("Home");
    eng::Node* second = later->createChild("AudioManager");
    second->add<AudioManager>();
    EXPECT_TRUE(second->destroyed());
    EXPECT_EQ(AudioManager::Instance, am);
    // Five effect sources and two for music, all from the first manager.
    EXPECT_EQ(engine.audio->sources().size(), 7u) << "the second made no sources";

    engine.scenes.unload("First");
    EXPECT_EQ(AudioManager::Instance, am);
    am->PlaySoundClick();
    EXPECT_EQ(oneShots().back(), "audio/audioSelect");
}

}  // namespace
