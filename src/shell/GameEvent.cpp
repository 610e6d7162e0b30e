#include "shell/GameEvent.h"

#include <algorithm>

ActionEvent::Handle ActionEvent::add(Handler handler) {
    Handle h = next_++;
    handlers_.push_back({h, std::make_shared<const Handler>(std::move(handler))});
    return h;
}

bool ActionEvent::remove(Handle handle) {
    auto it =
        std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.handle == handle; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
}

void ActionEvent::raise() const {
    // A copy of the list, so that handlers may add and remove handlers while it runs.
    const std::vector<Entry> now = handlers_;
    for (const Entry& e : now)
        if (*e.fn) (*e.fn)();
}
