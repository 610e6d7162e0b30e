/*
 * Parses a whole script into typed command lines before handing any of them back. parseScript cuts
 * the text into lines and gives each to parseLine, which draws tokens from a Cursor, finds the
 * command's definition and lets convert turn each token into the kind the definition asks for.
 * Cursor signals bad quoting by throwing a plain std::string and convert returns its error text;
 * parseLine turns both into a ScriptError carrying the line number. The ScriptLine accessors read
 * the stored values back by type.
 */
#include "app/Script.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "base/Compat.h"

namespace app {

// Count, Index and Integer arguments are held as long long and the other numeric kinds as double,
// so both are accepted here. A missing argument or another type throws.
double ScriptLine::number(std::size_t i) const {
    const Value& v = args.at(i);
    if (const auto* n = std::get_if<long long>(&v)) return static_cast<double>(*n);
    return std::get<double>(v);
}

// Stricter than number(): a value held as double throws std::bad_variant_access even if it is
// whole.
long long ScriptLine::integer(std::size_t i) const {
    return std::get<long long>(args.at(i));
}

const std::string& ScriptLine::text(std::size_t i) const {
    return std::get<std::string>(args.at(i));
}

bool ScriptLine::on(std::size_t i) const {
    return std::get<bool>(args.at(i));
}

// The pointer leads into the vector, so it goes stale once the vector reallocates.
const CommandDef* findCommand(const std::vector<CommandDef>& commands, std::string_view name) {
    for (const auto& c : commands)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {

// Counting \r as a blank lets lines that end in CR LF parse like the others.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Walks one line, token by token.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}

    // Skips blanks; true when nothing but a comment is left.
    bool atEnd() {
        while (i_ < s_.size() && blank(s_[i_])) ++i_;
        // A # starts a comment only where a token could start. Inside a word, as in a#b, it is an
        // ordinary character, because word() stops at blanks alone.
        return i_ >= s_.size() || s_[i_] == '#';
    }

    // The next word or quoted string; atEnd() must be false. Throws std::string on a bad quote.
    std::string word() {
        if (s_[i_] == '"') return quoted();
        const std::size_t start = i_;
        while (i_ < s_.size() && !blank(s_[i_])) ++i_;
        return std::string(s_.substr(start, i_ - start));
    }

    // The rest of the line up to a comment, trailing blanks dropped; or one quoted string.
    std::string rest() {
        if (s_[i_] == '"') return quoted();
        // For "hello world  # note" the scan stops at the #, the trim drops the blanks and "hello
        // world" is left. The look back at end - 1 stays in range because atEnd() was false: the
        // first character is not a #.
        std::size_t end = i_;
        while (end < s_.size() && !(s_[end] == '#' && blank(s_[end - 1]))) ++end;
        while (end > i_ && blank(s_[end - 1])) --end;
        std::string r(s_.substr(i_, end - i_));
        i_ = end;
        return r;
    }

private:
    std::string quoted() {
        // Steps over a backslash together with the character after it, so \" does not close the
        // string. A backslash at the very end pushes end past the size, which the >= below
        // catches.
        std::size_t end = i_ + 1;
        while (end < s_.size() && s_[end] != '"') end += s_[end] == '\\' ? 2 : 1;
        if (end >= s_.size()) throw std::string("unterminated quoted string");
        // Both quotes stay in the literal because it is decoded as a JSON string, escapes
        // included.
        const auto literal = s_.substr(i_, end + 1 - i_);
        i_ = end + 1;
        if (i_ < s_.size() && !blank(s_[i_])) throw std::string("a quoted string must end its word");
        try {
            return nlohmann::json::parse(literal).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            throw std::string("bad quoted string " + std::string(literal));
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// How a token reads as a number of type T.
enum class Reading { Good, NotANumber, OutOfRange };

template <class T>
Reading readNumber(const std::string& s, T& out) {
    const auto [p, ec] = base::ReadNumber(s, out);
    // Tested before the range, so digits with stray text behind them, such as 12abc, are not a
    // number however long they are.
    if (ec == std::errc::invalid_argument || p != s.data() + s.size()) return Reading::NotANumber;
    if (ec == std::errc::result_out_of_range) return Reading::OutOfRange;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(out)) return Reading::NotANumber;  // "nan", "inf"
    }
    return Reading::Good;
}

// The argument converted to its kind, or an error text.
std::variant<ScriptLine::Value, std::string> convert(Arg kind, const std::string& token) {
    const std::string quotedToken = "'" + token + "'";
    double d = 0;
    long long n = 0;
    switch (kind) {
        case Arg::Number:
        case Arg::NonNegative:
        case Arg::Float: {
            const Reading r = readNumber(token, d);
            if (r == Reading::OutOfRange) return quotedToken + " is out of range";
            if (kind == Arg::NonNegative && (r != Reading::Good || d < 0))
                return quotedToken + " is not a number >= 0";
            if (r != Reading::Good) return quotedToken + " is not a number";
            // The value stays a double; this only makes sure that it fits a float. 1e39 is refused
            // here but accepted for Number.
            if (kind == Arg::Float && std::abs(d) > std::numeric_limits<float>::max())
                return quotedToken + " is out of range (-3.4e38 to 3.4e38)";
            return ScriptLine::Value(d);
        }
        case Arg::Count:
        case Arg::Index:
        case Arg::Integer: {
            const Reading r = readNumber(token, n);
            // An Index must also fit an int: 2147483648 is refused for Index and accepted for
            // Count.
            const bool good = r == Reading::Good && (kind == Arg::Integer || n >= 0) &&
                              (kind != Arg::Index || n <= std::numeric_limits<int>::max());
            if (good) return ScriptLine::Value(n);
            if (kind == Arg::Index) return quotedToken + " is not a whole number from 0 to 2147483647";
            if (r == Reading::OutOfRange) return quotedToken + " is out of range";
            return quotedToken +
                   (kind == Arg::Count ? " is not a whole number >= 0" : " is not a whole number");
        }
        case Arg::OnOff:
            if (token == "on" || token == "off") return ScriptLine::Value(token == "on");
            return quotedToken + " is not on or off";
        case Arg::Word:
        case Arg::Rest:
            // Only a quoted "" arrives here empty, and Rest accepts it.
            if (token.empty() && kind == Arg::Word) return std::string("an empty argument");
            // The explicit Value matters: a bare std::string would select the error alternative of
            // the result.
            return ScriptLine::Value(token);
    }
    return std::string("unknown argument kind");
}

ScriptLine parseLine(int number, std::string_view text, const std::vector<CommandDef>& commands,
                     bool& empty) {
    Cursor cursor(text);
    empty = cursor.atEnd();
    if (empty) return {};
    ScriptLine line;
    line.line = number;
    try {
        line.command = cursor.word();
    } catch (const std::string& problem) {
        throw ScriptError(number, problem);
    }
    const CommandDef* def = findCommand(commands, line.command);
    if (!def) throw ScriptError(number, "unknown command '" + line.command + "'");
    // Throws ScriptError, which the std::string handler below does not catch, so a message is not
    // wrapped twice.
    const auto fail = [&](const std::string& problem) {
        throw ScriptError(number, line.command + ": " + problem + " (usage: " + def->usage + ")");
    };
    try {
        // Each declared argument is required. An unquoted Rest uses up the line, so an argument
        // declared after it would be reported missing.
        for (Arg kind : def->args) {
            if (cursor.atEnd()) fail("missing argument");
            auto value = convert(kind, kind == Arg::Rest ? cursor.rest() : cursor.word());
            if (auto* problem = std::get_if<std::string>(&value)) fail(*problem);
            line.args.push_back(std::get<ScriptLine::Value>(std::move(value)));
        }
        if (!cursor.atEnd()) fail("too many arguments");
    } catch (const std::string& problem) {
        fail(problem);
    }
    // Runs last, when the arguments are present and converted, so the check can use the typed
    // accessors.
    if (def->check) {
        if (auto problem = def->check(line); !problem.empty()) fail(problem);
    }
    return line;
}

}  // namespace

std::vector<ScriptLine> parseScript(std::string_view text, const std::vector<CommandDef>& commands) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<ScriptLine> lines;
    int number = 0;
    for (std::size_t pos = 0;;) {
        const auto nl = text.find('\n', pos);
        const auto lineText =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        bool empty = false;
        // The number also counts blank and comment lines, so an error names the line an editor
        // shows.
        auto line = parseLine(++number, lineText, commands, empty);
        if (!empty) lines.push_back(std::move(line));
        // Tested after the parse so that a last line without a newline is still read. Text that
        // ends in a newline yields one more, empty line, which is dropped.
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

}  // namespace app
