#pragma once
#include <memory>

namespace eng {

// A watch on an object's life: it expires the moment the object is destroyed, even while the object's
// memory is still held for the rest of the frame. Deferred calls and tweens keep watches, never pointers.
using Watch = std::weak_ptr<const char>;

// The token is made on the first watch: most objects (most nodes) are never watched.
class LifeToken {
public:
    Watch watch() const {
        if (!dead_ && !token_) token_ = std::make_shared<const char>(0);
        return token_;
    }
    void kill() {
        token_.reset();
        dead_ = true;
    }
    bool alive() const { return !dead_; }

private:
    mutable std::shared_ptr<const char> token_;
    bool dead_ = false;
};

inline bool expired(const Watch& w) {
    return w.expired();
}

}  // namespace eng
