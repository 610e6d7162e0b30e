#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

struct CardBodyStyle;

// The card pictures drawn by code: a rounded body with a light face and a darker lower edge, its soft
// shadow, a white highlight of the same shape, and the tank tray.
namespace CardArt {

// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<eng::Color> ParseColor(std::string_view text);

eng::TexturePtr Body(const CardBodyStyle& style, int pixels);
// The shadow's texture is larger than the body by a blur margin of kShadowMargin of the side on each side.
inline constexpr float kShadowMargin = 0.12f;
eng::TexturePtr Shadow(const CardBodyStyle& style, int pixels);
eng::TexturePtr Highlight(const CardBodyStyle& style, int pixels);
// A rounded panel with a vertical gradient and a rim, for trays and plates; sizes in pixels.
eng::TexturePtr Panel(int width, int height, float radius, eng::Color top, eng::Color bottom, eng::Color rim,
                      float rimWidth);
// A soft round glow with a bright ring, white (tinted when drawn), for the tap and match effects.
eng::TexturePtr Glow(int pixels);
// A vertical gradient with a soft glow in the upper middle, for the background.
eng::TexturePtr Backdrop(int width, int height, eng::Color top, eng::Color bottom, eng::Color glow);

}  // namespace CardArt
