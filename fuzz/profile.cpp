// Fuzz target of the saved profile ("DataPlayer", also the cloud copy): the tolerant read, then the profile
// written as the game saves it and read again, which must give the same profile and replace nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "profile/PlayerUser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::JsonIssues issues;
    PlayerUser first;
    try {
        first = ReadPlayerUser(text, issues);
    } catch (const eng::JsonError&) {
        return 0;
    }
    const std::string saved = eng::writeJson(first);
    eng::JsonIssues again;
    PlayerUser second;
    try {
        second = ReadPlayerUser(saved, again);
    } catch (const eng::JsonError& e) {
        std::fprintf(stderr, "a saved profile cannot be read back: %s\n%s\n", e.what(), saved.c_str());
        std::abort();
    }
    if (!(second == first)) {
        std::fprintf(stderr, "a saved profile reads back different:\n%s\n%s\n", saved.c_str(),
                     eng::writeJson(second).c_str());
        std::abort();
    }
    if (!again.empty()) {
        std::fprintf(stderr, "a saved profile reads back with issues: %s\n%s\n",
                     again.line("DataPlayer").c_str(), saved.c_str());
        std::abort();
    }
    return 0;
}
