/*
 * Divides the safe area's edges by the screen size to get the node's anchors.
 */
#include "platform/ui/SafeArea.h"

#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"

namespace eng {

void SafeArea::apply() {
    const Vec2 screen = screenSize();
    // An empty screen would mean dividing by zero, so the layout stays.
    if (screen.x <= 0 || screen.y <= 0) return;
    const Rect safe = safeArea();
    place(*node(), {{safe.x / screen.x, safe.y / screen.y},
                    {(safe.x + safe.w) / screen.x, (safe.y + safe.h) / screen.y},
                    {0.5f, 0.5f},
                    {0, 0},
                    {0, 0}});
}

}  // namespace eng
