/*
 * Checks how a command line becomes app::Options and what the user sees when it is refused. A
 * table of bad argument lists goes through app::parseOptions, and each row must end in an
 * app::UsageError whose text is a single line containing the row's fragment. Two further tests
 * read the parsed fields back, one from a long command line and one from an empty one under a
 * changed XDG_DATA_HOME. The last goes through app::runApp instead, to check the exit code and the
 * exact text on stderr. Each test fills its own Registry, whose options are accepted beside the
 * built-in ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/App.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "support/Harness.h"

namespace {

struct BadArgs {
    std::vector<std::string> args;
    // A fragment searched for anywhere in the error text, so a row may quote the whole reason or,
    // like "--size", just the option at fault.
    const char* message;
};

class OptionErrors : public testing::TestWithParam<BadArgs> {
protected:
    // Paths that the table names: $FILE is a readable file, $DIR a folder.
    static std::vector<std::string> expand(std::vector<std::string> args, const test::TempDir& dir) {
        // The arguments were taken by value, so replacing in place leaves the table's row
        // untouched.
        for (auto& a : args) {
            for (const auto& [name, value] :
                 {std::pair<std::string, std::string>{"$FILE", (dir / "file.txt").string()},
                  {"$DIR", dir.path().string()}}) {
                // Replaces the first occurrence of each name and leaves other text alone: with the
                // folder /tmp/t, "DataPlayer=$DIR" becomes "DataPlayer=/tmp/t".
                if (auto at = a.find(name); at != std::string::npos) a.replace(at, name.size(), value);
            }
        }
        return args;
    }
};

TEST_P(OptionErrors, AreOneClearLine) {
    test::TempDir dir;
    // $FILE must name a file that exists when parseOptions looks at it; otherwise the --data-dir
    // row would not meet a file where a folder belongs.
    dir.write("file.txt", "text");
    app::Registry registry;
    // The callback is the option's own check: an empty string accepts the value, other text is the
    // reason for refusing it. For "x" it returns "'x' is not a level", and the table expects
    // "--level: " in front, which the parser adds. The "N" is what a missing value is reported as:
    // "needs a value N".
    registry.addOption({"--level", "N", "start at level N", [](const std::string& v) {
                            return v == "7" ? std::string() : "'" + v + "' is not a level";
                        }});
    try {
        app::parseOptions(expand(GetParam().args, dir), registry);
        FAIL() << "accepted";
    } catch (const app::UsageError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        // Misuse is answered with one line on stderr, so the text itself may not hold a line
        // break.
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
}

// Several rows sit just past a limit. 4294967296 is 2^32, one more than the largest seed, and
// 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer. The clock with a trailing Z is
// refused because a local time carries no zone. --headless and --script are each refused without
// the other.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionErrors,
    testing::Values(
        BadArgs{{"--bogus"}, "unknown option --bogus"}, BadArgs{{"stray"}, "unexpected argument 'stray'"},
        BadArgs{{"--seed"}, "--seed: needs a value N"},
        BadArgs{{"--seed", "x"}, "--seed: 'x' is not a whole number from 0 to 4294967295"},
        BadArgs{{"--seed", "-1"}, "--seed: '-1'"}, BadArgs{{"--seed=4294967296"}, "--seed: '4294967296'"},
        BadArgs{{"--size", "540"}, "--size: '540' is not WIDTHxHEIGHT"},
        BadArgs{{"--size", "0x960"}, "--size: '0x960'"}, BadArgs{{"--size", "540x960px"}, "--size"},
        BadArgs{{"--language", "Klingon"}, "--language: unknown language 'Klingon' (known: English"},
        BadArgs{{"--clock", "2024-13-01"}, "--clock: '2024-13-01' is not a local date and time"},
        BadArgs{{"--clock", "2024-01-01T09:00:00Z"}, "--clock"},
        BadArgs{{"--set-pref", "coins"}, "--set-pref: 'coins' is not KEY=VALUE"},
        BadArgs{{"--set-pref", "=3"}, "--set-pref: '=3' is not KEY=VALUE"},
        BadArgs{{"--set-pref", "name=Lan"}, "the value of name is not JSON: Lan"},
        BadArgs{{"--set-pref", "on=true"}, "must be a JSON number or string, not true"},
        BadArgs{{"--set-pref", "big=18446744073709551615"}, "too large"},
        BadArgs{{"--set-pref-file", "DataPlayer=/no/such/file"}, "--set-pref-file: no readable file"},
        BadArgs{{"--set-pref-file", "DataPlayer=$DIR"}, "no readable file"},
        BadArgs{{"--assets", "/no/such/folder"}, "--assets: no folder /no/such/folder"},
        BadArgs{{"--data-dir", "$FILE"}, "is not a folder"},
        BadArgs{{"--services", "/no/such/file"}, "--services: no readable file"},
        BadArgs{{"--dev=1"}, "--dev: takes no value"},
        BadArgs{{"--headless"}, "--headless needs --script FILE"},
        BadArgs{{"--script", "$FILE"}, "--script runs only with --headless"},
        BadArgs{{"--headless", "--script", "/no/such/script"}, "--script: no readable file"},
        BadArgs{{"--level", "x"}, "--level: 'x' is not a level"},
        BadArgs{{"--level"}, "--level: needs a value N"}));

TEST(Options, ReadValuesInBothFormsAndKeepPreferencesInOrder) {
    test::TempDir dir;
    const auto profile = dir.write("profile.json", "{\"coint\": 40}\n");
    app::Registry registry;
    registry.addOption({"--level", "N", "start at level N"});
    // An empty value name makes the option a plain switch, so it consumes no argument after it.
    registry.addOption({"--editor", "", "open the editor"});
    const auto o = app::parseOptions({"--headless",
                                      "--script=-",
                                      "--seed",
                                      "42",
                                      "--size=540x960",
                                      "--language",
                                      "vi",
                                      "--clock",
                                      "2024-03-01T09:30:00",
                                      "--dev",
                                      "--set-pref",
                                      "coins=120",
                                      "--set-pref",
                                      "volume=0.5",
                                      "--set-pref",
                                      "name=\"Lan Anh\"",
                                      "--set-pref-file",
                                      "DataPlayer=" + profile.string(),
                                      "--set-pref",
                                      "coins=7",
                                      "--data-dir",
                                      dir.path().string(),
                                      "--assets",
                                      dir.path().string(),
                                      "--level",
                                      "12",
                                      "--editor"},
                                     registry);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script->string(), "-");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.size.w, 540);
    EXPECT_EQ(o.size.h, 960);
    EXPECT_EQ(o.language, "vi");
    EXPECT_EQ(eng::formatIso8601(*o.clock), "2024-03-01T09:30:00");
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.dataDir, dir.path());
    // Stops the test here on a wrong count, because the checks below index up to prefs[4].
    ASSERT_EQ(o.prefs.size(), 5u);
    // A whole number is kept as a 64-bit integer, while 0.5 below becomes a floating-point value;
    // the expected types must match, not just the amounts.
    EXPECT_EQ(o.prefs[0].value, eng::Prefs::Value(std::int64_t{120}));
    EXPECT_EQ(o.prefs[1].value, eng::Prefs::Value(0.5));
    EXPECT_EQ(o.prefs[2].value, eng::Prefs::Value(std::string("Lan Anh")));
    EXPECT_EQ(o.prefs[3].key, "DataPlayer");
    // The file's content becomes the string as it stands, final newline included, and is not
    // parsed as JSON.
    EXPECT_EQ(o.prefs[3].value, eng::Prefs::Value(std::string("{\"coint\": 40}\n")));
    // A repeated key does not replace the earlier entry: coins is 120 at index 0 and 7 at index 4,
    // with the preference from the file in its place between them.
    EXPECT_EQ(o.prefs[4].value, eng::Prefs::Value(std::int64_t{7}));
    EXPECT_EQ(o.extra.at("--level"), "12");
    // A switch that was given is present in extra with an empty value, so its presence is what
    // tells it apart from one left out.
    EXPECT_EQ(o.extra.at("--editor"), "");
}

TEST(Options, DefaultsFollowTheUsersDataFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards
    // oldXdg serves only to tell whether the variable was set at all.
    const std::string saved = oldXdg ? oldXdg : "";
    app::Registry registry;

    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    auto o = app::parseOptions({}, registry);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/xdg-data/larkspire"));
    EXPECT_EQ(o.size.w, 1080);
    EXPECT_EQ(o.size.h, 1920);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.headless);

    // A relative XDG_DATA_HOME is ignored, and the folder falls back to .local/share under HOME,
    // so the test needs HOME to be set.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    o = app::parseOptions({}, registry);
    EXPECT_EQ(o.dataDir, std::filesystem::path(std::getenv("HOME")) / ".local/share/larkspire");

    // The environment belongs to the whole process, so later tests would see the change. An unset
    // variable is removed again instead of being set to an empty string.
    if (oldXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// The program's answer to misuse: exit code 2 and one line on stderr, before anything starts.
TEST(Options, TheProgramRefusesABadValueWithExitCodeTwo) {
    test::TempDir dir;
    app::Registry registry;
    // The data folder is valid and comes before the bad size, so the last check shows that reading
    // the option does not create the folder.
    std::vector<std::string> args = {"larkspire", "--data-dir", (dir / "data").string(), "--size", "big"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not be changed or resized until
    // runApp returns.
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int code = app::runApp(static_cast<int>(argv.size()), argv.data(), registry);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err, "larkspire: --size: 'big' is not WIDTHxHEIGHT with sizes from 1 to 16384 (540x960)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

}  // namespace
