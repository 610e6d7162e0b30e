#pragma once
// Command-line and file helpers shared by the content tools: every misuse becomes a ToolError whose one-line
// message the tool prints before it exits non-zero.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command line the tool cannot run: exit status 2, like the game's own options.
class UsageError : public ToolError {
public:
    using ToolError::ToolError;
};

inline long ParseInteger(std::string_view text, std::string_view what, long lo, long hi) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw ToolError(std::string(what) + ": '" + std::string(text) + "' is not an integer");
    if (value < lo || value > hi)
        throw ToolError(std::string(what) + ": " + std::to_string(value) + " is outside " +
                        std::to_string(lo) + ".." + std::to_string(hi));
    return value;
}

// "7" or "1-600".
inline std::pair<int, int> ParseRange(std::string_view text, std::string_view what, int lo, int hi) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        const int v = static_cast<int>(ParseInteger(text, what, lo, hi));
        return {v, v};
    }
    const int a = static_cast<int>(ParseInteger(text.substr(0, dash), what, lo, hi));
    const int b = static_cast<int>(ParseInteger(text.substr(dash + 1), what, lo, hi));
    if (b < a) throw ToolError(std::string(what) + ": the range " + std::string(text) + " runs backwards");
    return {a, b};
}

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(path + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ToolError(path + ": cannot read the file");
    return text.str();
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw ToolError(path + ": cannot write the file");
    out << text;
    out.close();
    if (!out) throw ToolError(path + ": cannot write the file");
}

// Walks argv: options take their value from the next argument; anything not starting with "--" is a
// positional argument.
class ArgReader {
public:
    ArgReader(int argc, char** argv) : args_(argv + 1, argv + argc) {}

    bool done() const { return next_ >= args_.size(); }
    const std::string& peek() const { return args_[next_]; }
    bool isOption() const { return peek().size() > 2 && peek().compare(0, 2, "--") == 0; }
    std::string take() { return args_[next_++]; }
    std::string value(const std::string& option) {
        if (done()) throw UsageError(option + " needs a value");
        return take();
    }
    long integer(const std::string& option, long lo, long hi) {
        const std::string text = value(option);
        try {
            return ParseInteger(text, option, lo, hi);
        } catch (const ToolError& e) {
            throw UsageError(e.what());
        }
    }
    std::pair<int, int> range(const std::string& option, int lo, int hi) {
        const std::string text = value(option);
        try {
            return ParseRange(text, option, lo, hi);
        } catch (const ToolError& e) {
            throw UsageError(e.what());
        }
    }

private:
    std::vector<std::string> args_;
    std::size_t next_ = 0;
};

// Runs a tool's body, turning its errors into "<tool>: <message>" on stderr and exit status 1 (2 for a
// bad command line).
inline int RunTool(const char* name, const std::function<int()>& body) {
    try {
        return body();
    } catch (const UsageError& e) {
        std::cerr << name << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace content
