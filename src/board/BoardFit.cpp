/*
 * Computes the camera size that shows a whole board, where the board sits between the bars, and
 * how the tank scales with the camera. SizeFor's Size and BoardHeightShare's share feed the
 * header's OrthographicSize, whose result is the kind of size AspectFactor takes. These are pure
 * functions; CameraAspect and ResetCameraAspect alone share state, a cached measurement of the
 * screen.
 */
#include "board/BoardFit.h"

#include <array>
#include <utility>

#include "platform/render/Canvas.h"

namespace BoardFit {

// A 3:4 screen (0.75) falls in the first band and a 9:20 one (0.45) in the second; 9:16 (0.5625)
// keeps the defaults of Margins.
Margins MarginsFor(float curAspect) {
    if (curAspect > 0.745f && curAspect < 0.755f) return {{0, 3.2f}, 0.1f};
    if (curAspect < 0.47f) return {{0, 3.6f}, 0.15f};
    return {};
}

// Size is half the view's height. A board of 8 by 10 on a screen of ratio 0.5 is bound by its
// width: 0.8 / 0.5 * 10 / 2 = 8, a view 16 high and 8 wide. The board's height and the ratio must
// be above zero.
Fit SizeFor(eng::Vec2 boardSize, float screenRatio) {
    const float b = boardSize.x / boardSize.y;
    Fit fit;
    fit.isHeight = screenRatio >= b;
    fit.Size = fit.isHeight ? boardSize.y / 2 : (b / screenRatio) * boardSize.y / 2;
    return fit;
}

// On a canvas 1920 high with the tray's top at 480, (1920 - 320 - 480) / 1920 - 0.004 is about
// 0.579.
float BoardHeightShare(float canvasHeight, float trayTop) {
    return (canvasHeight - kTopBar - trayTop) / canvasHeight - kBandPad;
}

// Negative when the tray's top is lower than the top bar is deep.
float BandLift(float canvasHeight, float trayTop) {
    return (trayTop - kTopBar) / 2 / canvasHeight;
}

// Rows must stay in falling order. The comparison is strict, so the smallest camera, 5, misses its
// own row and takes 1.145 from the 4.75 one.
float AspectFactor(float o) {
    // The first row whose size the camera exceeds wins.
    static constexpr std::array<std::pair<float, float>, 12> kTable{{{7.7f, 1.85f},
                                                                     {7.0f, 1.8f},
                                                                     {6.75f, 1.7f},
                                                                     {6.5f, 1.65f},
                                                                     {6.25f, 1.45f},
                                                                     {6.0f, 1.4f},
                                                                     {5.75f, 1.38f},
                                                                     {5.5f, 1.35f},
                                                                     {5.25f, 1.3f},
                                                                     {5.0f, 1.2f},
                                                                     {4.75f, 1.145f},
                                                                     {4.5f, 1.1f}}};
    // Past the top row, in proportion to the camera.
    const auto& [top, topFactor] = kTable.front();
    if (o > top) return topFactor * o / top;
    for (const auto& [above, factor] : kTable)
        if (o > above) return factor;
    return 1.0f;
}

// A 9:20 screen gives 0.45 / 0.5625 = 0.8.
float CameraScale(float cameraAspect) {
    return cameraAspect < kReferenceAspect ? cameraAspect / kReferenceAspect : 1.0f;
}

namespace {
// A negative value means nothing has been measured yet.
float cameraAspect = -1;
eng::Vec2 measuredOn;
}  // namespace

float CameraAspect() {
    const eng::Vec2 screen = eng::screenSize();
    if (cameraAspect < 0 || screen.x != measuredOn.x || screen.y != measuredOn.y) {
        // A screen without height counts as 9:16, which avoids dividing by zero.
        const float a = screen.y > 0 ? screen.x / screen.y : 0.5625f;
        cameraAspect = a > 1 ? 1 / a : a;
        measuredOn = screen;
    }
    return cameraAspect;
}

void ResetCameraAspect() {
    cameraAspect = -1;
}

}  // namespace BoardFit
