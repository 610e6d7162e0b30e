#pragma once
#include <string>
#include <utility>

namespace eng {

// A credential (an access token, a session ticket). It cannot be streamed, concatenated or turned into
// JSON by accident: only reveal() gives the text, and only the code that hands it to its service calls it.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string text) : text_(std::move(text)) {}

    bool empty() const { return text_.empty(); }
    const std::string& reveal() const { return text_; }
    bool operator==(const Secret&) const = default;

private:
    std::string text_;
};

}  // namespace eng
