#pragma once
#include <atomic>
#include <cstdint>

namespace eng {

// Counts the changes to the scenes a player could see: a node moved, turned or scaled, shown or hidden, put
// in the tree, taken out of it or destroyed, a behaviour added, or one that starts or stops being live. The
// scene's setters count them, and only when the value changes (a tween that writes the value a node already
// has counts nothing), so the renderer can tell a frame in which none of that happened from one number.
// The fields that behaviours keep in the open (a sprite's tint, a camera's size) are not counted here: the
// renderer compares those itself.
class SceneChanges {
public:
    static std::uint64_t count() { return count_.load(std::memory_order_relaxed); }
    static void note() { count_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> count_{0};
};

}  // namespace eng
