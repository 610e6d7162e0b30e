#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

// The two ways an object is the one of its class: a class-level reference the object claims in its awake
// (claimInstance), or find-or-create access (SceneSingleton).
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

// Find-or-create access to the one object of T (class T : public SceneSingleton<T>). The first access finds
// a T in the loaded scenes, or creates a node "[Singleton] " + T's name with a T on it, kept across scene
// loads; later accesses answer the same object until its node is destroyed. Every access comes from the main
// loop, so the cache needs no lock.
template <class T>
class SceneSingleton : public Behaviour {
public:
    static T* Instance() {
        if (!cached_ || expired(life_)) {
            cached_ = nullptr;
            SceneManager& scenes = Engine::current().scenes;
            T* found = scenes.findBehaviour<T>();
            if (!found) {
                Node* n = scenes.keptScene()->createChild("[Singleton] " + TypeName());
                found = n->add<T>();
            }
            cached_ = found;
            life_ = found->node()->watch();
        }
        return cached_;
    }

    // T's full name, as the compiler spells it ("GameEvent", "eng::Foo").
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

private:
    inline static T* cached_ = nullptr;
    inline static Watch life_;
};

}  // namespace eng
