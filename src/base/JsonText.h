#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

// Reading JSON that came from outside the program: saves, cloud copies, level maps, the language file,
// catalogues, layouts. Standard library and nlohmann only, so both the engine and the rules build on it.
namespace base {

// How much outside text a reader takes at most. The defaults are far above the largest real input (the
// language file is about 25 KB, a profile with every level won about 40 KB).
struct JsonLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 64;
};

// A text that cannot be read as JSON: syntax, an invalid UTF-8 sequence, too large or too deeply nested.
class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses text. Every error the JSON library can raise arrives here as JsonTextError. A number beyond the
// range of a double is read as the largest double of its sign, so the record reader above can replace that
// one member and keep the rest. Members keep their order.
nlohmann::ordered_json ParseJsonText(std::string_view text, const JsonLimits& limits = {});

}  // namespace base
