#include "shell/Tutorial.h"

#include "platform/core/Engine.h"
#include "platform/ui/Build.h"
#include "profile/ControlPlayerUser.h"

void Tutorial::ShowTutorial() {
    eng::Engine::current().log.info(
        "Tutorial: the tutorial panel comes later; level 1 keeps its fixed faces");
}

void Tutorial::SetFinishNoAction() {
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->player.IsFinishTutorial = true;
    node()->setActive(false);
}

void Tutorial::NextStep(int) {}

void Tutorial::ShowPosArrow(eng::Vec3) {}

void Tutorial::FinishTutorial() {
    SetFinishNoAction();
}

Tutorial* Tutorial::build(eng::Node& canvas) {
    eng::Node* panel = eng::ui::element(canvas, "Tutorial", eng::Layout::stretch());
    panel->setActive(false);
    return panel->add<Tutorial>();
}
