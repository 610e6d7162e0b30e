#pragma once
#include <vector>

#include "platform/core/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The start-up routine of the first scene: the calendar guards, the language store again, at least five
// seconds of loading screen, the start-up count, then the scene "Home" over this one.
class GameFlowmanager : public eng::Behaviour {
public:
    static constexpr const char* kHomeScene = "Home";

    // The objects that make up the loading screen.
    std::vector<eng::NodeRef> loadingObjects;

    void DesTroyAfterLoading();

protected:
    void start() override;

private:
    eng::Routine StartUp();
};
