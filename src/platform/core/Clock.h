#pragma once
#include <cstdint>

namespace eng {

// Game time and unscaled time. Within a run of equal frame lengths and an unchanged time scale, time is
// the segment's start plus frames x frame length, computed in double precision, never a running float sum:
// a call due at 0.5 s is reached by frame 30 at 60 frames a second, not one frame later.
class Clock {
public:
    // Starts a new frame lasting frameSeconds of unscaled time.
    void beginFrame(double frameSeconds);

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    std::int64_t frame() const { return frame_; }

    // The scale game time runs at: 0 while anything holds the game still, else the one set.
    double timeScale() const { return stillHolds_ > 0 ? 0 : scale_; }
    void setTimeScale(double scale);
    // Holds game time still until the matching release. Holds nest: a screen over the game (an
    // advertisement, a login screen) takes one and gives it back when it goes, and time runs again only once
    // every hold is given back, whatever order they end in.
    void holdStill() { ++stillHolds_; }
    void releaseStill() {
        if (stillHolds_ > 0) --stillHolds_;
    }

    // Tolerance for "the frame's time reaches t": absorbs the last bit of rounding in frames x length.
    static constexpr double kEpsilon = 1e-9;

private:
    void rebase();

    std::int64_t frame_ = 0;
    double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0;
    double scale_ = 1;
    int stillHolds_ = 0;
    // Current segment: constant frame length and scale since segFrame_.
    std::int64_t segFrame_ = 0;
    double segTime_ = 0, segUnscaled_ = 0, segLength_ = -1, segScale_ = 1;
};

}  // namespace eng
