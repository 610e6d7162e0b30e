#include "platform/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace eng::detail {

namespace {

class HeadlessBackend final : public AudioBackend {
public:
    bool headless() const override { return true; }

    std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string& error) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "no such file";
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>();
        // WAV lengths come from the header through SDL (no device needed). Other formats would need their
        // decoder, so headless they count as ending at once unless they loop.
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &length)) {
            const double bytesPerSecond =
                static_cast<double>(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
            if (bytesPerSecond > 0) clip->seconds = length / bytesPerSecond;
            SDL_FreeWAV(buffer);
        }
        return clip;
    }
    int play(const AudioClip&, float, bool) override { return next_++; }
    void setVolume(int, float) override {}
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}

private:
    int next_ = 1;
};

// Voices are mixer channels tagged with a serial: voice = serial << kChannelBits | channel. A channel
// belongs to the last voice started on it.
class MixerBackend final : public AudioBackend {
public:
    static constexpr int kChannelBits = 10;

    MixerBackend() { grow(32); }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool headless() const override { return false; }

    std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string& error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels)) {
            const double bytesPerSecond =
                static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
            if (bytesPerSecond > 0) clip->seconds = chunk->alen / bytesPerSecond;
        }
        clip->samples =
            std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
        return clip;
    }

    int play(const AudioClip& clip, float volume, bool loop) override {
        auto* chunk = static_cast<Mix_Chunk*>(clip.samples.get());
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && owner_.size() * 2 < (1u << kChannelBits)) {
            grow(static_cast<int>(owner_.size()) * 2);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) return -1;
        const int voice = (serial_ << kChannelBits) | channel;
        serial_ = serial_ % (1 << 20) + 1;
        owner_[channel] = voice;
        Mix_Volume(channel, level(volume));
        return voice;
    }
    void setVolume(int voice, float volume) override {
        if (int c = channel(voice); c >= 0) Mix_Volume(c, level(volume));
    }
    void pause(int voice) override {
        if (int c = channel(voice); c >= 0) Mix_Pause(c);
    }
    void resume(int voice) override {
        if (int c = channel(voice); c >= 0) Mix_Resume(c);
    }
    void stop(int voice) override {
        if (int c = channel(voice); c >= 0) Mix_HaltChannel(c);
    }

private:
    void grow(int channels) {
        Mix_AllocateChannels(channels);
        owner_.resize(static_cast<std::size_t>(channels), -1);
    }
    int channel(int voice) const {
        if (voice < 0) return -1;
        const int c = voice & ((1 << kChannelBits) - 1);
        return c < static_cast<int>(owner_.size()) && owner_[c] == voice ? c : -1;
    }
    static int level(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

    std::vector<int> owner_;
    int serial_ = 1;
};

// Sends what is written to stderr to /dev/null while it lives. The sound drivers that SDL tries in turn
// write their own complaints there (ALSA alone writes eight lines when there is no sound card); the audio
// reports the outcome in one line of its own.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

std::unique_ptr<AudioBackend> openDeviceBackend(std::string& error) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder; without OGG support only .ogg clips fail to load
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerBackend>();
}

}  // namespace eng::detail
