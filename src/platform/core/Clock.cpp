/*
 * Advances both times from the start of a segment, opening a new segment whenever the frame length
 * or the time scale changes.
 */
#include "platform/core/Clock.h"

namespace eng {

void Clock::rebase() {
    segFrame_ = frame_;
    segTime_ = time_;
    segUnscaled_ = unscaledTime_;
}

void Clock::setTimeScale(double scale) {
    if (scale < 0) scale = 0;
    scale_ = scale;
}

void Clock::beginFrame(double frameSeconds) {
    if (frameSeconds < 0) frameSeconds = 0;
    // segLength_ starts at -1, so the first frame opens a segment. The rebase has to happen before
    // the frame count moves on.
    if (frameSeconds != segLength_ || timeScale() != segScale_) {
        rebase();
        segLength_ = frameSeconds;
        segScale_ = timeScale();
    }
    const double prevTime = time_, prevUnscaled = unscaledTime_;
    ++frame_;
    const double n = static_cast<double>(frame_ - segFrame_);
    unscaledTime_ = segUnscaled_ + n * segLength_;
    time_ = segTime_ + n * segLength_ * segScale_;
    delta_ = time_ - prevTime;
    unscaledDelta_ = unscaledTime_ - prevUnscaled;
}

}  // namespace eng
