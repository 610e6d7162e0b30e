/*
 * Drives a behaviour's life from its node's state: refresh compares what should be live with live_
 * and calls the hooks on a difference. While live, a behaviour that may need updates counts as one
 * of its node's updaters, so going live, stopping and the first default update all adjust that
 * count.
 */
#include "platform/scene/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/scene/Changes.h"
#include "platform/scene/Node.h"

namespace eng {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh();
}

void Behaviour::refresh() {
    const bool nodeActive = node_->activeInHierarchy();
    if (nodeActive && !awoken_) {
        awoken_ = true;
        awake();
    }
    // Asked again instead of reusing nodeActive, since awake may have deactivated or destroyed the
    // node.
    const bool want = node_->activeInHierarchy() && enabled_;
    if (want && !live_) {
        // Set before the hook runs, so a refresh caused by onEnable does not enable twice.
        live_ = true;
        if (updates_) node_->addUpdaters(1);
        SceneChanges::note();
        onEnable();
    } else if (!want && live_) {
        live_ = false;
        if (updates_) node_->addUpdaters(-1);
        SceneChanges::note();
        stopAllRoutines();
        onDisable();
    }
}

void Behaviour::update(float) {
    if (!updates_) return;
    updates_ = false;
    if (live_) node_->addUpdaters(-1);
}

void Behaviour::runUpdate(float dt) {
    if (!live_) return;
    if (!started_) {
        started_ = true;
        start();
        // start may have disabled this behaviour.
        if (!live_) return;
    }
    update(dt);
}

void Behaviour::destroyed() {
    stopAllRoutines();
    if (awoken_) onDestroy();
    awoken_ = false;
}

RoutineRunner::Id Behaviour::startRoutine(Routine routine) {
    Engine* e = Engine::instance();
    if (!e) return 0;
    if (!live_) {
        e->log.warning("routine not started: " + node_->path() + " is not active");
        return 0;
    }
    return e->routines.start(this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineRunner::Id id) {
    if (Engine* e = Engine::instance()) e->routines.stop(id);
}

void Behaviour::stopAllRoutines() {
    if (Engine* e = Engine::instance()) e->routines.stopOwner(this);
}

}  // namespace eng
