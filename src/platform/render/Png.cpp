/*
 * Encodes a surface through an SDL stream whose callbacks append to a string, then passes the
 * finished bytes to writeFile, which is not reached when encoding fails.
 */
#include "platform/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/storage/FileWrite.h"

namespace eng {

namespace {

// The callbacks are plain function pointers and capture nothing, so each finds its string through
// the stream.
std::string* pngBytes(SDL_RWops* stream) {
    return static_cast<std::string*>(stream->hidden.unknown.data1);
}

// The surface as PNG bytes, through a stream that grows in memory.
bool encodePng(SDL_Surface* surface, std::string& png) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &png;
    stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(pngBytes(s)->size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // The stream stands at its end, and stays there: what is written stays written.
        const auto end = static_cast<Sint64>(pngBytes(s)->size());
        // Offsets from the current position and from the end mean the same here: at 100 bytes,
        // SEEK_SET 100 and SEEK_CUR 0 both answer 100.
        if ((whence == RW_SEEK_SET ? offset : end + offset) == end) return end;
        return SDL_SetError("a PNG in memory is written straight through");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        pngBytes(s)->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not of bytes.
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    // The 1 has SDL_image close the stream, which frees it; the string stays the caller's.
    return IMG_SavePNG_RW(surface, stream, 1) == 0;
}

}  // namespace

std::string savePng(SDL_Surface* surface, const std::string& path) {
    std::string png;
    if (!surface || !encodePng(surface, png)) return SDL_GetError();
    return writeFile(path, png);
}

}  // namespace eng
