/*
 * Turns marked-up text into styled runs and holds the colour and UTF-8 helpers that go with it.
 * The parser walks the text byte by byte and asks the tag reader at each position: a recognised
 * tag changes the current style and is skipped whole, while other bytes gather in a pending
 * buffer. That buffer becomes a run when a tag or the end of the text is reached. Stripping tags
 * goes through the same parser, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace eng {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A tag at the start of the text: its length and what it does.
struct Tag {
    enum class Kind { Color, EndColor, Bold, EndBold, Drop } kind;
    std::size_t length;
    Color color;
};

// Gives nothing for an unknown tag, a missing '>' or an unreadable colour; the caller then keeps
// the '<' as text and tries again from the next byte.
std::optional<Tag> readTag(std::string_view s) {
    if (s.size() < 3 || s[0] != '<') return std::nullopt;
    const auto close = s.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string body = lower(s.substr(1, close - 1));
    const std::size_t len = close + 1;
    if (body.starts_with("color=")) {
        // Seven is the length of "<color=". In "<color=#ff0000>" the '>' is at 14, so the value is
        // the 7 characters from 7 to 13.
        std::string_view value = std::string_view(s).substr(7, close - 7);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        if (auto c = parseColor(value)) return Tag{Tag::Kind::Color, len, *c};
        return std::nullopt;
    }
    if (body == "/color") return Tag{Tag::Kind::EndColor, len, {}};
    if (body == "b") return Tag{Tag::Kind::Bold, len, {}};
    if (body == "/b") return Tag{Tag::Kind::EndBold, len, {}};
    if (body == "i" || body == "/i" || body.starts_with("size=") || body == "/size")
        return Tag{Tag::Kind::Drop, len, {}};
    return std::nullopt;
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    static const std::array<std::pair<const char*, Color>, 12> kNames{{
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
    }};
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        const std::string name = lower(text);
        for (const auto& [n, c] : kNames)
            if (name == n) return c;
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    // Every digit is checked first, so the helpers below never compute with -1.
    for (char c : hex)
        if (hexDigit(c) < 0) return std::nullopt;
    auto pair = [&](std::size_t i) { return hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]); };
    // Times 17 equals writing the digit twice: f gives 15 * 17 = 255, and 8 gives 136, the same as
    // 88 in hex.
    auto single = [&](std::size_t i) { return hexDigit(hex[i]) * 17; };
    switch (hex.size()) {
        case 3:
            return Color::rgba255(single(0), single(1), single(2));
        case 6:
            return Color::rgba255(pair(0), pair(2), pair(4));
        case 8:
            return Color::rgba255(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
    }
}

std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold) {
    std::vector<TextRun> runs;
    // The base colour at the bottom is never popped, so back() is valid throughout.
    std::vector<Color> colors{base};
    int boldDepth = bold ? 1 : 0;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const TextRun run{std::move(pending), colors.back(), boldDepth > 0};
        pending.clear();
        // Neighbours of equal style are joined, so "a<i>b</i>c" comes out as the single run "abc".
        if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold)
            runs.back().text += run.text;
        else
            runs.push_back(run);
    };
    for (std::size_t i = 0; i < text.size();) {
        if (auto tag = readTag(text.substr(i))) {
            // The text before the tag must be closed off first, or it would take the style the tag
            // sets.
            flush();
            switch (tag->kind) {
                case Tag::Kind::Color:
                    colors.push_back(tag->color);
                    break;
                case Tag::Kind::EndColor:
                    if (colors.size() > 1) colors.pop_back();
                    break;
                case Tag::Kind::Bold:
                    ++boldDepth;
                    break;
                case Tag::Kind::EndBold:
                    // The floor is 1 when the whole text starts bold, so a stray closing tag can't
                    // switch that off.
                    if (boldDepth > (bold ? 1 : 0)) --boldDepth;
                    break;
                case Tag::Kind::Drop:
                    break;
            }
            i += tag->length;
        } else {
            pending += text[i++];
        }
    }
    flush();
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : parseRichText(text, Color::white())) out += r.text;
    return out;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts just before the lead byte of character n + 1, so a multi-byte character is never split. The
// result is a view into the caller's text and lives no longer than it.
std::string_view utf8Prefix(std::string_view text, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == n) return text.substr(0, i);
            ++count;
        }
    return text;
}

}  // namespace eng
