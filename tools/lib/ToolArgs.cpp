/*
 * Turns command-line text into checked numbers and ranges, reads and writes whole files, and runs
 * a tool's body with its errors turned into an exit status. Bad text or a failed file is thrown as
 * a ToolError; ArgReader rethrows bad option values as UsageError, which RunTool tells apart by
 * the status it returns.
 */
#include "lib/ToolArgs.h"

#include <charconv>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

namespace content {

long ParseInteger(std::string_view text, std::string_view what, long lo, long hi) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x", a leading space or plus sign, and a value too
    // large for long all end here.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw ToolError(std::string(what) + ": '" + std::string(text) + "' is not an integer");
    if (value < lo || value > hi)
        throw ToolError(std::string(what) + ": " + std::to_string(value) + " is outside " +
                        std::to_string(lo) + ".." + std::to_string(hi));
    return value;
}

std::pair<int, int> ParseRange(std::string_view text, std::string_view what, int lo, int hi) {
    // The first dash splits the text, so bounds cannot be negative: "-5" has an empty lower half
    // and is refused.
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

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(path + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ToolError(path + ": cannot read the file");
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw ToolError(path + ": cannot write the file");
    out << text;
    // Closing flushes the last buffered bytes, so a write that fails late shows only in the check
    // after it.
    out.close();
    if (!out) throw ToolError(path + ": cannot write the file");
}

std::string ArgReader::value(const std::string& option) {
    if (done()) throw UsageError(option + " needs a value");
    return take();
}

long ArgReader::integer(const std::string& option, long lo, long hi) {
    const std::string text = value(option);
    try {
        return ParseInteger(text, option, lo, hi);
    } catch (const ToolError& e) {
        // The same message goes on as a UsageError, so that RunTool returns 2 and not 1.
        throw UsageError(e.what());
    }
}

std::pair<int, int> ArgReader::range(const std::string& option, int lo, int hi) {
    const std::string text = value(option);
    try {
        return ParseRange(text, option, lo, hi);
    } catch (const ToolError& e) {
        throw UsageError(e.what());
    }
}

// UsageError has to be caught first: it is also a std::exception and would otherwise give 1.
int RunTool(const char* name, const std::function<int()>& body) {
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
