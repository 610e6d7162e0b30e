#pragma once
#include "platform/scene/Behaviour.h"

// Runs the calendar guards of Helper when it is created.
class FixTimeGame : public eng::Behaviour {
protected:
    void awake() override;
};
