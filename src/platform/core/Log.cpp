/*
 * Each message gets its level's prefix once, and the same finished line goes to stderr, the open
 * file and a bounded list that contains() searches.
 */
#include "platform/core/Log.h"

#include <iostream>

namespace eng {

namespace {
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        default:
            return "[info] ";
    }
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    std::string line = prefix(level);
    line += text;
    if (echo_) std::cerr << line << '\n';
    // Flushing each line keeps the file current even if the process dies right after.
    if (file_.is_open()) file_ << line << '\n' << std::flush;
    lines_.push_back(std::move(line));
    // Each call adds one line, so dropping one is enough: the 201st pushes out the first.
    if (lines_.size() > kKeep) lines_.pop_front();
}

bool Log::openFile(const std::string& path) {
    file_.open(path, std::ios::app);
    return file_.is_open();
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
