#pragma once

namespace eng {
class Node;
}  // namespace eng

// The loading overlay "obLoading": a dim veil with the spinner and "Loading...", over the whole canvas.
namespace LoadingOverlay {

// Builds the overlay, hidden, on the canvas.
eng::Node* build(eng::Node& canvas);

}  // namespace LoadingOverlay
