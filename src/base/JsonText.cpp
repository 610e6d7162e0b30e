#include "base/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace base {

namespace {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects in the text, counted outside strings. The JSON library builds
// values recursively, and copying or destroying a value nested deeper than the stack allows would crash,
// so depth is checked before anything is built.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool StartsNumber(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool InNumber(char c) {
    return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text with every number too large for a double written as the largest double of its sign.
std::string WithOverflowsCapped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString || !StartsNumber(c)) {
            if (inString && c == '\\' && i + 1 < text.size()) {
                out.append(text.substr(i, 2));
                i += 2;
                continue;
            }
            if (c == '"') inString = !inString;
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && InNumber(text[end])) ++end;
        const std::string token(text.substr(i, end - i));
        const double value = std::strtod(token.c_str(), nullptr);
        if (std::isinf(value))
            out += value < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
        else
            out += token;
        i = end;
    }
    return out;
}

Json Parse(std::string_view text) {
    return Json::parse(text.begin(), text.end());
}

}  // namespace

Json ParseJsonText(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        throw JsonTextError("text of " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(limits.maxBytes) + " read");
    if (NestingDepth(text) > limits.maxDepth)
        throw JsonTextError("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    try {
        try {
            return Parse(text);
        } catch (const Json::out_of_range&) {
            // The library refuses a number that overflows a double; cap it and read the text again.
            return Parse(WithOverflowsCapped(text));
        }
    } catch (const Json::exception& e) {
        throw JsonTextError(std::string("not JSON: ") + e.what());
    }
}

}  // namespace base
