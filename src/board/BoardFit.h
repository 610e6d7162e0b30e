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

// What the play screen draws over the view, in canvas units, which the card bodies stay clear of: the level
// plate and the time bar along the top, and along the bottom the tank tray over the booster bar over the
// banner's strip (the tray's top edge comes from the tank layout, TankLayout::TrayTop).
inline constexpr float kTopBar = 320;
// Room kept between the card bodies and those bands, as a share of the view's height.
inline constexpr float kBandPad = 0.004f;

// The most of the view's height the card bodies take on a canvas of that height: the band between the top bar
// and the tray, less the room. The game's own tallest boards take 54% of the view at the smallest camera,
// which a 9:16 canvas still holds.
float BoardHeightShare(float canvasHeight, float trayTop);
// How far the middle of that band stands above the middle of the view, as a share of the view's height: the
// camera stands that much below the board's centre, so the board sits in the band.
float BandLift(float canvasHeight, float trayTop);

// The camera's size for a fitted Size, the height of the card bodies and their share of the view: never below
// 5, and never less than the board needs. Size holds the whole board with its margins, and the bodies stay
// within their share of the height, so a large imported layout is drawn smaller instead of losing cards at a
// screen edge or under the top bar or the tank; the game's own levels fit in 5.
inline float OrthographicSize(float Size, float bodiesHeight, float share) {
    return std::max({Size, bodiesHeight / (2 * share), kMinOrthographicSize});
}

// The tank scale factor for a camera of that orthographic size (before the narrow-screen factor): it grows
// with the camera, so cards in the tank keep about the size of their slot on screen.
float AspectFactor(float orthographicSize);
// The narrow-screen factor for a camera aspect (width / height, inverted when above 1).
float CameraScale(float cameraAspect);
// The screen's width over its height, inverted when above 1 so that it never is; measured at the first read
// and kept until ResetCameraAspect or until the screen changes size (a window resized, a test's next screen).
float CameraAspect();
void ResetCameraAspect();

}  // namespace BoardFit
