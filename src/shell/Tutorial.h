#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The first level's tutorial panel "Tutorial": the overlay around the board, the typed messages, the arrow
// over the next card and the finish button.
class Tutorial : public eng::Behaviour {
public:
    eng::NodeRef outsizeTutorial, txtTuto, cameratutorial, canvasgroupTuto, objTank, objPosArrow;
    std::vector<std::string> tutorialMessages;

    void ShowTutorial();
    void SetFinishNoAction();
    void NextStep(int step);
    void ShowPosArrow(eng::Vec3 pos);
    void FinishTutorial();

    // The panel, hidden, on the canvas.
    static Tutorial* build(eng::Node& canvas);
};
