#pragma once
#include <string>

#include "platform/render/Canvas.h"
#include "platform/ui/Controls.h"

namespace eng {

// A list that scrolls up and down inside its rectangle. Its `content` (a child along its top, as tall as
// its layout says) follows a finger dragged anywhere on the view, on the controls inside it too, and the
// mouse wheel; let go after a flick, it glides on a little and slows to a stop. It never scrolls past either
// end. What the view holds is drawn only inside its rectangle, and takes no tap outside it.
class ScrollView : public Control {
public:
    NodeRef content;
    float wheelStep = 160;  // canvas units a notch of the wheel scrolls
    float glideDecay = 5;   // the glide's speed falls by e every 1 / glideDecay seconds
    float glideStop = 20;   // canvas units a second below which it stops

    // How far the content is scrolled from its top, from 0 to maxOffset(); setting it cuts the glide.
    float offset() const { return offset_; }
    void setOffset(float y);
    float maxOffset() const;
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // Scrolls as little as shows the whole of a canvas rectangle, or as much of it as fits.
    void reveal(Rect canvasRect);

    bool takesDrags() const override { return true; }
    void onPress() override {}
    void onDragBegin(Vec2 canvasPoint) override;
    void onDragTo(Vec2 canvasPoint) override;
    void onDragEnd(Vec2 canvasPoint) override;

protected:
    void onDisable() override;
    void update(float dt) override;

private:
    void place(float y);
    float offset_ = 0, velocity_ = 0;
    float grabY_ = 0, grabOffset_ = 0, lastOffset_ = 0;
    bool dragging_ = false;
};

namespace ui {
// A scroll view with its content "Content" across its top, `contentHeight` tall (grown or shrunk later
// through the content's RectTransform).
ScrollView* scrollView(Node& parent, std::string name, const Layout& layout, float contentHeight);
}  // namespace ui

}  // namespace eng
