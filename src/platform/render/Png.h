#pragma once
#include <string>

struct SDL_Surface;

namespace eng {

// Writes a surface as a PNG file. The bytes are encoded in memory and written apart, so a failed write or
// close is seen: SDL_image does not report those of a file it writes itself. Answers why it failed, or an
// empty text when the whole file was written.
std::string savePng(SDL_Surface* surface, const std::string& path);

}  // namespace eng
