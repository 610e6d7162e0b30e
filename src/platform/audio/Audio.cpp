/*
 * Keeps the play state of named sources by the clock and passes changes on to a back end, which
 * makes the sound or ignores it. A source holds one main voice and a list of one-shots; whether a
 * voice has ended is worked out from its end time, not asked of the back end, so finished voices
 * are dropped lazily, when the state is read or changed. Audio owns the sources, the clip cache
 * and the back end, and can swap the headless back end for a device while sources are in use.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/storage/AssetStore.h"

namespace eng {

const char* playStateName(PlayState state) {
    switch (state) {
        case PlayState::Playing:
            return "playing";
        case PlayState::Paused:
            return "paused";
        case PlayState::Stopped:
            break;
    }
    return "stopped";
}

// ---- source ----

bool AudioSource::sounding(const Voice& v) const {
    // A paused or looping voice does not run out by itself; for the others the clock decides. The
    // tolerance makes a voice count as ended on the frame that reaches its end, despite rounding.
    return v.paused || v.looping || audio_.now() < v.end - Clock::kEpsilon;
}

void AudioSource::settle() const {
    if (main_ && !sounding(*main_)) main_.reset();
    std::erase_if(oneShots_, [this](const Voice& v) { return !sounding(v); });
}

PlayState AudioSource::state() const {
    settle();
    if (!main_ && oneShots_.empty()) return PlayState::Stopped;
    const bool anyPlaying = (main_ && !main_->paused) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                                                     [](auto& v) { return !v.paused; });
    return anyPlaying ? PlayState::Playing : PlayState::Paused;
}

float AudioSource::effectiveVolume(float scale) const {
    // The product is limited after scaling: volume 0.5 with scale 3 gives 1, not 1.5.
    return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::applyVolume() {
    settle();
    if (main_) audio_.backend_->setVolume(main_->id, effectiveVolume(main_->scale));
    for (auto& v : oneShots_) audio_.backend_->setVolume(v.id, effectiveVolume(v.scale));
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyVolume();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
}

void AudioSource::setClip(std::string path) {
    // Assigning the same path again leaves the clip playing. One-shots go on in either case.
    if (path == clip_) return;
    if (main_) {
        audio_.backend_->stop(main_->id);
        main_.reset();
    }
    clip_ = std::move(path);
}

// v.scale must be set before the call, since the starting volume uses it. The end time is stored
// for a looping voice too, but sounding() does not look at it then.
void AudioSource::startVoice(Voice& v, const detail::AudioClip& clip, bool looping) {
    v.looping = looping;
    v.paused = false;
    v.end = audio_.now() + clip.seconds;
    v.id = audio_.backend_->play(clip, effectiveVolume(v.scale), looping);
}

void AudioSource::play() {
    if (clip_.empty()) return;
    const detail::AudioClip* c = audio_.clip(clip_);
    if (!c) return;
    // Reached only once the new clip is known to be loaded, so a failure leaves the old voice
    // running.
    if (main_) audio_.backend_->stop(main_->id);
    // Assigned rather than emplaced: clang 14 cannot default-construct the nested Voice through optional.
    main_ = Voice{};
    startVoice(*main_, *c, loop_);
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) {
    const detail::AudioClip* c = audio_.clip(clip);
    if (!c) return;
    settle();
    Voice v;
    v.scale = std::max(0.0f, volumeScale);
    startVoice(v, *c, false);
    oneShots_.push_back(v);
    audio_.oneShots_.push_back(clip);
    if (audio_.oneShots_.size() > Audio::kKeepOneShots) audio_.oneShots_.pop_front();
}

void AudioSource::pause() {
    // Ended voices go first: one marked as paused would count as sounding until it is unpaused or
    // stopped.
    settle();
    const double now = audio_.now();
    const auto hold = [&](Voice& v) {
        if (v.paused) return;
        v.paused = true;
        // A 3 s clip started at 10 and paused at 11 has 2 s remaining; unpaused at 20, it ends at
        // 22.
        v.remaining = v.end - now;
        audio_.backend_->pause(v.id);
    };
    if (main_) hold(*main_);
    for (auto& v : oneShots_) hold(v);
}

void AudioSource::unpause() {
    settle();
    const double now = audio_.now();
    const auto resume = [&](Voice& v) {
        if (!v.paused) return;
        v.paused = false;
        v.end = now + v.remaining;
        audio_.backend_->resume(v.id);
    };
    if (main_) resume(*main_);
    for (auto& v : oneShots_) resume(v);
}

void AudioSource::stop() {
    if (main_) audio_.backend_->stop(main_->id);
    for (auto& v : oneShots_) audio_.backend_->stop(v.id);
    main_.reset();
    oneShots_.clear();
}

// ---- audio ----

Audio::Audio(bool device, const Clock& clock, Log& log, Resolver resolve)
    : clock_(clock), log_(log), resolve_(std::move(resolve)), backend_(detail::makeHeadlessBackend()) {
    if (device) openDevice();
}

void Audio::openDevice() {
    if (!backend_->headless() || deviceTried_) return;
    // Set before the attempt, so a failure is neither retried nor logged again.
    deviceTried_ = true;
    std::string error;
    std::unique_ptr<detail::AudioBackend> device = detail::openDeviceBackend(error);
    if (!device) {
        log_.warning("audio: no sound device (" + error + "), sounds are not played");
        return;
    }
    backend_ = std::move(device);
    // The headless clips hold no samples: load them again from the device; a path that could not be
    // found stays as it is, logged already.
    std::erase_if(clips_, [](const auto& entry) { return entry.second != nullptr; });
    for (auto& s : sources_) {
        s->settle();
        // Ids from the headless back end mean nothing to the device; -1 stands for a voice that
        // plays nothing.
        for (auto& v : s->oneShots_) v.id = -1;
        if (!s->main_) continue;
        AudioSource::Voice& v = *s->main_;
        v.id = -1;
        // Loads through the new back end, as the cache has just been emptied of its headless
        // clips. On failure the voice keeps its id of -1 and its state.
        if (const detail::AudioClip* c = clip(s->clip_)) {
            v.id = backend_->play(*c, s->effectiveVolume(v.scale), v.looping);
            if (v.paused) backend_->pause(v.id);
        }
    }
}

Audio::~Audio() {
    // Voices stop before their samples are freed, and the samples before the device closes.
    for (auto& s : sources_) s->stop();
    clips_.clear();
}

bool Audio::headless() const {
    return backend_->headless();
}

double Audio::now() const {
    return clock_.unscaledTime();
}

AudioSource& Audio::source(const std::string& name) {
    for (auto& s : sources_)
        if (s->name() == name) return *s;
    // The constructor is private, so make_unique cannot call it. Holding pointers keeps the
    // returned references valid when the vector grows.
    sources_.push_back(std::unique_ptr<AudioSource>(new AudioSource(*this, name)));
    return *sources_.back();
}

const AudioSource* Audio::findSource(std::string_view name) const {
    for (auto& s : sources_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const detail::AudioClip* Audio::clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    std::shared_ptr<detail::AudioClip> loaded;
    if (auto file = resolve_ ? resolve_(path) : std::nullopt) {
        std::string error;
        loaded = backend_->load(*file, error);
        if (!loaded) log_.warning("audio: cannot load clip " + path + " (" + error + ")");
    } else {
        log_.warning("audio: no clip at " + path);
    }
    // A null result is stored too, which is why a failing path is looked up and logged only once.
    return clips_.emplace(path, std::move(loaded)).first->second.get();
}

nlohmann::ordered_json Audio::dumpJson() const {
    // Volumes are floats: rounded so that 0.3 reads 0.3.
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; };
    nlohmann::ordered_json j;
    auto& list = j["sources"] = nlohmann::ordered_json::array();
    for (auto& s : sources_) {
        nlohmann::ordered_json o;
        o["name"] = s->name();
        o["clip"] = s->clip().empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(s->clip());
        o["state"] = playStateName(s->state());
        o["volume"] = round(s->volume());
        o["loop"] = s->loop();
        list.push_back(std::move(o));
    }
    j["oneShots"] = oneShots_;
    return j;
}

Audio& installAudio(Engine& engine) {
    auto resolve = [&engine](std::string_view path) -> std::optional<std::filesystem::path> {
        // The store is read at each call, so one set after the installation is used as well.
        if (engine.assets) return engine.assets->resolve(path, AssetStore::kAudio);
        std::error_code ec;
        std::filesystem::path file(path);
        if (std::filesystem::is_regular_file(file, ec)) return file;
        return std::nullopt;
    };
    engine.audio = std::make_shared<Audio>(false, engine.clock, engine.log, std::move(resolve));
    return *engine.audio;
}

Audio& audio() {
    auto& e = Engine::current();
    if (!e.audio) throw std::logic_error("no audio is installed");
    return *e.audio;
}

}  // namespace eng
