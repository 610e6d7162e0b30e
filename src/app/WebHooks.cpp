// What the page (web/pre.js) calls in the running game: built only for the browser. Each function is kept
// in the module's exports (EMSCRIPTEN_KEEPALIVE) and is called between frames, from the page's own event
// handlers, never while a frame runs.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <string>

#include "app/Driver.h"
#include "platform/input/Input.h"

namespace app::web {

namespace {

// The phone's back key as SDL gives it, pressed and released: the window loop hands it to the input, which
// names it "escape".
void pushBackKey() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}

// The run of the window loop, if one runs: the page calls in between its frames.
Driver* running() {
    return Driver::windowed();
}

}  // namespace

}  // namespace app::web

using app::web::running;

extern "C" {

// 1 once the game has drawn its first frame.
EMSCRIPTEN_KEEPALIVE int larkspire_web_ready() {
    return running() && running()->engine().clock.frame() >= 1 ? 1 : 0;
}

// The state dump, the text the headless dump command writes. The page copies it out at once: the memory
// stays the module's and is only valid until the next call. An empty text while no game runs.
EMSCRIPTEN_KEEPALIVE const char* larkspire_web_dump() {
    static std::string text;
    text = running() ? running()->dumpText() : std::string();
    return text.c_str();
}

// The back key: the browser's back gesture, or Backspace (which stays a text field's own while one is
// being edited; Escape reaches the game through SDL's keyboard as it is).
EMSCRIPTEN_KEEPALIVE void larkspire_web_back(int fromBackspace) {
    if (!running()) return;
    if (fromBackspace && running()->engine().input->focusedField()) return;
    app::web::pushBackKey();
}

// The page was hidden (another tab, the phone locked, the tab closing) or shown again: the game leaves for
// the background, which saves the profile there and then, while the page can still write it back.
EMSCRIPTEN_KEEPALIVE void larkspire_web_hidden(int hidden) {
    if (!running() || running()->over()) return;
    if (hidden)
        running()->background();
    else
        running()->foreground();
}

}  // extern "C"
