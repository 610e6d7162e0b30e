#pragma once
#include <memory>

namespace eng {

// A watch on an object's life: it expires the moment the object is destroyed, even while the object's
// memory is still held for the rest of the frame. Deferred calls and tweens keep watches, never pointers.
using Watch = std::weak_ptr<const char>;

class LifeToken {
public:
    Watch watch() const { return token_; }
    void kill() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>(0);
};

inline bool expired(const Watch& w) {
    return w.expired();
}

}  // namespace eng
