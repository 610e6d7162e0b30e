#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

class Driver;

// A command that cannot be carried out (no such node, a hidden control, an unwritable file). The script
// runner adds the line; the in-process harness lets it reach the test.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A script that cannot be run: the message is one line naming the line number ("3: unknown command ...").
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error(std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// The kinds of script arguments, checked when the script is read, before anything runs.
enum class Arg {
    Number,       // any finite number
    NonNegative,  // a finite number >= 0
    Float,        // a finite number that a float holds (a canvas coordinate, a slider value, a pinch)
    Count,        // an integer >= 0
    Index,        // an integer from 0 to the largest int (a card id, a list index)
    Integer,      // any integer
    Word,         // one word, or a JSON string in double quotes (for spaces)
    OnOff,        // "on" or "off"
    Rest,         // the rest of the line as written, or one JSON string in double quotes
};

// One command of a script, its arguments checked and converted.
class ScriptLine {
public:
    using Value = std::variant<double, long long, std::string, bool>;

    int line = 0;
    std::string command;
    std::vector<Value> args;

    double number(std::size_t i) const;      // Number, NonNegative, Float (and the integer kinds)
    long long integer(std::size_t i) const;  // Count, Index, Integer
    const std::string& text(std::size_t i) const;
    bool on(std::size_t i) const;
};

// A command the script mode understands. The game adds its own through the registry (tapcard).
struct CommandDef {
    std::string name;
    std::string usage;  // "wait SECONDS", shown in errors and --help
    std::vector<Arg> args;
    // Runs it; throws CommandError when it cannot be carried out.
    std::function<void(Driver&, const ScriptLine&)> run;
    // Further checks when the script is read; answers an error message, empty when the line is good.
    std::function<std::string(const ScriptLine&)> check = {};
};

// Reads a script: one command a line, blank lines, '#' comments (a whole line, or after a blank outside
// a quoted string); a UTF-8 byte-order mark before the first line is skipped. Throws ScriptError for the
// first bad line: unknown command, wrong number of arguments, an argument of the wrong kind, or a failed
// check.
std::vector<ScriptLine> parseScript(std::string_view text, const std::vector<CommandDef>& commands);

const CommandDef* findCommand(const std::vector<CommandDef>& commands, std::string_view name);

}  // namespace app
