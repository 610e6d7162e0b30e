#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace eng::detail {

// A loaded clip: its length and the back end's samples (none in headless runs).
struct AudioClip {
    double seconds = 0;
    std::shared_ptr<void> samples;
};

// What plays the sources' voices. A voice is a number the back end hands out; a voice that has ended is
// ignored by every call, so that a source never stops a sound that took its place.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool headless() const = 0;
    // The clip of a file, or null with the reason in `error`.
    virtual std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string& error) = 0;
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;  // -1 when it cannot play
    virtual void setVolume(int voice, float volume) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void stop(int voice) = 0;
};

// Plays nothing; measures WAV clips so that the sources know when a clip ends.
std::unique_ptr<AudioBackend> makeHeadlessBackend();
// The sound device through SDL_mixer; null with the reason in `error` when it cannot be opened. What the
// sound drivers write to stderr while they are tried is dropped.
std::unique_ptr<AudioBackend> openDeviceBackend(std::string& error);

}  // namespace eng::detail
