#pragma once
#include <functional>
#include <string>

namespace rules {

enum class LogLevel { Info, Warning, Error };

// Where the rules write their diagnostics. The game points this at its log; tools at stderr or nowhere.
using LogSink = std::function<void(LogLevel, const std::string&)>;

// Replaces the sink; an empty sink (the default) drops every line.
void SetLogSink(LogSink sink);
void Log(LogLevel level, const std::string& text);

}  // namespace rules
