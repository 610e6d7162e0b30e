#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// A text from outside (a peer's error message, a reader's reason quoting what it stopped at) made fit for
// one log line: control characters become spaces, and beyond `longest` bytes it is cut and marked "...".
inline std::string LogLine(std::string_view text, std::size_t longest) {
    std::string line;
    for (const char c : text.substr(0, longest)) line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (text.size() > longest) line += "...";
    return line;
}

}  // namespace base
