#pragma once
#include <algorithm>

#include "platform/core/Math.h"

// The camera fit of the board and the tank scale, as pure functions of the screen and the board.
namespace BoardFit {

inline constexpr float kMinOrthographicSize = 5.0f;
inline constexpr float kMaxOrthographicSize = 7.7f;
// Screens narrower than 9:16 shrink the tank cards.
inline constexpr float kReferenceAspect = 0.5625f;

struct Margins {
    eng::Vec2 Margin{0.5f, 3.2f};
    float marginY = 0.05f;
};
// Margins for a screen of that width / height.
Margins MarginsFor(float curAspect);

struct Fit {
    bool isHeight = false;
    float Size = 0;
};
// boardSize: the board's extent with the margins added; screenRatio: screen width / height.
Fit SizeFor(eng::Vec2 boardSize, float screenRatio);

// The camera's size for a fitted Size: never below 5 nor above 7.7.
inline float OrthographicSize(float Size) {
    return std::clamp(Size, kMinOrthographicSize, kMaxOrthographicSize);
}

// The tank scale factor for a camera of that orthographic size (before the narrow-screen factor).
float AspectFactor(float orthographicSize);
// The narrow-screen factor for a camera aspect (width / height, inverted when above 1).
float CameraScale(float cameraAspect);

}  // namespace BoardFit
