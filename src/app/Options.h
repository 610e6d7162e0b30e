#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/culture/LocalTime.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/Prefs.h"

namespace app {

class Registry;

// The command line was misused: the message is one line naming the option.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A preference written into the store before start-up (--set-pref, --set-pref-file).
struct PrefSetting {
    std::string key;
    eng::Prefs::Value value;
};

struct Size {
    int w = 1080, h = 1920;
};

// Everything the command line says, checked. Paths are as given (relative to the current folder).
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::filesystem::path> script;  // "-" is the standard input
    std::filesystem::path dataDir;                // resolved: --data-dir or the user's data folder
    std::filesystem::path assets;                 // --assets or the source tree's assets
    std::optional<std::uint32_t> seed;
    std::optional<std::string> language;  // an English name or code the culture knows
    std::optional<eng::LocalTime> clock;
    std::optional<std::filesystem::path> services;
    eng::ServiceSettings serviceSettings;  // read from --services, the defaults without it
    bool dev = false;
    Size size;
    std::vector<PrefSetting> prefs;  // in the order given
    // Options the game registered (--level), by name, with their values ("" for a flag).
    std::map<std::string, std::string, std::less<>> extra;
};

// Parses the arguments after the program name; throws UsageError. The game's own options come from the
// registry. The files and folders named are checked (readable, a folder); the environment is read only for
// the default data folder.
Options parseOptions(const std::vector<std::string>& args, const Registry& registry);

// The default data folder: $XDG_DATA_HOME/larkspire, else ~/.local/share/larkspire; nullopt without either.
std::optional<std::filesystem::path> defaultDataDir();

// The text of --help.
std::string usage(const Registry& registry);

}  // namespace app
