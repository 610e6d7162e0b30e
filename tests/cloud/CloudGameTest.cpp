// Whole runs of the game on the HTTP cloud client against the emulator: the settings login merges the cloud
// profile, saves land in the emulator's store, each fault of the service ends in the game's failure path with
// the local profile whole and the game still answering, and progress moves from one device to another.
#include <gtest/gtest.h>

#include "CloudTestSupport.h"
#include "hub/GameEvent.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"

namespace {

using servicestest::Json;

// Every device logs in with this one token, so they all reach the same player. The last test also
// searches the logs and dumps for it.
const std::string kToken = "EAAGnetTestSecret0077";
constexpr const char* kSettingsButton = "UICanvas/Home/rootParrent/homeUI/btnSetting";
constexpr const char* kSettingsClose = "UICanvas/GameSetting/Body/btnClose";

// A local profile with some progress: 500 coins, level 5 open, four levels won.
const std::string kLocalProfile =
    R"({"coint":500,"hintCount":3,"LevelSelected":5,"MaxLevelUnlockted":5,)"
    R"("listResult":[{"mapID":1,"star":3},{"mapID":2,"star":2},{"mapID":3,"star":1},{"mapID":4,"star":3}],)"
    R"("listTileUnlock":[1,2]})";

// One device: a run of the game on its own data folder, its social login giving kToken, its cloud the
// emulator at `port`.
struct Device {
    // The constructor hands `this` to the hub's events, so a Device has to stay where it was built
    // and is not to be copied or moved.
    servicestest::ServicesRun run;
    std::vector<std::string> events;

    Device(int port, std::vector<std::string> args = {}) : run(Services(port), std::move(args)) {
        GameEvent* hub = GameEvent::Instance();
        for (auto [event, name] : {std::pair{&hub->LoginPlayfabsAndGetUserSuccess, "success"},
                                   {&hub->LoginPlayfabsFailed, "failed"}})
            event->add([this, name = std::string(name)] { events.push_back(name); });
    }
    // Takes the client settings from the shared cloud test support and writes them in the form the
    // game reads. The social login takes half a second, which leaves the rest of LogIn's
    // two-second wait for the cloud calls.
    static Json Services(int port) {
        const eng::CloudSettings s = cloudtest::httpSettings(port);
        return Json{{"social", {{"accessToken", kToken}, {"loginSeconds", 0.5}}},
                    {"cloud",
                     {{"service", s.service},
                      {"baseUrl", s.baseUrl},
                      {"titleId", s.titleId},
                      {"connectSeconds", s.connectSeconds},
                      {"requestSeconds", s.requestSeconds}}}};
    }
    // Comes before LogIn and Answers, whose first click needs the home page's settings button.
    void Home() { run->wait(5.1); }
    // The social login from the settings panel, which goes on with the full cloud login; the panel closed.
    void LogIn() {
        run->click(kSettingsButton);
        run->wait(0.6);
        run->click("UICanvas/GameSetting/Body/objFBLogin");
        run->wait(2);
        run->click(kSettingsClose);
        run->wait(0.6);
    }
    void Save() { servicestest::SaveByLeaving(*run); }
    PlayerUser& Player() { return ControlPlayerUser::Instance->player; }
    std::string Stored() { return servicestest::StoredProfile(*run); }
    // The settings panel opens from the home page and closes again.
    bool Answers() {
        // A press that does not land counts as not answering, and there is then no panel to wait
        // for.
        if (run->click(kSettingsButton) != eng::PressResult::Pressed) return false;
        run->wait(0.6);
        const bool shown = run->node("UICanvas/GameSetting").activeInHierarchy();
        run->click(kSettingsClose);
        run->wait(0.6);
        // Both halves matter: the panel was up after the first click and is gone after the second.
        return shown && !run->node("UICanvas/GameSetting").activeInHierarchy();
    }
};

using servicestest::WithProfile;

// The issues found while reading are dropped here; callers compare the resulting fields.
PlayerUser Read(const std::string& text) {
    eng::JsonIssues issues;
    return ReadPlayerUser(text, issues);
}

class CloudGame : public ::testing::Test {
protected:
    void SetUp() override { port = emulator.start(); }
    // Each test gets its own emulator with an empty store. It outlives the devices, which are
    // locals of the test bodies.
    cloudemu::Emulator emulator{cloudtest::emulatorOptions()};
    int port = 0;
};

TEST_F(CloudGame, TheSettingsLoginMergesTheCloudProfileAndEverySaveReachesTheService) {
    const std::string cloud =
        R"({"coint":200,"hintCount":40,"LevelSelected":7,"MaxLevelUnlockted":8,)"
        R"("listResult":[{"mapID":1,"star":3},{"mapID":2,"star":3},{"mapID":3,"star":3},{"mapID":4,"star":3},)"
        R"({"mapID":5,"star":2},{"mapID":6,"star":1},{"mapID":7,"star":1}],)"
        R"("listTileUnlock":[1,3]})";
    // Seeding before the login makes the token's player exist with this profile, so the login has
    // something to merge. The returned id is used to look up the store afterwards.
    const std::string player = emulator.seed(kToken, "Data", cloud);
    Device d(port, WithProfile(kLocalProfile));
    d.Home();
    d.LogIn();
    ASSERT_EQ(d.events, (std::vector<std::string>{"success"}));
    // The cloud is ahead on all three: level 8 against 5, 40 hints against 3, seven results
    // against four.
    EXPECT_EQ(d.Player().MaxLevelUnlockted, 8);
    EXPECT_EQ(d.Player().hintCount, 40);
    EXPECT_EQ(d.Player().listResult.size(), 7u);
    EXPECT_EQ(d.run->dump()["cloud"]["playerId"], player);

    // Changes the profile after the merge, so the upload has something new to carry.
    d.Player().AddCoin(25);
    d.Save();
    const auto stored = emulator.userData(player, "Data");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, d.Stored()) << "the cloud holds the text the local store holds";
    EXPECT_EQ(Read(*stored).coint, d.Player().coint);
    EXPECT_EQ(Read(*stored).MaxLevelUnlockted, 8);
    // The login is exempt because it is the call that gives out the ticket; the others have to
    // present one.
    for (const cloudemu::Call& call : emulator.calls()) {
        if (call.operation != "LoginWithFacebook") {
            EXPECT_FALSE(call.ticket.empty()) << call.operation;
        }
    }
}

struct GameFault {
    const char* operation;
    const char* fault;
    const char* logged;  // the line the failure writes
    // Faults in the login or in reading the profile fail the full login. An upload fault comes
    // later, so the login still reports success and just the save is logged as failed.
    bool loginFails;     // the full login ends in LoginPlayfabsFailed
};

TEST_F(CloudGame, EachFaultEndsInTheFailurePathWithTheLocalProfileWhole) {
    const GameFault cases[] = {
        {"LoginWithFacebook", "refuse", "the cloud login failed", true},
        {"LoginWithFacebook", "timeout", "the cloud login failed", true},
        {"LoginWithFacebook", "malformed", "the cloud login failed", true},
        {"GetUserData", "http500", "Get player Failed", true},
        {"GetUserData", "expired", "Get player Failed", true},
        {"GetUserData", "oversize", "Get player Failed", true},
        {"UpdateUserData", "refuse", "save player failed", false},
        {"UpdateUserData", "foreign", "save player failed", false},
        {"UpdateUserData", "mistyped", "save player failed", false},
    };
    for (const GameFault& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.fault);
        // Faults set with -1 do not wear off, so the previous case's fault would otherwise still
        // act in this one.
        emulator.clearFaults();
        emulator.fault(c.operation, {c.fault, -1});
        Device d(port, WithProfile(kLocalProfile));
        d.Home();
        // A copy taken after the start and before the login, so the checks below measure what the
        // fault did and not what starting up did.
        const PlayerUser before = d.Player();
        d.LogIn();
        // Saves after a failed login too, since the local store has to keep working without the
        // cloud.
        d.Save();
        EXPECT_TRUE(d.run->logged(c.logged));
        if (c.loginFails) {
            EXPECT_EQ(d.events, (std::vector<std::string>{"failed"}));
            // Holds for the GetUserData cases as well, where the login call itself was answered:
            // the game counts as logged in only once the profile has been read.
            EXPECT_FALSE(d.run->dump()["cloud"]["isLogin"].get<bool>());
        } else {
            EXPECT_EQ(d.events, (std::vector<std::string>{"success"}));
        }
        EXPECT_FALSE(UICanvas::Instance->obLoading->activeSelf()) << "the loading overlay is released";
        EXPECT_EQ(d.Player().coint, before.coint);
        EXPECT_EQ(d.Player().MaxLevelUnlockted, before.MaxLevelUnlockted);
        EXPECT_EQ(d.Player().listResult, before.listResult);
        EXPECT_EQ(Read(d.Stored()).listResult, before.listResult) << "the local store keeps the profile";
        // A faulted login creates no player, so the first three cases have none to look up. From
        // the GetUserData cases on, the login succeeds and the player exists. The emulator is
        // shared by all cases, so this also covers uploads left by earlier ones.
        const auto player = emulator.playerOf(kToken);
        if (player) {
            EXPECT_FALSE(emulator.userData(*player, "Data")) << "nothing reached the cloud";
        }
        EXPECT_TRUE(d.Answers());
    }
}

TEST_F(CloudGame, ProgressSavedOnOneDeviceIsMergedOnAnother) {
    std::string texts;
    {
        // The first device lives in its own block because the game's singletons, such as
        // ControlPlayerUser::Instance, serve one run at a time. Its log and dump are copied out
        // before it goes.
        Device a(port, WithProfile(kLocalProfile));
        a.Home();
        a.LogIn();
        ASSERT_EQ(a.events, (std::vector<std::string>{"success"}));
        a.Player().AddCoin(300);
        a.Save();
        for (const std::string& line : a.run->engine().log.lines()) texts += line + "\n";
        texts += a.run->dump().dump();
    }
    ASSERT_TRUE(emulator.playerOf(kToken));
    // Starts without a stored profile, so all the progress seen after its login came from the
    // cloud.
    Device b(port);
    b.Home();
    EXPECT_EQ(b.Player().MaxLevelUnlockted, PlayerUser{}.MaxLevelUnlockted);
    b.LogIn();
    ASSERT_EQ(b.events, (std::vector<std::string>{"success"}));
    // 500 coins from the first device's profile plus the 300 added there.
    EXPECT_EQ(b.Player().coint, 800);
    EXPECT_EQ(b.Player().MaxLevelUnlockted, 5);
    EXPECT_EQ(b.Player().listResult.size(), 4u);
    b.Save();
    // Compares an optional with a string, so a player without stored data fails here too.
    EXPECT_EQ(emulator.userData(*emulator.playerOf(kToken), "Data"), b.Stored());

    for (const std::string& line : b.run->engine().log.lines()) texts += line + "\n";
    texts += b.run->dump().dump();
    // The text covers the logs and state dumps of both devices; the access token may appear in
    // neither.
    EXPECT_EQ(texts.find(kToken), std::string::npos);
    for (const cloudemu::Call& call : emulator.calls()) {
        // Login calls may carry an empty ticket, and searching for an empty string matches at
        // position 0, which would fail the check for no reason.
        if (!call.ticket.empty()) {
            EXPECT_EQ(texts.find(call.ticket), std::string::npos);
        }
    }
}

}  // namespace
