/*
 * Turns a command line into one run and its exit code. runApp parses the options, then prints the
 * help, plays a script through runHeadless or opens the window, in that order of precedence. The
 * exceptions caught on the way end in fail, which writes the message and passes the code back up
 * to be returned.
 */
#include "app/App.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Commands.h"
#include "app/Driver.h"
#include "app/Options.h"
#include "app/Registry.h"

namespace app {

namespace {

int fail(const std::string& message, int code) {
    std::cerr << "larkspire: " << message << '\n';
    return code;
}

// Empty only when the file cannot be opened; an empty file gives an empty text. The name "-" reads
// standard input to its end.
std::optional<std::string> readScript(const std::filesystem::path& file) {
    std::ostringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    text << in.rdbuf();
    return text.str();
}

// options.script must hold a value, since it is dereferenced untested.
int runHeadless(const Options& options, const Registry& registry) {
    const std::string name = options.script->string();
    const auto text = readScript(*options.script);
    if (!text) return fail("cannot read the script " + name, 2);
    std::vector<ScriptLine> script;
    try {
        // Read the whole script first: a bad line stops the run before anything has happened.
        script = parseScript(*text, allCommands(registry));
    } catch (const ScriptError& e) {
        return fail(name + ":" + e.what(), 1);
    }
    try {
        Driver driver(options, registry);
        driver.run(script);
    } catch (const ScriptError& e) {
        // The same form as a parse error, but earlier lines of the script may already have taken
        // effect.
        return fail(name + ":" + e.what(), 1);
    } catch (const StartError& e) {
        return fail(e.what(), 1);
    }
    return 0;
}

}  // namespace

int runApp(int argc, char** argv, const Registry& registry) {
    Options options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), registry);
    } catch (const UsageError& e) {
        return fail(e.what(), 2);
    }
    if (options.help) {
        std::cout << usage(registry);
        return 0;
    }
    if (options.headless) return runHeadless(options, registry);
    try {
        Driver::runWindow(std::make_shared<Driver>(options, registry));
    } catch (const WindowError& e) {
        // Code 3 sets a window failure apart from a failed start, which gives 1.
        return fail(std::string(e.what()) + "; a script runs without one: --headless --script FILE", 3);
    } catch (const StartError& e) {
        return fail(e.what(), 1);
    }
    return 0;
}

}  // namespace app
