/*
 * Passes a warning to the first outlet available, asking for the engine only when no log is given.
 */
#include "platform/render/Diagnostics.h"

#include <iostream>

#include "platform/core/Engine.h"

namespace eng {

void warn(Log* log, std::string_view text) {
    if (!log)
        if (Engine* e = Engine::instance()) log = &e->log;
    if (log)
        log->warning(text);
    else
        std::cerr << "[warning] " << text << '\n';
}

}  // namespace eng
