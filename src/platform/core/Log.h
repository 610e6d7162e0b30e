#pragma once
#include <deque>
#include <fstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The log: every line goes to stderr (when echo is on), to the log file of the data folder (when opened)
// and to a ring of the last lines, which the state dump shows.
class Log {
public:
    static constexpr std::size_t kKeep = 200;

    void write(LogLevel level, std::string_view text);
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    bool openFile(const std::string& path);
    void setEcho(bool echo) { echo_ = echo; }
    const std::deque<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;

private:
    std::deque<std::string> lines_;
    std::ofstream file_;
    bool echo_ = true;
};

}  // namespace eng
