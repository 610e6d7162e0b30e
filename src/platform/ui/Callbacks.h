#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// An ordered list of handlers. Invoking runs the handlers present at that moment, in the order they were
// added; a handler added or removed while they run takes effect from the next invoke.
template <class... Args>
class Callbacks {
public:
    using Id = std::size_t;
    using Fn = std::function<void(Args...)>;

    Id add(Fn fn) {
        handlers_.push_back({++last_, std::move(fn)});
        return last_;
    }
    void remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    bool empty() const { return handlers_.empty(); }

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

}  // namespace eng
