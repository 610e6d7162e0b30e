#pragma once
#include <algorithm>

#include "platform/core/Math.h"

// The camera fit of the board and the tank scale, as pure functions of the screen and the board.
namespace BoardFit {

inline constexpr float kMinOrthographicSize = 5.0f;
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

// The most of the view's height the card bodies take: the rest is the play screen's top bar and tank (about
// 19% and 21% of a 9:16 canvas) with a little room. The game's own levels never come near it.
inline constexpr float kBoardHeightShare = 0.56f;

// The camera's size for a fitted Size and the height of the card bodies: never below 5, and never less than
// the board needs. Size holds the whole board with its margins, and the bodies stay within their share of
// the height, so a large imported layout is drawn smaller instead of losing cards at a screen edge or under
// the top bar or the tank; the game's own levels fit in 5.
inline float OrthographicSize(float Size, float bodiesHeight) {
    return std::max({Size, bodiesHeight / (2 * kBoardHeightShare), kMinOrthographicSize});
}

// The tank scale factor for a camera of that orthographic size (before the narrow-screen factor): it grows
// with the camera, so cards in the tank keep about the size of their slot on screen.
float AspectFactor(float orthographicSize);
// The narrow-screen factor for a camera aspect (width / height, inverted when above 1).
float CameraScale(float cameraAspect);

}  // namespace BoardFit
