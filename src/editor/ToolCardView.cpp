/*
 * Builds a card's node with a child sprite for its body, and switches that sprite between shown
 * and dimmed. The sprite's optional tap area is the one record of that state: SetVisiable sets or
 * clears it, and tapEnabled and hits read it back.
 */
#include "editor/ToolCardView.h"

#include <string>

#include "platform/scene/Node.h"

ToolCardView* ToolCardView::Create(eng::Node& parent, Pos pos, int index, eng::Vec2 size,
                                   eng::TexturePtr body) {
    std::string name = std::to_string(pos.x);
    name += '_';
    name += std::to_string(pos.y);
    name += '_';
    name += std::to_string(pos.z);
    eng::Node* n = parent.createChild(std::move(name));
    auto* card = n->add<ToolCardView>();
    card->index = index;
    card->pos = pos;
    eng::Node* base = n->createChild("baseView");
    card->baseView = base->add<eng::Sprite>();
    card->baseView->texture = std::move(body);
    card->baseView->size = size;
    card->baseView->sortingOrder = DrawingOrder(pos);
    // Centred on the card's origin: a size of 80 by 100 gives a rectangle from -40, -50.
    card->col = eng::Rect{-size.x / 2, -size.y / 2, size.x, size.y};
    card->baseView->tapArea = card->col;
    return card;
}

int ToolCardView::DrawingOrder(Pos pos) {
    // The layer weighs most: (3, 4, 2) gives 3 + 4 + 40 + 1 = 48. A higher layer is sure to come
    // out on top while x + y differs by less than 20 between cards.
    return pos.x + pos.y + 20 * pos.z + 1;
}

void ToolCardView::SetVisiable(bool visible) {
    if (visible)
        baseView->tapArea = col;
    else
        baseView->tapArea.reset();
    // canClick is read here, so a change to it shows at the next call.
    eng::Color c = canClick ? eng::Color::white() : grey;
    c.a = visible ? 1.0f : 0.5f;
    baseView->color = c;
}

bool ToolCardView::tapEnabled() const {
    return baseView->tapArea.has_value();
}

bool ToolCardView::hits(eng::Vec2 world) const {
    return baseView->node()->activeInHierarchy() && baseView->hitsWorldPoint(world);
}
