#pragma once
#include <filesystem>

// Where the local stand-ins of the outside services keep their files: the player's data folder, which the
// application sets once start-up is over. Empty before that: a service then has nowhere to write and says so.
struct LocalServices {
    inline static std::filesystem::path folder;
};
