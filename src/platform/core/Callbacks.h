#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// An ordered list of handlers. Invoking runs the handlers present at that moment, in the order they were
// added; a handler added or removed while they run takes effect from the next invoke. An empty handler is
// kept in its place and not run.
template <class... Args>
class Callbacks {
public:
    using Id = std::size_t;  // never 0
    using Fn = std::function<void(Args...)>;

    Id add(Fn fn) {
        handlers_.push_back({++last_, std::move(fn)});
        return last_;
    }
    // False when the id is not (or no longer) in the list.
    bool remove(Id id) {
        return std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void invoke(Args... args) const {
        const std::vector<Entry> now = handlers_;
        for (const auto& e : now)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        Id id;
        Fn fn;
    };
    std::vector<Entry> handlers_;
    Id last_ = 0;
};

// An event without arguments, as the game's event hub raises it: the same list, with the hub's words.
class ActionEvent : public Callbacks<> {
public:
    using Handler = Fn;
    using Handle = Id;

    void raise() const { invoke(); }
};

}  // namespace eng
