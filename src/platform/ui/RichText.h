#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

// A piece of text in one colour and weight.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Splits a text with colour and weight tags into runs: <color=#rrggbb>, <color=#rrggbbaa>, <color=red> (the
// usual names), </color>, <b>, </b>. <i> and <size=..> are dropped; anything else that looks like a tag is
// kept as text. Colours nest; an unmatched closing tag is ignored.
std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold = false);
// The text without its tags.
std::string stripRichText(std::string_view text);
// A colour of the form #rgb, #rrggbb, #rrggbbaa or a name (white, black, red, green, blue, yellow, cyan,
// magenta, grey/gray, orange).
std::optional<Color> parseColor(std::string_view text);

// Number of UTF-8 characters (code points) in a text.
std::size_t utf8Length(std::string_view text);
// The first n characters of a text.
std::string_view utf8Prefix(std::string_view text, std::size_t n);

}  // namespace eng
