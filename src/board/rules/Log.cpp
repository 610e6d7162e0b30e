/*
 * Holds the one sink shared by all callers, built on first use, so logging during static
 * initialisation works too.
 */
#include "board/rules/Log.h"

#include <utility>

namespace rules {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void SetLogSink(LogSink sink) {
    Sink() = std::move(sink);
}

void Log(LogLevel level, const std::string& text) {
    if (Sink()) Sink()(level, text);
}

}  // namespace rules
