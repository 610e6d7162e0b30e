/*
 * Tests the driver from outside: scripts and direct calls go in, and the dump, the clock, the log,
 * the files and the hooks tell what happened. Many tests plug in the demonstration screen to have
 * a small scene to run, while the last one goes through runApp and checks the exit code and the
 * error text. Game time moves in frames of a sixtieth of a second, so expected frame counts are
 * seconds times 60.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/DemoScreen.h"
#include "app/Install.h"
#include "platform/culture/Culture.h"
#include "platform/storage/Prefs.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

// The demonstration plus hooks that note what the application raised.
struct Recorder {
    std::vector<std::string> raised;
    std::function<void(app::Registry&)> plug() {
        // The hooks hold this, so a Recorder must outlive the harness it is plugged into; the
        // tests below declare it first, so it is destroyed last.
        return [this](app::Registry& r) {
            app::installDemo(r);
            r.onPause([this] { raised.push_back("pause"); });
            r.onResume([this] { raised.push_back("resume"); });
            r.onQuit([this] { raised.push_back("quit"); });
            r.onStart([this](app::Driver& d) {
                raised.push_back("start at frame " + std::to_string(d.engine().clock.frame()));
            });
        };
    }
};

TEST(Driver, DumpHoldsTheMembersThatExistInTheDesignsOrder) {
    test::Harness h({"--set-pref", "coins=120", "--set-pref", "volume=0.5", "--set-pref", "name=\"Lan\"",
                     "--set-pref", "whole=2.0"},
                    app::installDemo);
    h.engine().log.info("hello from the test");
    h.wait(1.5);
    const Json d = h.dump();

    std::vector<std::string> names;
    for (auto it = d.begin(); it != d.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"time", "frame", "screen", "panels", "prefs", "audio", "log",
                                               "DemoScreen"}));
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 1.5);
    EXPECT_EQ(d["frame"], 90);
    EXPECT_EQ(d["screen"], "demo");
    EXPECT_TRUE(d["panels"].is_array());
    EXPECT_TRUE(d["prefs"]["coins"].is_number_integer());
    EXPECT_EQ(d["prefs"]["coins"], 120);
    EXPECT_TRUE(d["prefs"]["volume"].is_number_float());
    EXPECT_TRUE(d["prefs"]["whole"].is_number_float()) << "a float that happens to be whole stays a float";
    EXPECT_EQ(d["prefs"]["name"], "Lan");
    EXPECT_TRUE(d["audio"]["sources"].is_array());
    EXPECT_EQ(d["log"].back(), "[info] hello from the test");
    // Checks the written text as well: it must read 2.0, or whoever parses the dump would take the
    // value for an integer.
    EXPECT_NE(d.dump().find("\"whole\":2.0"), std::string::npos);
}

// Text the program did not write (a saved profile, a script) may hold any bytes: the dump stays JSON.
TEST(Driver, BytesThatAreNotUtf8DoNotBreakTheDump) {
    test::TempDir dir;
    // The length is given because the text holds a zero byte, where the string would otherwise
    // end: 9 bytes up to the bad pair, the pair, 2 to close, the zero and 4 of tail make 18.
    const auto blob = dir.write("profile.bin", std::string("{\"name\":\"\xff\xfe\"}\0tail", 18));
    test::Harness h({"--set-pref-file", "DataPlayer=" + blob.string()}, app::installDemo);
    h.engine().log.warning("odd bytes \xc3");
    const auto file = h.files() / "state.json";
    h.run("dump " + file.string());
    const Json d = Json::parse(test::readFile(file));
    EXPECT_TRUE(d["prefs"]["DataPlayer"].is_string());
    // Nine bytes stand before the first bad one, so a size above 10 shows that the value was not
    // cut off there.
    EXPECT_GT(d["prefs"]["DataPlayer"].get<std::string>().size(), 10u);
    EXPECT_NE(d["log"].back().get<std::string>().find("odd bytes"), std::string::npos);
}

TEST(Driver, DumpKeepsOnlyTheLastTwoHundredLogLines) {
    test::Harness h({}, app::installDemo);
    for (int i = 0; i < 250; ++i) h.engine().log.info("line " + std::to_string(i));
    const Json d = h.dump();
    ASSERT_EQ(d["log"].size(), 200u);
    EXPECT_EQ(d["log"].front(), "[info] line 50");
    EXPECT_EQ(d["log"].back(), "[info] line 249");
}

TEST(Driver, GameMembersTakeTheirPlaceAndUnknownOnesFollowTheLog) {
    // The order of registration differs from the order expected below: win comes first here and
    // last in the dump. No panels member is registered, so none appears.
    test::Harness h({}, [](app::Registry& r) {
        r.addDumpMember("win", [](app::Driver&) { return Json{{"shown", false}}; });
        r.addDumpMember("game", [](app::Driver& d) { return Json{{"frame", d.engine().clock.frame()}}; });
        r.addDumpMember("screen", [](app::Driver&) { return Json("home"); });
        // A subsystem that does not exist yet answers null: its member is absent, not null.
        r.addDumpMember("ads", [](app::Driver&) { return Json(); });
        r.addDumpMember("tutorial", [](app::Driver&) { return Json(); });
    });
    h.frames(3);
    const Json d = h.dump();
    std::vector<std::string> names;
    for (auto it = d.begin(); it != d.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names,
              (std::vector<std::string>{"time", "frame", "screen", "prefs", "game", "audio", "log", "win"}));
    EXPECT_EQ(d["game"]["frame"], 3);
}

TEST(Driver, TheApplicationsOwnMembersCannotBeReplaced) {
    app::Registry r;
    r.addDumpMember("prefs", [](app::Driver&) { return Json(); });
    test::TempDir dir;
    auto o = app::parseOptions({"--data-dir", dir.path().string()}, r);
    // Registering the reserved name goes through; the clash is thrown when the driver is built.
    EXPECT_THROW(app::Driver(o, r), std::logic_error);
}

TEST(Driver, WaitRunsRoundedFramesOnExactTime) {
    test::Harness h({}, app::installDemo);
    h.run("wait 0.5\nwait 0.009\nwait 0.008\nframes 7");
    // 30 frames, then 0.54 frames round to 1, 0.48 to none, then 7.
    EXPECT_EQ(h.engine().clock.frame(), 38);
    // The time follows the frames that ran, not the seconds asked for: the 0.008 s that rounded to
    // no frame leave no trace.
    EXPECT_DOUBLE_EQ(h.engine().clock.time(), 38.0 / 60.0);
    h.wait(60);
    EXPECT_EQ(h.engine().clock.frame(), 38 + 3600);
    EXPECT_NEAR(h.engine().clock.time(), (38 + 3600) / 60.0, 1e-9);
}

TEST(Driver, LifeHooksRunOncePerChangeAndQuitEndsTheRun) {
    Recorder rec;
    test::Harness h({}, rec.plug());
    // The repeated background and foreground change nothing, so they raise nothing. The wait in
    // the background still runs its 60 frames, and the commands after quit are dropped, which is
    // why the frame stays at 60.
    h.run("background\nbackground\nwait 1\nforeground\nforeground\nquit\nwait 5\nbackground");
    EXPECT_EQ(rec.raised, (std::vector<std::string>{"start at frame 0", "pause", "resume", "quit"}));
    EXPECT_EQ(h.engine().clock.frame(), 60) << "nothing runs after quit";
    EXPECT_TRUE(h.driver().over());
    EXPECT_TRUE(h.logged("application paused"));
    EXPECT_TRUE(h.logged("application resumed"));
}

TEST(Driver, KillRunsNoHookAndThePreferencesSurviveIt) {
    Recorder rec;
    test::Harness h({"--set-pref", "coins=5"}, rec.plug());
    h.engine().prefs->setInt("coins", 9);
    h.run("kill\nquit");
    EXPECT_EQ(rec.raised, (std::vector<std::string>{"start at frame 0"}));
    h.restart();
    EXPECT_EQ(h.engine().prefs->getInt("coins"), 5)
        << "the command line's preferences are written again at start";
    // Unlike coins, gems is not on the command line, so after a restart its value can come from
    // the stored preferences alone.
    h.engine().prefs->setInt("gems", 3);
    h.restart();
    EXPECT_EQ(h.engine().prefs->getInt("gems"), 3);
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "larkspire.log"));
}

TEST(Driver, ClockCommandsMoveTheDevicesDate) {
    test::Harness h({"--language", "Vietnamese"}, app::installDemo);
    EXPECT_EQ(h.engine().culture->languageCode(), "vi");
    // The device's clock moves with game time: 60 s reach midnight of 29 February, as 2024 is a
    // leap year, and 86400 s more reach 1 March, which is day 31 + 29 + 1 = 61.
    h.run("setclock 2024-02-28T23:59:00\nwait 60\nadvanceclock 86400");
    EXPECT_EQ(eng::formatIso8601(h.engine().culture->now()), "2024-03-01T00:00:00");
    EXPECT_EQ(h.engine().culture->dayOfYear(), 61);
}

TEST(Driver, AFailingCommandNamesItsLine) {
    test::Harness h({}, app::installDemo);
    const auto file = h.files() / "no/such/dir";
    std::filesystem::create_directories(h.files() / "no");
    // The stream is a temporary, so the file is closed at the end of the statement. A plain file
    // in the folder's place makes the dump fail whatever rights the test runs with.
    std::ofstream(h.files() / "no/such") << "a file where a folder should be";
    try {
        h.run("wait 1\n\ndump " + (file / "state.json").string());
        FAIL();
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(std::string(e.what()).find("dump: cannot write"), std::string::npos) << e.what();
    }
}

TEST(Driver, DumpCommandWritesTheJsonFile) {
    test::Harness h({}, app::installDemo);
    const auto file = h.files() / "out/state.json";
    h.run("wait 2\ndump " + file.string());
    const Json d = Json::parse(test::readFile(file));
    EXPECT_EQ(d["frame"], 120);
    EXPECT_EQ(d["screen"], "demo");
}

// The script mode end to end, in-process: a bad line is one line on stderr naming the file and line, exit 1.
TEST(Driver, TheProgramStopsABadScriptWithExitCodeOne) {
    struct Case {
        std::string script;
        std::string error;
        // Whether the run got as far as making its data folder: errors found on reading the script
        // stop it before that, failed writes come after.
        bool startsUp;
    };
    const std::vector<Case> cases = {
        {"wait 1\nfly away\n", "bad.script:2: unknown command 'fly'", false},
        {"wait 1\n# fine\nwait x\n", "bad.script:3: wait: 'x' is not a number >= 0 (usage: wait SECONDS)",
         false},
        {"wait 1\ndump /proc/no/such/state.json\n",
         "bad.script:2: dump: cannot write /proc/no/such/state.json", true},
        // Numbers no command can carry out are refused before start-up, whatever the game's state.
        {"wait 1e308\n",
         "bad.script:1: wait: 1e+308 s is more than one day of game time (86400 s) in one line (usage: wait "
         "SECONDS)",
         false},
        {"frames 1\nwait 2e17\n",
         "bad.script:2: wait: 2e+17 s is more than one day of game time (86400 s) in one line (usage: wait "
         "SECONDS)",
         false},
        {"tapcard 4294967296\n",
         "bad.script:1: tapcard: '4294967296' is not a whole number from 0 to 2147483647 (usage: tapcard ID)",
         false},
        {"advanceclock -1e308\n",
         "bad.script:1: advanceclock: -1e+308 s would take any clock out of the years 0000 to 9999 (usage: "
         "advanceclock SECONDS)",
         false},
        // A write that fails is no success, even when the file opened.
        {"wait 1\nscreenshot /dev/full\nquit\n", "bad.script:2: screenshot: cannot write /dev/full", true},
        {"wait 1\ndump /dev/full\nquit\n", "bad.script:2: dump: cannot write /dev/full", true},
        // A byte-order mark before the first line is no part of its command.
        {"\xEF\xBB\xBFwait 1\nwait x\n", "bad.script:2: wait: 'x' is not a number >= 0 (usage: wait SECONDS)",
         false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write("bad.script", c.script);
        const auto cwd = std::filesystem::current_path();
        // The script and the data folder are given by bare names, so the error text is the same
        // wherever the temporary folder lies. The current folder belongs to the whole process and
        // is put back before the checks.
        std::filesystem::current_path(dir.path());
        app::Registry registry;
        app::install(registry);
        std::vector<std::string> args = {"larkspire",  "--headless", "--script",
                                         "bad.script", "--data-dir", "data"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change or go away before runApp
        // returns.
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        const int code = app::runApp(static_cast<int>(argv.size()), argv.data(), registry);
        const std::string err = testing::internal::GetCapturedStderr();
        std::filesystem::current_path(cwd);
        EXPECT_EQ(code, 1) << c.script;
        // Takes the last line with its newline. The search starts before the closing newline: in
        // "a\nb\n" it starts at 2, finds the newline at 1 and leaves "b\n". With a single line
        // rfind finds nothing, and npos + 1 wraps to 0, so the whole text is taken.
        const auto last = err.substr(err.rfind('\n', err.size() - 2) + 1);
        EXPECT_EQ(last, "larkspire: " + c.error + "\n") << err;
        EXPECT_EQ(std::filesystem::exists(dir / "data"), c.startsUp)
            << "a script that cannot be read starts nothing";
    }
}

}  // namespace
