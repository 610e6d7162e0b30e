#pragma once
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"

namespace eng {
class Node;
}

// A card placed in the editor: its index in the manager's positions, its grid x, y and layer, and its body
// picture. Its tap area (`col`) is on only while the card belongs to the layer shown, so a tap on a dimmed
// card reaches the grid cell beneath.
class ToolCardView : public eng::Behaviour {
public:
    struct Pos {
        int x = 0;
        int y = 0;
        int z = 0;
        bool operator==(const Pos&) const = default;
    };
    inline static const eng::Color grey = eng::Color::rgba255(188, 188, 188, 255);

    int index = 0;
    Pos pos;
    eng::Sprite* baseView = nullptr;
    eng::Rect col;         // the tap area, in the card's own units
    bool canClick = true;  // white when set, grey when not; from the card template

    // Makes a card named after its position ("x_y_z") under parent: the body `size` world units wide with
    // the given picture, drawn at x + y + 20 z + 1.
    static ToolCardView* Create(eng::Node& parent, Pos pos, int index, eng::Vec2 size, eng::TexturePtr body);

    // The drawing order of a card at that place: x + y + 20 z + 1.
    static int DrawingOrder(Pos pos);

    // Shown: alpha 1 and the tap area on; dimmed: alpha 0.5 and no tap area. Then white or grey by canClick,
    // keeping that alpha.
    void SetVisiable(bool visible);
    bool tapEnabled() const;
    // Whether a world point falls in the card's tap area (never while it is off).
    bool hits(eng::Vec2 world) const;
};
