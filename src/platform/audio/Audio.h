#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Audio;
class Clock;
class Engine;
class Log;

namespace detail {
class AudioBackend;
struct AudioClip;
}  // namespace detail

enum class PlayState { Stopped, Playing, Paused };
const char* playStateName(PlayState state);  // "stopped", "playing", "paused"

// A named audio source: one assigned clip (by asset path, "audio/musicMenu") that play() starts, plus
// one-shot clips layered over it. The source is playing while its clip or any of its one-shots sounds, and
// paused when all that sounds is paused; pause, unpause and stop act on all of it. The loop flag applies
// from the next play(). Sources belong to their Audio and live as long as it.
// Clips play on unscaled time: the time scale does not slow them down.
class AudioSource {
public:
    const std::string& name() const { return name_; }

    // Assigning another clip stops the one playing.
    void setClip(std::string path);
    const std::string& clip() const { return clip_; }
    float volume() const { return volume_; }
    void setVolume(float volume);  // limited to 0 ... 1
    bool mute() const { return mute_; }
    void setMute(bool mute);  // a muted source goes on playing, silently
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    // Plays the clip from its start (again, when playing). A clip that cannot be loaded plays nothing and
    // leaves the source as it was.
    void play();
    // Plays a clip once over the source at volume x volumeScale; listed in Audio::oneShots().
    void playOneShot(const std::string& clip, float volumeScale = 1);
    void pause();
    void unpause();
    void stop();
    bool isPlaying() const { return state() == PlayState::Playing; }
    PlayState state() const;

private:
    friend class Audio;
    struct Voice {
        int id = -1;           // the back end's voice; -1 when it plays nothing
        double end = 0;        // unscaled time at which it ends (when not looping)
        double remaining = 0;  // while paused
        float scale = 1;       // one-shot volume scale
        bool looping = false;
        bool paused = false;
    };
    AudioSource(Audio& audio, std::string name) : audio_(audio), name_(std::move(name)) {}
    void settle() const;  // drops the voices that have ended by now
    bool sounding(const Voice& v) const;
    void startVoice(Voice& v, const detail::AudioClip& clip, bool looping);
    void applyVolume();
    float effectiveVolume(float scale) const;

    Audio& audio_;
    std::string name_;
    std::string clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    mutable std::optional<Voice> main_;
    mutable std::vector<Voice> oneShots_;
};

// The game's sound: clips loaded by path through a small cache, named sources, and a back end that plays
// them on the sound device (SDL_mixer) or plays nothing (headless) while every source keeps its state, so
// headless runs and window runs report the same state. The audio may start headless and open the device
// later (a window opens it once its first frame is shown). If the sound device cannot be opened, the
// headless back end stays, with one log line.
class Audio {
public:
    // Finds the file of a clip path ("audio/money" -> .../audio/money.wav); nullopt when there is none.
    using Resolver = std::function<std::optional<std::filesystem::path>(std::string_view)>;
    static constexpr std::size_t kKeepOneShots = 1000;  // the one-shot list keeps the most recent

    // device: open the sound device at once (openDevice). clock: the unscaled time clips play on.
    Audio(bool device, const Clock& clock, Log& log, Resolver resolve);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool headless() const;
    // Moves the sound onto the sound device, once: what the sources play on and sound for longer (the
    // menu music) starts there from its beginning, at its volume, paused when it is paused; one-shots
    // already sounding are dropped, though the sources still count them until they would have ended.
    // Without a device the headless back end stays and one line is logged. Does nothing on a device.
    void openDevice();
    // The source of that name, made on first use; sources keep their order of creation.
    AudioSource& source(const std::string& name);
    const AudioSource* findSource(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioSource>>& sources() const { return sources_; }
    // The clips played as one-shots, oldest first.
    const std::deque<std::string>& oneShots() const { return oneShots_; }

    // {"sources":[{"name","clip","state","volume","loop"}...],"oneShots":[...]}
    nlohmann::ordered_json dumpJson() const;

private:
    friend class AudioSource;
    // The loaded clip, or null (logged once per path) when it cannot be loaded.
    const detail::AudioClip* clip(const std::string& path);
    double now() const;

    const Clock& clock_;
    Log& log_;
    Resolver resolve_;
    std::unique_ptr<detail::AudioBackend> backend_;
    bool deviceTried_ = false;
    std::map<std::string, std::shared_ptr<detail::AudioClip>, std::less<>> clips_;  // null: cannot load
    std::vector<std::unique_ptr<AudioSource>> sources_;
    std::deque<std::string> oneShots_;
};

// Plugs the audio into the engine, headless (a window run then calls openDevice). Clip paths are resolved
// through the engine's asset store when it has one, else taken as file paths.
Audio& installAudio(Engine& engine);
// The running engine's audio (throws std::logic_error when none is installed).
Audio& audio();

}  // namespace eng
