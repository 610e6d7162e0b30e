#pragma once
#include "platform/core/Routine.h"

namespace eng {

class Node;

// A component of a node. It is told awake (the first time its node is active), onEnable/onDisable (as it
// becomes live or stops being live: node active in the hierarchy, behaviour enabled), start (before its
// first update), update(dt) once a frame while live, and onDestroy (if it was awake) when its node dies.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Timed routines of this behaviour; they stop when it stops being live. Starting one while the
    // behaviour is not live does nothing (and logs it) and returns 0.
    RoutineRunner::Id startRoutine(Routine routine);
    void stopRoutine(RoutineRunner::Id id);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // A class that does not override it needs no update: the walk learns so at its first update.
    virtual void update(float /*dt*/);
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Node;
    friend class SceneManager;
    void refresh();  // brings awake/live in line with the node's state
    void runUpdate(float dt);
    void destroyed();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool updates_ = true;  // until its update is known to be this class's, which does nothing
};

}  // namespace eng
