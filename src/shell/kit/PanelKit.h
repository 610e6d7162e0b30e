#pragma once
#include <functional>
#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/kit/Emoji.h"
#include "shell/kit/Glyphs.h"

// The builders every panel of the shell is made of, so a panel's file reads as a list of its elements with
// their layouts. Each makes a child node of `parent` named `name`, placed by `layout`, and answers the main
// behaviour it added. A new panel gets its own file pair named after it, with one build function that takes
// its parent (and what it wires to), and makes its elements from these.
namespace PanelKit {

// The veil a panel or an overlay lays over everything beneath it.
inline constexpr eng::Color kDim = eng::Color::rgba255(12, 8, 30, 165);
// The ink of a panel's headline and texts, on its cream body.
inline constexpr eng::Color kDeep = eng::Color::rgba255(58, 40, 100);
// The star of a star place.
inline constexpr const char* kStar = Glyph::kStar;

// The colour picture of an emoji; none without a renderer.
using Kit::Emoji;

// A label of fixed text (a name, a number, a symbol); Look::Localised makes one that follows the language.
eng::Label* Text(eng::Node& parent, std::string name, const eng::Layout& layout, std::string text, float size,
                 eng::Color color, bool bold = false);

// An emoji drawn to fit its box, keeping its proportions; like a plate's, its picture is made the first time
// it shows (PaintOnShow).
eng::Image* Picture(eng::Node& parent, std::string name, const eng::Layout& layout, const char* glyph);

// Gives `img` the picture `make` answers the first time it shows, unless it has one by then.
void PaintOnShow(eng::Image& img, std::function<eng::TexturePtr()> make);

// The pictures made on show under `root` are let go each time it is hidden, and made again when it shows:
// for a page that stays hidden for long stretches, as the home page does while a level is played.
void LetPicturesGoWhileHidden(eng::Node& root);

// The game's name with its row of sparkles 140 below, centred across the parent at a height from its middle.
void GameTitle(eng::Node& parent, float y);

// A rounded plate drawn to its size, from `top` to `bottom` down its height, with a rim; painted the first
// time it shows, so a panel is built hidden before its plates are made.
eng::Image* Plate(eng::Node& parent, std::string name, const eng::Layout& layout, eng::Color top,
                  eng::Color bottom, eng::Color rim, float radius);

// A round-ended track with a child "Fill" held to its left edge and as wide as its right anchor says, from
// 0 (empty) to 1 (full), for a slider or a tween to move; answers the fill, whose parent is the track.
eng::Image* Track(eng::Node& parent, std::string name, const eng::Layout& layout, eng::Color track,
                  eng::Color fill);

// A star place: a child "Off", the star dimmed by `offTint`, and a child "On" over it, the lit star, which
// is answered (shown and hidden to light the place).
eng::Image* Star(eng::Node& parent, std::string name, const eng::Layout& layout, eng::Color offTint);

// A panel's headline "Headline", localised, across the top of its body.
eng::Label* Headline(eng::Node& body, std::string key, std::string english, float size);

// A pill button with its localised caption "Text": golden for the primary action, violet otherwise.
eng::Button* PillButton(eng::Node& parent, std::string name, const eng::Layout& layout, std::string key,
                        std::string english, bool primary, std::function<void()> onClick);

// A cream button with an emoji "Icon" in its upper part and its localised "Caption" along its bottom, inside
// the plate; the icon, the caption and the corners keep their proportions to the button's height (a 200
// button has a 110 icon over a 52 high caption).
eng::Button* IconButton(eng::Node& parent, std::string name, const eng::Layout& layout, const char* glyph,
                        std::string key, std::string english, std::function<void()> onClick = {});

// A full-screen layer with a dim "Backdrop" that keeps taps from what lies beneath.
eng::Node* Overlay(eng::Node& parent, std::string name);

// A panel: an overlay with a cream "Body" of `bodySize` in its middle, built hidden; its elements go on the
// body.
struct PanelNodes {
    eng::Node* panel;
    eng::Node& body;
};
PanelNodes Panel(eng::Node& parent, std::string name, eng::Vec2 bodySize);

}  // namespace PanelKit
