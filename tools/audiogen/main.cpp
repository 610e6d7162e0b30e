// Synthesises the game's sound effects and its two music loops as WAV files (mono, 16-bit, 22050 Hz):
//     audiogen assets/audio
// Soft sine and triangle voices with short envelopes; the loops are chord progressions whose tails wrap
// round to the start, so they loop without a click. The output is the same on every run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Bell };

double midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Triangle: {
            double p = phase - std::floor(phase);
            return 4 * std::abs(p - 0.5) - 1;
        }
        case Wave::Bell:  // a sine with a quiet octave and twelfth: a soft chime
            return std::sin(2 * kPi * phase) * 0.75 + std::sin(4 * kPi * phase) * 0.18 +
                   std::sin(6 * kPi * phase) * 0.07;
    }
    return 0;
}

struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.15;
    double at(double t, double length) const {
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay)
            level = 1 - (1 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        if (t > length) level *= std::max(0.0, 1 - (t - length) / release);
        return level;
    }
};

struct Clip {
    std::vector<double> samples;
    bool loop = false;  // a note that runs past the end wraps round to the start

    explicit Clip(double seconds, bool looping = false)
        : samples(static_cast<std::size_t>(seconds * kRate), 0.0), loop(looping) {}

    // One note: frequency glides from f0 to f1 over its length.
    void note(double start, double length, double f0, double f1, double gain, Wave wave, Envelope env = {}) {
        const double total = length + env.release;
        const auto first = static_cast<long>(start * kRate);
        const auto count = static_cast<long>(total * kRate);
        double phase = 0;
        for (long i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = f0 + (f1 - f0) * std::min(1.0, t / length);
            phase += f / kRate;
            long at = first + i;
            if (loop)
                at %= static_cast<long>(samples.size());
            else if (at >= static_cast<long>(samples.size()))
                break;
            samples[static_cast<std::size_t>(at)] += oscillator(wave, phase) * env.at(t, length) * gain;
        }
    }
    void tone(double start, double length, int midiNote, double gain, Wave wave, Envelope env = {}) {
        note(start, length, midi(midiNote), midi(midiNote), gain, wave, env);
    }
    void chord(double start, double length, std::initializer_list<int> notes, double gain, Wave wave,
               Envelope env = {}) {
        for (int n : notes) tone(start, length, n, gain, wave, env);
    }
};

// A short plucked envelope (effects, arpeggios) and a slow pad envelope (chords).
constexpr Envelope kPluck{0.004, 0.12, 0.25, 0.12};
constexpr Envelope kChime{0.003, 0.25, 0.3, 0.35};
constexpr Envelope kPad{0.35, 0.4, 0.7, 0.6};

bool writeWav(const std::filesystem::path& file, const Clip& clip) {
    double peak = 0;
    for (double s : clip.samples) peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? 0.7 / peak : 0;  // every clip peaks at the same soft level
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    for (double s : clip.samples)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * scale * 32767))));
    return static_cast<bool>(out);
}

Clip clickClip() {
    Clip c(0.12);
    c.note(0, 0.05, 1250, 820, 1.0, Wave::Sine, {0.002, 0.03, 0.2, 0.05});
    return c;
}

Clip matchClip() {  // a quick rising major triad
    Clip c(0.9);
    int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) c.tone(i * 0.06, 0.1, notes[i], 1.0 - i * 0.1, Wave::Bell, kChime);
    return c;
}

Clip flyClip() {  // a soft falling swoop
    Clip c(0.35);
    c.note(0, 0.22, 900, 420, 1.0, Wave::Triangle, {0.02, 0.1, 0.5, 0.1});
    c.note(0, 0.22, 1800, 840, 0.15, Wave::Sine, {0.02, 0.1, 0.5, 0.1});
    return c;
}

Clip shuffleClip() {  // cards riffled: quick alternating ticks
    Clip c(0.6);
    for (int i = 0; i < 8; ++i)
        c.tone(i * 0.055, 0.03, i % 2 ? 86 : 81, 0.8, Wave::Sine, {0.002, 0.02, 0.2, 0.04});
    return c;
}

Clip winClip() {  // an arpeggio up to a held chord
    Clip c(1.7);
    int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) c.tone(i * 0.11, 0.12, notes[i], 0.9, Wave::Bell, kChime);
    c.chord(0.48, 0.7, {72, 76, 79, 84}, 0.45, Wave::Triangle, {0.02, 0.3, 0.6, 0.45});
    c.tone(0.48, 0.7, 88, 0.35, Wave::Bell, {0.01, 0.4, 0.4, 0.45});
    return c;
}

Clip loseClip() {  // a gentle falling minor line
    Clip c(1.6);
    int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        c.tone(i * 0.26, 0.22, notes[i], 0.9, Wave::Triangle, {0.01, 0.15, 0.5, 0.25});
    c.chord(0.78, 0.35, {48, 55}, 0.4, Wave::Triangle, {0.02, 0.2, 0.5, 0.3});
    return c;
}

Clip coinClip() {  // two bright chimes
    Clip c(0.35);
    c.tone(0, 0.05, 88, 0.8, Wave::Bell, {0.002, 0.05, 0.3, 0.1});
    c.tone(0.06, 0.1, 93, 1.0, Wave::Bell, {0.002, 0.08, 0.3, 0.15});
    return c;
}

Clip starClip(int note) {
    Clip c(0.7);
    c.tone(0, 0.15, note, 1.0, Wave::Bell, kChime);
    c.tone(0.05, 0.15, note + 12, 0.3, Wave::Sine, kChime);
    return c;
}

// A loop of chords at the given tempo, each held for a bar of four beats, with a soft arpeggio and a bass.
Clip loop(double bpm, const std::vector<std::vector<int>>& chords, const std::vector<int>& pattern,
          double arpGain) {
    const double beat = 60.0 / bpm;
    const double bar = 4 * beat;
    Clip c(bar * static_cast<double>(chords.size()), true);
    for (std::size_t k = 0; k < chords.size(); ++k) {
        const double t0 = bar * static_cast<double>(k);
        const auto& ch = chords[k];
        for (int n : ch) c.tone(t0, bar - 0.2, n, 0.22, Wave::Triangle, kPad);
        c.tone(t0, bar * 0.5 - 0.1, ch[0] - 12, 0.35, Wave::Sine, {0.02, 0.3, 0.6, 0.3});
        c.tone(t0 + bar * 0.5, bar * 0.5 - 0.1, ch[0] - 12, 0.3, Wave::Sine, {0.02, 0.3, 0.6, 0.3});
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            int n = ch[static_cast<std::size_t>(pattern[i]) % ch.size()] + (pattern[i] >= 3 ? 12 : 0);
            c.tone(t0 + static_cast<double>(i) * beat / 2, beat / 2 - 0.05, n + 12, arpGain, Wave::Bell,
                   kPluck);
        }
    }
    return c;
}

Clip menuMusic() {  // C - G - Am - F, unhurried
    return loop(96, {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}, {0, 1, 2, 1, 3, 2, 1, 2}, 0.2);
}

Clip gameMusic() {  // Am - F - C - G, a little livelier
    return loop(112, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, {0, 2, 1, 2, 3, 2, 1, 2},
                0.16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audiogen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Named {
        const char* name;
        Clip clip;
    };
    const std::vector<Named> clips = {
        {"audioSelect", clickClip()}, {"audioMatch", matchClip()}, {"fly", flyClip()},
        {"Shuffle", shuffleClip()},   {"audioWin", winClip()},     {"audioLoose", loseClip()},
        {"money", coinClip()},        {"star1", starClip(76)},     {"star2", starClip(79)},
        {"star3", starClip(84)},      {"musicMenu", menuMusic()},  {"musicGame", gameMusic()},
    };
    for (const auto& [name, clip] : clips) {
        const auto file = dir / (std::string(name) + ".wav");
        if (!writeWav(file, clip)) {
            std::fprintf(stderr, "audiogen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
