// The emulator as a program: it prints its port, answers, and stops by itself at its bounds; and its faults
// file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CloudTestSupport.h"
#include "support/TempDir.h"

namespace {

// The built emulator beside the test programs' folder (build/<x>/tests/test_cloud -> build/<x>/cloudemu).
std::string emulatorProgram() {
    // The link names the running test program wherever it was started from, so the working
    // directory does not matter. The first parent_path drops the program's name, the second the
    // tests folder.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "cloudemu")
        .string();
}

// The status is the program's exit code, or -1 if it could not be started or did not exit
// normally, for example when a signal ended it.
struct ProgramRun {
    std::string output;
    int status = -1;
};

// Runs the emulator with the arguments; `whileListening` is called once it has printed its first line, with
// that line.
ProgramRun runEmulator(const std::string& arguments,
                       const std::function<void(const std::string&)>& whileListening = {}) {
    const std::string program = emulatorProgram();
    // popen starts a shell, so a missing program would still give a valid pipe and show up merely
    // as the shell's own error status. This check names the real cause.
    EXPECT_TRUE(std::filesystem::exists(program)) << program << " is built with the tools";
    // Errors are merged into the same pipe, so the tests find usage messages in the output too.
    const std::string command = program + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run;
    if (!pipe) return run;
    char line[512];
    bool first = true;
    // fgets blocks until the emulator prints or closes its output. The callback runs inside the
    // loop, so the emulator is still up while the callback talks to it, and the loop ends when the
    // program does.
    while (fgets(line, sizeof line, pipe)) {
        run.output += line;
        if (first && whileListening) whileListening(line);
        first = false;
    }
    // pclose waits for the program to end and gives a wait status, which has to be decoded to get
    // the exit code.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The two logins use up the bound of two requests, which ends the program and with it the read
// loop. The 60 seconds are the way out if a request does not arrive.
TEST(CloudEmulatorProgram, PrintsItsPortAnswersAndStopsAtItsRequestBound) {
    eng::Engine engine;
    std::optional<eng::CloudAnswer<eng::CloudLogin>> first, second;
    const ProgramRun run =
        runEmulator("--max-requests 2 --max-seconds 60 --title LARK1", [&](const std::string& line) {
            const std::string prefix = "listening on 127.0.0.1:";
            // A failed ASSERT leaves only this lambda. Both answers then stay empty and the check
            // after the run stops the test.
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            const int port = std::stoi(line.substr(prefix.size()));
            eng::HttpCloud client(engine, cloudtest::httpSettings(port));
            client.loginWithFacebook(eng::Secret("fb-token-cli"), true, [&](const auto& a) { first = a; });
            client.loginWithFacebook(eng::Secret("fb-token-cli"), false, [&](const auto& a) { second = a; });
            // The answers have to arrive here, because the client is gone once the callback
            // returns.
            cloudtest::settle(engine);
        });
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->ok() && second->ok());
    EXPECT_TRUE(first->value.newlyCreated);
    // The second login does not ask for an account to be created, so it succeeds by finding the
    // one the first made.
    EXPECT_EQ(second->value.playerId, first->value.playerId);
    EXPECT_NE(run.output.find("stopped"), std::string::npos) << run.output;
}

TEST(CloudEmulatorProgram, TellsItsUseAndRefusesWhatItCannotRun) {
    test::TempDir dir;
    const std::string badFaults = (dir.path() / "faults.json").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // emulator reads it.
    std::ofstream(badFaults) << R"({"faults": [{"operation": "GetUserData", "kind": "slow"}]})";
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    // Help exits with 0, a bad command line with 2 and an unusable faults file with 1. The last
    // case has a time bound so that the test would end even if the file were accepted.
    const Case cases[] = {
        {"--help", 0, "usage: cloudemu"},
        {"--port", 2, "--port needs a value"},
        {"--port 70000", 2, "--port"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--faults " + badFaults + " --max-seconds 5", 1, "entry 0: \"kind\" is not a fault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = runEmulator(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(CloudEmulatorFaults, AFaultsFileNamesItsFaultsOrTheEntryItCannotRead) {
    const auto faults = cloudemu::readFaults(
        R"({"faults": [{"operation": "GetUserData", "kind": "http500", "times": 2}, {"operation": "*", "kind": "refuse"}]})");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].first, "GetUserData");
    EXPECT_EQ(faults[0].second.kind, "http500");
    EXPECT_EQ(faults[0].second.times, 2);
    EXPECT_EQ(faults[1].first, "*");
    EXPECT_EQ(faults[1].second.times, -1) << "left out: every call";

    // Each text is paired with a part of its error. Entries count from 0, so a good entry followed
    // by a bad one is reported as entry 1.
    const std::pair<const char*, const char*> refused[] = {
        {"[]", "no \"faults\" list"},
        {"{\"faults\": [", "faults file:"},
        {R"({"faults": [{"operation": "DeleteEverything", "kind": "refuse"}]})", "entry 0: \"operation\""},
        {R"({"faults": [{"operation": "*", "kind": "refuse"}, {"operation": "*", "kind": 5}]})",
         "entry 1: \"kind\""},
        {R"({"faults": [{"operation": "*", "kind": "refuse", "times": -4}]})", "entry 0: \"times\""},
    };
    for (const auto& [text, says] : refused) {
        SCOPED_TRACE(text);
        try {
            cloudemu::readFaults(text);
            // Reached when nothing was thrown; without it, a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
}

TEST(CloudEmulatorFaults, AFaultForNCallsWearsOffAndAnOperationsFaultComesBeforeTheWildcard) {
    cloudemu::Emulator emulator(cloudtest::emulatorOptions());
    eng::Engine engine;
    eng::HttpCloud client(engine, cloudtest::httpSettings(emulator.start()));
    // The wildcard is set first and without a limit, yet the login's own fault wins while it
    // lasts. Calls 1 and 2 meet http500 and report "http"; call 3 falls through to the throttle
    // and reports "service".
    emulator.fault("*", {"throttle", -1});
    emulator.fault("LoginWithFacebook", {"http500", 2});
    std::vector<std::string> kinds;
    for (int i = 0; i < 3; ++i) {
        client.loginWithFacebook(eng::Secret("fb-token-n"), true,
                                 [&kinds](const auto& a) { kinds.push_back(a.ok() ? "ok" : a.error->kind); });
        cloudtest::settle(engine);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"http", "http", "service"}));
    EXPECT_FALSE(emulator.playerOf("fb-token-n")) << "a call that met a fault changed nothing";
    emulator.clearFaults();
    client.loginWithFacebook(eng::Secret("fb-token-n"), true,
                             [&kinds](const auto& a) { kinds.push_back(a.ok() ? "ok" : a.error->kind); });
    cloudtest::settle(engine);
    EXPECT_EQ(kinds.back(), "ok");
}

TEST(CloudEmulatorRequests, ABodyTooLargeOrNotSentAsJsonIsRefusedAndChangesNothing) {
    cloudemu::Options options = cloudtest::emulatorOptions();
    options.maxBodyBytes = 4096;
    cloudemu::Emulator emulator(options);
    const int port = emulator.start();
    httplib::Client http("127.0.0.1", port);
    const std::string login = R"({"TitleId":"LARK1","AccessToken":"fb-token-big","CreateAccount":true})";
    // The same body is accepted further down as application/json, so the content type alone causes
    // the 400.
    const auto plain = http.Post("/Client/LoginWithFacebook", login, "text/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 400);
    EXPECT_FALSE(emulator.playerOf("fb-token-big"));

    const auto large =
        http.Post("/Client/LoginWithFacebook", login + std::string(8192, ' '), "application/json");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    EXPECT_FALSE(emulator.playerOf("fb-token-big")) << "a refused body is never read";

    const auto fits = http.Post("/Client/LoginWithFacebook", login, "application/json");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
    // ordered_json keeps the keys as they were sent; the default json type would sort them and
    // hide the order.
    EXPECT_EQ(nlohmann::ordered_json::parse(fits->body).begin().key(), "code") << "the envelope's order";
    EXPECT_TRUE(emulator.playerOf("fb-token-big"));
}

}  // namespace
