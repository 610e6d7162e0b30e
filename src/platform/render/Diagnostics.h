#pragma once
#include <string_view>

namespace eng {

class Log;

// A warning for the given log, else the running engine's, else stderr: textures and fonts can be made before
// an engine exists.
void warn(Log* log, std::string_view text);

}  // namespace eng
