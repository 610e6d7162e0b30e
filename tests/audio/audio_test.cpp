#include "platform/audio/Audio.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/AssetStore.h"

namespace {

namespace fs = std::filesystem;
using eng::PlayState;
using ::testing::ElementsAre;

// A silent 16-bit mono WAV of the given length, so that the tests know exactly when a clip ends.
void writeWav(const fs::path& file, double seconds) {
    constexpr std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Sets an environment variable while it lives (SDL chooses its audio driver and device from there).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) saved_ = before;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Headless audio on a real engine with an asset folder of two clips: sfx/half (0.5 s), sfx/quarter (0.25 s).
class AudioTest : public ::testing::Test {
protected:
    // One folder per process: ctest runs the tests of this suite side by side.
    static void SetUpTestSuite() {
        root() = fs::path(::testing::TempDir()) / ("larkspire_audio_" + std::to_string(getpid()));
        fs::create_directories(root() / "sfx");
        writeWav(root() / "sfx" / "half.wav", 0.5);
        writeWav(root() / "sfx" / "quarter.wav", 0.25);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root(), ec);
    }
    static fs::path& root() {
        static fs::path r;
        return r;
    }

    void SetUp() override {
        e.log.setEcho(false);
        e.assets = std::make_shared<eng::AssetStore>(root(), &e.log);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60);
    }
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : e.log.lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    eng::Engine e;
    eng::Audio& audio = eng::installAudio(e);
};

TEST_F(AudioTest, ALoopingSourceGoesThroughPlayPauseUnpauseStop) {
    auto& music = audio.source("music");
    music.setClip("sfx/half");
    music.setLoop(true);
    EXPECT_EQ(music.state(), PlayState::Stopped);
    music.play();
    frames(120);  // far past the clip's length: it loops
    EXPECT_EQ(music.state(), PlayState::Playing);
    music.pause();
    frames(60);
    EXPECT_EQ(music.state(), PlayState::Paused);
    EXPECT_FALSE(music.isPlaying());
    music.unpause();
    EXPECT_EQ(music.state(), PlayState::Playing);
    music.stop();
    EXPECT_EQ(music.state(), PlayState::Stopped);
    music.unpause();  // nothing to resume
    EXPECT_EQ(music.state(), PlayState::Stopped);
}

TEST_F(AudioTest, AClipPlayedOnceStopsAtItsEndAndAPauseKeepsWhatIsLeft) {
    auto& fx = audio.source("fx");
    fx.setClip("sfx/half");
    fx.play();
    frames(29);
    EXPECT_TRUE(fx.isPlaying());
    frames(1);
    EXPECT_EQ(fx.state(), PlayState::Stopped);

    fx.play();
    frames(15);
    fx.pause();
    frames(600);
    fx.unpause();
    frames(14);
    EXPECT_TRUE(fx.isPlaying());
    frames(1);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(AudioTest, OneShotsKeepTheSourcePlayingUntilTheyEndAndAreListedInOrder) {
    auto& fx = audio.source("audioFx");
    auto& coin = audio.source("audioFx1");
    fx.playOneShot("sfx/quarter");
    frames(6);
    coin.playOneShot("sfx/half", 0.5f);
    fx.playOneShot("sfx/half");
    EXPECT_TRUE(fx.isPlaying());
    frames(9);  // the first one-shot has ended, the second goes on
    EXPECT_TRUE(fx.isPlaying());
    frames(21);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(coin.isPlaying());
    EXPECT_THAT(audio.oneShots(), ElementsAre("sfx/quarter", "sfx/half", "sfx/half"));
}

TEST_F(AudioTest, PauseAndStopReachTheOneShotsToo) {
    auto& fx = audio.source("fx");
    fx.playOneShot("sfx/quarter");
    fx.pause();
    EXPECT_EQ(fx.state(), PlayState::Paused);
    frames(60);
    fx.unpause();
    EXPECT_TRUE(fx.isPlaying());
    fx.stop();
    EXPECT_EQ(fx.state(), PlayState::Stopped);
}

TEST_F(AudioTest, ClipsPlayOnUnscaledTime) {
    auto& fx = audio.source("fx");
    e.clock.setTimeScale(0);
    fx.playOneShot("sfx/quarter");
    frames(15);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(AudioTest, AssigningAnotherClipStopsThePlayingOne) {
    auto& music = audio.source("music");
    music.setClip("sfx/half");
    music.setLoop(true);
    music.play();
    music.setClip("sfx/half");  // the same clip: goes on
    EXPECT_TRUE(music.isPlaying());
    music.setClip("sfx/quarter");
    EXPECT_EQ(music.state(), PlayState::Stopped);
    EXPECT_EQ(music.clip(), "sfx/quarter");
}

TEST_F(AudioTest, AMissingClipIsLoggedOncePlaysNothingAndLeavesTheSourceAsItWas) {
    auto& music = audio.source("music");
    music.setClip("sfx/half");
    music.setLoop(true);
    music.play();
    music.playOneShot("sfx/none");
    music.playOneShot("sfx/none");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(audio.oneShots().empty());
    EXPECT_EQ(logged("audio: no clip at sfx/none"), 1);

    auto& other = audio.source("other");
    other.setClip("../outside");
    other.play();
    EXPECT_EQ(other.state(), PlayState::Stopped);
    EXPECT_EQ(other.clip(), "../outside");
}

TEST_F(AudioTest, VolumeIsLimitedAndAMutedSourcePlaysOn) {
    auto& fx = audio.source("fx");
    fx.setVolume(1.5f);
    EXPECT_FLOAT_EQ(fx.volume(), 1);
    fx.setVolume(-1);
    EXPECT_FLOAT_EQ(fx.volume(), 0);
    fx.setClip("sfx/half");
    fx.setMute(true);
    fx.play();
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(AudioTest, SourcesAreFoundByNameAndDumpedInTheOrderMade) {
    auto& menu = audio.source("adioMenu");
    EXPECT_EQ(&audio.source("adioMenu"), &menu);
    EXPECT_EQ(audio.findSource("nobody"), nullptr);
    menu.setClip("sfx/half");
    menu.setLoop(true);
    menu.setVolume(0.3f);
    menu.play();
    auto& fx = audio.source("audioFx");
    fx.playOneShot("sfx/quarter");
    auto& paused = audio.source("adioBackground");
    paused.setClip("sfx/half");
    paused.play();
    paused.pause();
    frames(30);

    const auto expected = nlohmann::ordered_json::parse(R"({
        "sources": [
            {"name": "adioMenu", "clip": "sfx/half", "state": "playing", "volume": 0.3, "loop": true},
            {"name": "audioFx", "clip": null, "state": "stopped", "volume": 1.0, "loop": false},
            {"name": "adioBackground", "clip": "sfx/half", "state": "paused", "volume": 1.0, "loop": false}
        ],
        "oneShots": ["sfx/quarter"]
    })");
    EXPECT_EQ(audio.dumpJson().dump(), expected.dump());
}

TEST_F(AudioTest, WithoutASoundDeviceTheHeadlessBackEndTakesOverWithOneLogLine) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    eng::Audio device(true, e.clock, e.log, [](std::string_view) { return std::nullopt; });

    EXPECT_TRUE(device.headless());
    EXPECT_EQ(logged("audio: no sound device"), 1);
    auto& s = device.source("music");
    s.setClip("anything");
    s.play();  // no clip: logged, nothing plays
    EXPECT_EQ(s.state(), PlayState::Stopped);
}

// The drivers SDL tries write their own complaints to stderr (ALSA a line for a device it cannot open, eight
// when there is no sound card): without a device the player reads one line, the log's.
TEST_F(AudioTest, WithoutASoundDeviceStderrHoldsOneLine) {
    const struct {
        const char* driver;
        const char* device;
    } kCases[] = {{"alsa", "larkspire-no-such-device"}, {"no-such-driver", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.driver);
        const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        const ScopedEnv device("AUDIODEV", c.device);
        eng::Log log;  // echoed to stderr, as the program's is
        ::testing::internal::CaptureStderr();
        const bool headless =
            eng::Audio(true, e.clock, log, [](std::string_view) { return std::nullopt; }).headless();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(headless);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_THAT(printed, ::testing::HasSubstr("audio: no sound device"));
    }
}

// SDL's dummy driver takes the mixed sound and drops it: the mixer back end runs without a sound card.
TEST_F(AudioTest, TheMixerBackEndPlaysTheSameStatesOnADevice) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    eng::Audio device(true, e.clock, e.log, [](std::string_view path) {
        return std::optional<fs::path>(root() / (std::string(path) + ".wav"));
    });
    if (device.headless()) GTEST_SKIP() << "no dummy audio driver in this SDL";
    auto& music = device.source("music");
    music.setClip("sfx/half");
    music.setLoop(true);
    music.setVolume(0.5f);
    music.play();
    auto& fx = device.source("fx");
    for (int i = 0; i < 40; ++i) fx.playOneShot("sfx/quarter");  // more voices than channels at first
    frames(6);
    music.pause();
    EXPECT_EQ(music.state(), PlayState::Paused);
    music.unpause();
    music.setMute(true);
    EXPECT_TRUE(music.isPlaying());
    frames(15);
    EXPECT_FALSE(fx.isPlaying());
    fx.playOneShot("sfx/missing");
    EXPECT_EQ(logged("audio: cannot load clip sfx/missing"), 1);
    EXPECT_EQ(device.oneShots().size(), 40u);
}

// A window opens the device after its first frame: the music asked for before then starts on it, a click
// of that time is not played late, and the sources report what they reported before.
TEST_F(AudioTest, OpeningTheDeviceLateStartsTheMusicAndDropsTheClicks) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto& music = audio.source("music");
    music.setClip("sfx/half");
    music.setLoop(true);
    music.play();
    auto& held = audio.source("held");
    held.setClip("sfx/half");
    held.play();
    held.pause();
    auto& fx = audio.source("fx");
    fx.playOneShot("sfx/quarter");
    frames(3);
    const std::string before = audio.dumpJson().dump();

    audio.openDevice();
    if (audio.headless()) GTEST_SKIP() << "no dummy audio driver in this SDL";
    EXPECT_EQ(audio.dumpJson().dump(), before);
    EXPECT_EQ(Mix_Playing(-1), 2);  // the music and the paused clip, not the click
    frames(15);
    EXPECT_EQ(fx.state(), PlayState::Stopped);  // the dropped click ends when it would have
    fx.playOneShot("sfx/quarter");
    EXPECT_EQ(Mix_Playing(-1), 3);
    for (auto* s : {&music, &held, &fx}) s->stop();  // the device plays in real time: stopped, not waited for
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, TheEngineReachesItsAudio) {
    EXPECT_EQ(&eng::audio(), &audio);
    EXPECT_TRUE(audio.headless());
}

}  // namespace
