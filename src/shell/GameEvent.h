#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/SceneSingleton.h"

// An event without arguments: a list of handlers. A raise runs the handlers present when it starts, in the
// order they were added; a handler added or removed meanwhile counts from the next raise. Raising an event
// without handlers does nothing.
class ActionEvent {
public:
    using Handler = std::function<void()>;
    using Handle = std::uint64_t;  // never 0

    Handle add(Handler handler);
    // False when the handle is not (or no longer) registered.
    bool remove(Handle handle);
    void raise() const;
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        Handle handle;
        std::shared_ptr<const Handler> fn;
    };
    std::vector<Entry> handlers_;
    Handle next_ = 1;
};

// The event hub through which screens learn that shared state changed. Reached through
// SceneSingleton<GameEvent>::Instance().
class GameEvent : public SceneSingleton<GameEvent> {
public:
    ActionEvent OnBackGroundChange;
    ActionEvent UpdateUICurrency;
    ActionEvent OnAvatarChange;
    ActionEvent OnPlayerNameChange;
    ActionEvent FacebookLoginSuccess;
    ActionEvent FacebookLogoutuccess;
    ActionEvent LoginPlayfabsAndGetUserSuccess;
    ActionEvent LoginPlayfabsFailed;
    ActionEvent ReloadAllUI;
    ActionEvent OnFinishTutorial;
    ActionEvent ClickClaimReward;
    ActionEvent ACHideLoading;
};
