#pragma once
#include <functional>

namespace eng {

// What one frame of the window loop tells the loop.
struct FrameEnd {
    bool over = false;  // the application is done: no more frames
    bool drawn = true;  // the frame drew and presented something
    double idle = 0;    // after a frame that drew nothing: how long the next one may wait for an event
};

// Runs the window's frames until one answers over.
// On the desktop the loop is here, and this returns when it ends: after a frame that drew, it keeps to one
// frame in `frameSeconds`; after one that drew nothing it sleeps until the next event or for `idle` seconds.
// In the browser the frames run from its frame callback (requestAnimationFrame), which paces them: this
// returns at once, and `frame`, with whatever it holds, lives on after main has returned until the frame
// that is over, when the callback is cancelled and `frame` is let go.
void runFrames(std::function<FrameEnd()> frame, double frameSeconds);

}  // namespace eng
