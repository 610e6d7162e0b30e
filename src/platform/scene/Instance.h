#pragma once
#include "platform/scene/Node.h"

namespace eng {

// What becomes of a second object of a class that keeps one class-level instance.
enum class SecondInstance {
    Destroyed,  // the newcomer destroys its node; the first stays
    Ignored,    // the newcomer lives on without the reference; the first stays
    Replaces,   // the newcomer takes the reference
};

// Claims a class-level instance reference for a behaviour, in its awake. Answers false when the behaviour
// did not take it (and, under Destroyed, is already gone), so its awake should stop there.
template <class T>
bool claimInstance(T*& slot, T* self, SecondInstance rule, bool keepAcrossLoads) {
    if (slot && slot != self) {
        if (rule == SecondInstance::Destroyed) {
            self->node()->destroy();
            return false;
        }
        if (rule == SecondInstance::Ignored) return false;
    }
    slot = self;
    if (keepAcrossLoads) self->node()->keepAcrossLoads();
    return true;
}

// Gives the reference up when its holder dies.
template <class T>
void releaseInstance(T*& slot, const T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace eng
