#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

// Find-or-create access to the one object of T (class T : public SceneSingleton<T>). The first access finds
// a T in the loaded scenes, or creates a node "[Singleton] " + T's name with a T on it, kept across scene
// loads; later accesses answer the same object until its node is destroyed. Every access comes from the main
// loop, so the cache needs no lock.
template <class T>
class SceneSingleton : public eng::Behaviour {
public:
    static T* Instance() {
        if (!cached_ || eng::expired(life_)) {
            cached_ = nullptr;
            eng::SceneManager& scenes = eng::Engine::current().scenes;
            T* found = scenes.findBehaviour<T>();
            if (!found) {
                eng::Node* n = scenes.keptScene()->createChild("[Singleton] " + TypeName());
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
    inline static eng::Watch life_;
};
