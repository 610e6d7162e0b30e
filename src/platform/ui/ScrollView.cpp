#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"

namespace eng {

namespace {

float heightOf(const Node* n) {
    const auto* rect = n ? n->get<RectTransform>() : nullptr;
    return rect ? rect->size().y : 0;
}

}  // namespace

float ScrollView::maxOffset() const {
    return std::max(0.0f, heightOf(content.get()) - heightOf(node()));
}

void ScrollView::place(float y) {
    offset_ = std::clamp(y, 0.0f, maxOffset());
    if (Node* n = content.get())
        if (auto* rect = n->get<RectTransform>())
            rect->setAnchoredPosition({rect->anchoredPosition().x, -offset_});
}

void ScrollView::setOffset(float y) {
    velocity_ = 0;
    place(y);
}

void ScrollView::reveal(Rect r) {
    const auto* own = node()->get<RectTransform>();
    if (!own) return;
    const Rect view = own->canvasRect();
    // Below the view: its bottom comes up to the view's bottom; above it (or taller than it): its top down
    // to the view's top.
    float by = 0;
    if (r.y + r.h > view.y + view.h) by = r.y + r.h - (view.y + view.h);
    if (r.y - by < view.y) by = r.y - view.y;
    setOffset(offset_ + by);
}

void ScrollView::onDragBegin(Vec2 p) {
    dragging_ = true;
    velocity_ = 0;
    grabY_ = p.y;
    grabOffset_ = lastOffset_ = offset_;
}

void ScrollView::onDragTo(Vec2 p) {
    // The content stays under the finger: a finger moving up scrolls towards the end.
    place(grabOffset_ + grabY_ - p.y);
}

void ScrollView::onDragEnd(Vec2) {
    dragging_ = false;
    // A finger that stood still before it lifted leaves the content where it is.
    if (std::abs(velocity_) < glideStop) velocity_ = 0;
}

void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = 0;
}

void ScrollView::update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // The speed of the last frames, which the glide starts from when the finger lets go.
        const float measured = (offset_ - lastOffset_) / dt;
        velocity_ = 0.5f * velocity_ + 0.5f * measured;
        lastOffset_ = offset_;
        return;
    }
    if (const auto& input = Engine::current().input; input && input->wheel() != 0) {
        // A turn up (positive) scrolls towards the top.
        setOffset(offset_ - input->wheel() * wheelStep);
        return;
    }
    if (velocity_ == 0) return;
    const float before = offset_;
    place(offset_ + velocity_ * dt);
    velocity_ *= std::exp(-glideDecay * dt);
    // At an end, or too slow to see: the glide is over.
    if (offset_ == before || std::abs(velocity_) < glideStop) velocity_ = 0;
}

namespace ui {

ScrollView* scrollView(Node& parent, std::string name, const Layout& layout, float contentHeight) {
    Node* n = element(parent, std::move(name), layout);
    auto* view = n->add<ScrollView>();
    view->content = element(*n, "Content", Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, contentHeight}, {}});
    return view;
}

}  // namespace ui

}  // namespace eng
