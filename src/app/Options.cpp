/*
 * Turns the command-line arguments into a checked Options value and prints the help text from the
 * same option table. parseOptions walks the arguments once, looks each name up in kOptions and in
 * the registry's own options, fetches its value and hands it to the matching parser. Parsers
 * report a problem through bad(), which throws UsageError, so the first mistake ends the parse.
 * Rules that need the whole command line, such as --script with --headless, and the default
 * folders are settled after the loop.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Commands.h"
#include "app/Registry.h"
#include "platform/culture/Languages.h"

namespace app {

namespace fs = std::filesystem;

namespace {

struct Builtin {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;
};

// Read by both parseOptions and usage(). A row makes a name accepted and shown in the help, but
// its effect comes from the branch with the same name in parseOptions, so a new row needs a branch
// there too.
constexpr Builtin kOptions[] = {
    {"--help", nullptr, "show this text and exit"},
    {"--headless", nullptr, "no window and no sound device; time advances in fixed frames of 1/60 s"},
    {"--script", "FILE", "run the commands of FILE (- for standard input); needs --headless"},
    {"--data-dir", "DIR",
     "profile, preferences and log (default: $XDG_DATA_HOME/larkspire if that is an absolute path, else "
     "$HOME/.local/share/larkspire)"},
    {"--assets", "DIR", "the authored assets (default: the source tree's assets)"},
    {"--seed", "N", "seed the random sources (0 to 4294967295); unseeded otherwise"},
    {"--language", "NAME", "the device language, by English name or code (Vietnamese, vi)"},
    {"--clock", "ISO-8601", "the device's local date and time at start (2024-03-01T09:30:00)"},
    {"--services", "FILE", "behaviour of the local services (advertising, analytics, ...)"},
    {"--dev", nullptr, "use the developer keys of the services"},
    {"--set-pref", "KEY=VALUE", "store a preference before start-up; VALUE is a JSON number or string"},
    {"--set-pref-file", "KEY=FILE", "store the text of FILE as a string preference before start-up"},
    {"--size", "WxH", "window size, and the size of screenshots (default 1080x1920)"},
};

// Marked noreturn so that a function such as parsePref may end in a call to it without a return
// statement.
[[noreturn]] void bad(const std::string& option, const std::string& problem) {
    throw UsageError(option + ": " + problem);
}

std::uint32_t parseSeed(const std::string& v) {
    std::uint32_t n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // from_chars stops at the first character it cannot use, so the end check turns down 12abc.
    // The unsigned target turns down -1, and 4294967296 reports out of range.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size())
        bad("--seed", "'" + v + "' is not a whole number from 0 to 4294967295");
    return n;
}

Size parseSize(const std::string& v) {
    // The split is at the first x: 540x960 gives 540 and 960, while 1x2x3 leaves 2x3 as the
    // height, where reading stops at the x and the part is refused.
    const auto x = v.find('x');
    Size s;
    const auto part = [&](std::string_view t, int& out) {
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return !t.empty() && ec == std::errc() && p == t.data() + t.size() && out > 0 && out <= 16384;
    };
    if (x == std::string::npos || !part(std::string_view(v).substr(0, x), s.w) ||
        !part(std::string_view(v).substr(x + 1), s.h))
        bad("--size", "'" + v + "' is not WIDTHxHEIGHT with sizes from 1 to 16384 (540x960)");
    return s;
}

std::pair<std::string, std::string> splitKey(const std::string& option, const std::string& v,
                                             const char* what) {
    // Only the first = separates, so a=b=c gives key a and value b=c. The value may be empty, the
    // key may not.
    const auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0) bad(option, "'" + v + "' is not KEY=" + what);
    return {v.substr(0, eq), v.substr(eq + 1)};
}

// The JSON type of the value picks the stored type: 3 becomes a 64-bit integer, 3.0 a double and
// "3" in quotes a string. true, null, arrays and objects are refused.
PrefSetting parsePref(const std::string& v) {
    auto [key, text] = splitKey("--set-pref", v, "VALUE");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        bad("--set-pref", "the value of " + key + " is not JSON: " + text +
                              " (write a string in double quotes: " + key + "='\"text\"')");
    }
    if (j.is_number_integer()) {
        // The JSON library keeps non-negative integers as unsigned, so 9223372036854775808 still
        // counts as an integer and has to be caught before the signed conversion below changes its
        // value.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            bad("--set-pref", "the value of " + key + " is too large: " + text);
        return {key, j.get<std::int64_t>()};
    }
    if (j.is_number_float()) return {key, j.get<double>()};
    if (j.is_string()) return {key, j.get<std::string>()};
    bad("--set-pref", "the value of " + key + " must be a JSON number or string, not " + text);
}

std::string readFile(const std::string& option, const fs::path& file) {
    std::error_code ec;
    // The error_code overload answers false instead of throwing a filesystem error, so a missing
    // path or a folder ends in a UsageError that names the option.
    if (!fs::is_regular_file(file, ec)) bad(option, "no readable file " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not text: inserting the buffer of an empty file sets the fail bit on
    // text, yet an empty file is a valid result.
    if (!in) bad(option, "cannot read " + file.string());
    return text.str();
}

PrefSetting parsePrefFile(const std::string& v) {
    auto [key, file] = splitKey("--set-pref-file", v, "FILE");
    return {key, readFile("--set-pref-file", file)};
}

// Only checks; nothing is created. With mustExist false a folder that does not exist yet is
// accepted, but a name taken by something other than a folder is refused either way.
fs::path parseDir(const std::string& option, const std::string& v, bool mustExist) {
    if (v.empty()) bad(option, "an empty folder name");
    std::error_code ec;
    const bool exists = fs::exists(v, ec);
    if (mustExist && !exists) bad(option, "no folder " + v);
    if (exists && !fs::is_directory(v, ec)) bad(option, v + " is not a folder");
    return v;
}

}  // namespace

// A relative or empty XDG_DATA_HOME is passed over in favour of HOME, and an empty HOME counts as
// unset.
std::optional<fs::path> defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "larkspire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "larkspire";
    return std::nullopt;
}

// Repeating an option replaces its earlier value, except for the two preference options, which
// append to prefs. A mistake anywhere wins over --help, because help is looked at only after the
// loop.
Options parseOptions(const std::vector<std::string>& args, const Registry& registry) {
    Options o;
    bool assetsGiven = false, dataDirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits --size=540x960 at the first =, so --set-pref=a=1 keeps a=1 as its value.
        // Arguments without the leading -- are left whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "-h") name = "--help";

        const Builtin* builtin = nullptr;
        for (const auto& b : kOptions)
            if (name == b.name) builtin = &b;
        const OptionDef* extra = nullptr;
        for (const auto& def : registry.options())
            if (name == def.name) extra = &def;
        if (!builtin && !extra) {
            if (name.rfind("-", 0) == 0) throw UsageError("unknown option " + name + " (see --help)");
            throw UsageError("unexpected argument '" + name + "' (see --help)");
        }

        const bool takesValue = builtin ? builtin->value != nullptr : !extra->valueName.empty();
        std::string value;
        if (takesValue) {
            // An empty inline value, as in --script=, still counts as given, so the next argument
            // is not consumed.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Takes the next argument as it stands, even one that starts with a dash, which is
                // what lets "--script -" name the standard input. The increment keeps the loop
                // from reading the value again as an option.
                value = args[++i];
            } else {
                bad(name, "needs a value " + std::string(builtin ? builtin->value : extra->valueName));
            }
        } else if (inlineValue) {
            bad(name, "takes no value");
        }

        if (extra) {
            if (extra->check) {
                // An empty answer means a good value. For --level 0 the check returns a message,
                // and it is raised here before anything is stored.
                if (auto problem = extra->check(value); !problem.empty()) bad(name, problem);
            }
            o.extra[name] = value;
        } else if (name == "--help") {
            o.help = true;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--script") {
            if (value.empty()) bad(name, "an empty file name");
            // The text is discarded; reading it now makes a wrong file name fail along with the
            // rest of the command line. Reading standard input here would use it up, so - is
            // skipped.
            if (value != "-") readFile(name, value);
            o.script = value;
        } else if (name == "--data-dir") {
            o.dataDir = parseDir(name, value, false);
            dataDirGiven = true;
        } else if (name == "--assets") {
            o.assets = parseDir(name, value, true);
            assetsGiven = true;
        } else if (name == "--seed") {
            o.seed = parseSeed(value);
        } else if (name == "--language") {
            if (!eng::findLanguage(value)) {
                std::string known;
                for (const auto& l : eng::knownLanguages())
                    known += (known.empty() ? "" : ", ") + std::string(l.name);
                bad(name, "unknown language '" + value + "' (known: " + known + ")");
            }
            o.language = value;
        } else if (name == "--clock") {
            o.clock = eng::parseIso8601(value);
            if (!o.clock) bad(name, "'" + value + "' is not a local date and time like 2024-03-01T09:30:00");
        } else if (name == "--services") {
            try {
                o.serviceSettings = eng::readServiceSettings(readFile(name, value));
            } catch (const eng::JsonError& e) {
                // A malformed settings file is reported as misuse of --services, with the file
                // name in front of the parser's message.
                bad(name, value + ": " + e.what());
            }
            o.services = value;
        } else if (name == "--dev") {
            o.dev = true;
        } else if (name == "--set-pref") {
            o.prefs.push_back(parsePref(value));
        } else if (name == "--set-pref-file") {
            o.prefs.push_back(parsePrefFile(value));
        } else if (name == "--size") {
            o.size = parseSize(value);
        }
    }
    // Leaves before the checks and defaults below, so --help works without HOME. dataDir and
    // assets may then be empty.
    if (o.help) return o;
    if (o.script && !o.headless) throw UsageError("--script runs only with --headless");
    if (o.headless && !o.script) throw UsageError("--headless needs --script FILE (- reads standard input)");
    if (!assetsGiven) o.assets = LARKSPIRE_SOURCE_ASSETS;
    // The environment is consulted only here, so a run with --data-dir works where neither
    // variable is set.
    if (!dataDirGiven) {
        auto dir = defaultDataDir();
        if (!dir) throw UsageError("no data folder: HOME is not set; give --data-dir DIR");
        o.dataDir = *dir;
    }
    return o;
}

std::string usage(const Registry& registry) {
    std::ostringstream out;
    out << "Usage: larkspire [OPTION]...\n"
           "Starts the game in a window, or runs a script headless with virtual time.\n\nOptions:\n";
    // Pads the left part to column 28: "--seed N" takes 10 characters with its indent and gets 18
    // spaces. A left part of 28 or more would touch the help text, so the help then moves to the
    // next line, under the same column.
    const auto line = [&](const std::string& name, const std::string& value, const std::string& help) {
        std::string left = "  " + name + (value.empty() ? "" : " " + value);
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += "\n" + std::string(28, ' ');
        out << left << help << '\n';
    };
    for (const auto& b : kOptions) line(b.name, b.value ? b.value : "", b.help);
    for (const auto& o : registry.options()) line(o.name, o.valueName, o.help);
    out << "\nScript commands (one a line, # comments):\n";
    for (const auto& c : builtinCommands()) out << "  " << c.usage << '\n';
    for (const auto& c : registry.commands()) out << "  " << c.usage << '\n';
    return out.str();
}

}  // namespace app
