#pragma once
// Command-line and file helpers shared by the content tools: every misuse becomes a ToolError whose one-line
// message the tool prints before it exits non-zero.
#include <cstddef>
#include <functional>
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

long ParseInteger(std::string_view text, std::string_view what, long lo, long hi);

// "7" or "1-600".
std::pair<int, int> ParseRange(std::string_view text, std::string_view what, int lo, int hi);

std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);

// Walks argv: options take their value from the next argument; anything not starting with "--" is a
// positional argument.
class ArgReader {
public:
    ArgReader(int argc, char** argv) : args_(argv + 1, argv + argc) {}

    bool done() const { return next_ >= args_.size(); }
    const std::string& peek() const { return args_[next_]; }
    bool isOption() const { return peek().size() > 2 && peek().compare(0, 2, "--") == 0; }
    std::string take() { return args_[next_++]; }
    std::string value(const std::string& option);
    long integer(const std::string& option, long lo, long hi);
    std::pair<int, int> range(const std::string& option, int lo, int hi);

private:
    std::vector<std::string> args_;
    std::size_t next_ = 0;
};

// Runs a tool's body, turning its errors into "<tool>: <message>" on stderr and exit status 1 (2 for a
// bad command line).
int RunTool(const char* name, const std::function<int()>& body);

}  // namespace content
