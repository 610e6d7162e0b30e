// A phone's touch, as SDL gives it: the first finger also moves the mouse (its press and release come
// before the finger's own event), the others only make finger events. Ending a pinch must tap nothing,
// whichever finger leaves first and however the events fall into frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

namespace {

// One step of a touch on a 1080 x 1920 window: "A+" / "A-" the first finger down / up (with SDL's mouse
// press / release before it), "B+" / "B-" the second, "B~" the second finger moving, "|" a frame.
void play(Stage& stage, const std::string& steps) {
    const float ax = 500.f / 1080, ay = 900.f / 1920;
    float bx = 0.6f;
    for (std::size_t i = 0; i < steps.size(); i += 2) {
        if (steps[i] == '|') {
            stage.frame();
            --i;
            continue;
        }
        const std::string step = steps.substr(i, 2);
        Input& in = stage.input();
        if (step == "A+") {
            in.handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 500, 900));
            in.handleSdlEvent(finger(SDL_FINGERDOWN, 1, ax, ay));
        } else if (step == "A-") {
            in.handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 500, 900));
            in.handleSdlEvent(finger(SDL_FINGERUP, 1, ax, ay));
        } else if (step == "B+") {
            in.handleSdlEvent(finger(SDL_FINGERDOWN, 2, bx, ay));
        } else if (step == "B~") {
            bx += 0.1f;
            in.handleSdlEvent(finger(SDL_FINGERMOTION, 2, bx, ay));
        } else if (step == "B-") {
            in.handleSdlEvent(finger(SDL_FINGERUP, 2, bx, ay));
        } else {
            FAIL() << "unknown step " << step;
        }
    }
    stage.frame();
}

}  // namespace

TEST(PinchEnd, OnlyALoneFingerTaps) {
    struct Case {
        const char* steps;
        int taps;
    };
    const std::vector<Case> cases = {
        {"A+|A-", 1},                 // a tap
        {"A+A-", 1},                  // a quick tap within one frame
        {"A+|B+|B~|B~|A-|B-", 0},     // the first finger leaves first
        {"A+|B+|B~|B~|B-|A-", 0},     // the second finger leaves first, the first one held still
        {"A+|B+|B~B-A-", 0},          // both leave within one frame
        {"A+B+B~B~B-A-", 0},          // the whole pinch within one frame
        {"A+|B+|B~|B-|A-|A+|A-", 1},  // a pinch, then a tap of its own
    };
    for (const Case& c : cases) {
        Stage stage(1080, 1920, Stage::Back::Null);
        int taps = 0;
        ui::button(stage.canvas(), "Card", Layout::at({0, 0}, {400, 400}, {300, 700}), "", [&] { ++taps; });
        play(stage, c.steps);
        EXPECT_EQ(taps, c.taps) << c.steps;
    }
}
