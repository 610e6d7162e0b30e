#pragma once
#include <functional>

#include "platform/core/Lifetime.h"
#include "platform/scene/Node.h"
#include "shell/kit/AudioManager.h"

// What the buttons of the shell's panels share.
namespace PanelPress {

// A press on one of a panel's operations; nothing once the panel's node is gone.
template <class Panel>
std::function<void()> On(Panel& panel, void (Panel::*fn)()) {
    return [&panel, fn, life = panel.node()->watch()] {
        if (!eng::expired(life)) (panel.*fn)();
    };
}

// The click of every button, checked like every reach through a class-level instance.
inline void Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundClick();
}

}  // namespace PanelPress
