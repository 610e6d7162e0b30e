#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Canvas.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

// The shell's shared look: the evening-sky palette of the loading and home pages, and their labels.
namespace Look {

inline constexpr eng::Color kSkyTop = eng::Color::rgba255(40, 30, 80);
inline constexpr eng::Color kSkyBottom = eng::Color::rgba255(92, 64, 150);
inline constexpr eng::Color kCream = eng::Color::rgba255(255, 250, 240);
inline constexpr eng::Color kGold = eng::Color::rgba255(255, 201, 77);
inline constexpr eng::Color kInk = eng::Color::rgba255(255, 255, 255);
inline constexpr eng::Color kSoft = eng::Color::rgba255(220, 210, 245);

// A label that shows its key's text in the player's language and follows every language change.
eng::Label* Localised(eng::Node& parent, std::string name, const eng::Layout& layout, std::string key,
                      std::string english, float size, eng::Color color, bool bold = false);

}  // namespace Look
