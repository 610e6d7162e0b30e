#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The first level's tutorial panel "Tutorial". While it runs, a dim lies over the HUD and the booster bar
// (`outsizeTutorial`), so the eye goes to the board, where the controller greys every card but the three to
// take; a speech bubble near the top types the current message; an arrow bounces over the next card to tap.
// Step 0 lets taps through to the board. Step 1 (the triple matched) types the second message, marks the
// tank and shows the finish button, and from then on the panel keeps every tap from the board until that
// button is pressed.
//
// The tutorial camera: the canvas draws over the whole world, so no camera can draw the highlighted cards
// above a canvas veil. The veil therefore lies around the board, never over it, and the main camera draws
// the board as usual; `cameratutorial` is shown while the tutorial runs and hidden with it, fitted with the
// main camera by the controller, and draws no layer of its own (its culling mask is empty).
class Tutorial : public eng::Behaviour {
public:
    // The letters of a message appear one by one over this long.
    static constexpr double kTypeSeconds = 1;
    // The arrow stands this far above the card it points at (world units).
    static constexpr float kArrowRaise = 1;
    static constexpr double kFadeInSeconds = 0.25;

    eng::NodeRef outsizeTutorial, txtTuto, cameratutorial, canvasgroupTuto, objTank, objPosArrow;
    eng::NodeRef btnFinish;
    // Each message is its own language key and its English text.
    std::vector<std::string> tutorialMessages;

    // Step 0: the veil, the panel and message 0; taps pass to the board.
    void ShowTutorial();
    // The tutorial is over (the flag is set) and everything of it hides.
    void SetFinishNoAction();
    // Types message `step`; step 1 also marks the tank, shows the finish button, keeps taps from the board
    // and hides the arrow.
    void NextStep(int step);
    // The arrow over a world position (raised by kArrowRaise), kept there through the camera's moves.
    void ShowPosArrow(eng::Vec3 pos);
    // The finish button: the tutorial over, the hub's OnFinishTutorial, then the banner.
    void FinishTutorial();
    // Clears the message and types message `i` in the player's language.
    void ShowStep(int i);

    // What the message shows so far, tags left out; whether the panel keeps taps from the board.
    std::string ShownText() const;
    bool CatchesTaps() const;

    // The panel, hidden, on the canvas.
    static Tutorial* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;
    void update(float dt) override;

private:
    void SetCatchTaps(bool catchTaps);
    // The arrow where the main camera draws its world point now; nothing without a camera.
    void PlaceArrow();
    void PlaceTankMark();
    // The veil takes the places of the HUD and the booster bar, whatever their layouts.
    void FitVeil();

    int step_ = 0;
    eng::Vec3 arrowWorld_;
};
