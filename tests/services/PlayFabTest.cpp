// The cloud save through whole runs of the game on the local services: the full login from the settings
// panel with the merge of the cloud copy, the quiet login of a remembered social login, every save mirrored
// while logged in and nothing before, failures that leave the local profile alone, hostile cloud copies,
// and a profile carried from one device to another through a shared cloud folder.
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesHarness.h"
#include "hub/GameEvent.h"
#include "platform/services/LocalCloud.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "services/PlayFabsManager.h"
#include "shell/UICanvas.h"

namespace {

using namespace servicestest;

const std::string kToken = "EAAGcloudTestSecret0042";

// The social service logs in with kToken; the cloud answers 0.5 s after each call, from `cloud`.
Json Services(const std::filesystem::path& cloud, const Json& extra = Json::object()) {
    Json c{{"folder", cloud.string()}, {"answerSeconds", 0.5}};
    c.update(extra);
    return Json{{"social", {{"accessToken", kToken}, {"loginSeconds", 0.5}}}, {"cloud", c}};
}

// A local profile with some progress: 500 coins, level 5 open, four levels won, tile sets 1 and 2.
const std::string kLocalProfile =
    R"({"coint":500,"hintCount":3,"LevelSelected":5,"MaxLevelUnlockted":5,)"
    R"("listResult":[{"mapID":1,"star":3},{"mapID":2,"star":2},{"mapID":3,"star":1},{"mapID":4,"star":3}],)"
    R"("listTileUnlock":[1,2]})";

// One device: a run of the game on its own data folder, sharing the cloud folder it is given.
struct Device {
    ServicesRun run;
    std::vector<std::string> events;

    Device(const std::filesystem::path& cloud, const Json& extra = Json::object(),
           std::vector<std::string> args = {})
        : run(Services(cloud, extra), std::move(args)) {
        Listen();
    }
    // The hub lives as long as the run: listened to again after a restart.
    void Listen() {
        GameEvent* hub = GameEvent::Instance();
        for (auto [event, name] : {std::pair{&hub->LoginPlayfabsAndGetUserSuccess, "success"},
                                   {&hub->LoginPlayfabsFailed, "failed"},
                                   {&hub->ReloadAllUI, "reload"}})
            event->add([this, name = std::string(name)] { events.push_back(name); });
    }
    void Restart() {
        run->restart();
        events.clear();
        Listen();
    }
    // The start-up is over and the home page shows.
    void Home() { run->wait(5.1); }
    // The social login from the settings panel, which goes on with the full cloud login.
    void LogIn() {
        UICanvas::Instance->OnSettingClick();
        run->wait(0.6);
        run->click("UICanvas/GameSetting/Body/objFBLogin");
        run->wait(2);
    }
    void Save() { SaveByLeaving(*run); }
    PlayerUser& Player() { return ControlPlayerUser::Instance->player; }
    std::string Stored() { return StoredProfile(*run); }
    Json Cloud() { return run->dump()["cloud"]; }
};

// The account file of kToken in a cloud folder, and its "Data".
std::filesystem::path AccountFile(Device& d, const std::filesystem::path& cloud) {
    return eng::LocalCloud(d.run->engine(), {}, cloud).accountFile(eng::Secret(kToken));
}
std::optional<std::string> CloudData(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    const Json account = Json::parse(test::readFile(file));
    if (!account["data"].contains("Data")) return std::nullopt;
    return account["data"]["Data"].get<std::string>();
}
void WriteAccount(const std::filesystem::path& file, const std::string& data) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        << Json{{"playerId", "0123456789ABCDEF"}, {"data", {{"Data", data}}}}.dump();
}

PlayerUser Read(const std::string& text) {
    eng::JsonIssues issues;
    return ReadPlayerUser(text, issues);
}

// The profile without the name, which the social login sets from the first name.
Json Progress(const PlayerUser& p) {
    Json j = Json::parse(eng::writeJson(p));
    j.erase("PlayerName");
    return j;
}

TEST(CloudSave, AFullLoginWithoutACloudCopyRaisesTheSuccessAndChangesNothing) {
    test::TempDir cloud;
    Device d(cloud.path(), Json::object(), WithProfile(kLocalProfile));
    d.Home();
    const Json before = Progress(d.Player());
    d.LogIn();
    EXPECT_EQ(d.events.back(), "success");
    EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "failed"), 0);
    EXPECT_EQ(Progress(d.Player()), before);
    const Json state = d.Cloud();
    EXPECT_TRUE(state["isLogin"].get<bool>());
    EXPECT_EQ(state["playerId"].get<std::string>().size(), 16u);
    EXPECT_FALSE(UICanvas::Instance->obLoading->activeSelf()) << "the loading overlay is released";
}

// Merged as the profile owner merges: coins the larger, the cloud's results when it is ahead in open level
// and in results, the unlocked ids joined; every screen is told before the success.
TEST(CloudSave, ACloudCopyWithMoreProgressIsMergedThenEverySaveWritesTheCloudCopy) {
    test::TempDir cloud;
    Device d(cloud.path(), Json::object(), WithProfile(kLocalProfile));
    d.Home();
    const std::filesystem::path file = AccountFile(d, cloud.path());
    WriteAccount(file,
                 R"({"coint":120,"hintCount":40,"LevelSelected":7,"MaxLevelUnlockted":8,)"
                 R"("listResult":[{"mapID":1,"star":3},{"mapID":2,"star":3},{"mapID":3,"star":3},)"
                 R"({"mapID":4,"star":3},{"mapID":5,"star":2},{"mapID":6,"star":1},{"mapID":7,"star":1}],)"
                 R"("listTileUnlock":[1,3],"IsFinishTutorial":true})");
    d.LogIn();
    const PlayerUser& p = d.Player();
    EXPECT_EQ(p.coint, 500);
    EXPECT_EQ(p.hintCount, 40);
    EXPECT_EQ(p.MaxLevelUnlockted, 8);
    EXPECT_EQ(p.LevelSelected, 7);
    EXPECT_EQ(p.listResult.size(), 7u);
    EXPECT_EQ(p.listTileUnlock, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(p.IsFinishTutorial);
    ASSERT_GE(d.events.size(), 2u);
    EXPECT_EQ(d.events[d.events.size() - 2], "reload");
    EXPECT_EQ(d.events.back(), "success");

    d.Player().AddCoin(25);
    d.Save();
    EXPECT_EQ(CloudData(file), d.Stored());
    EXPECT_EQ(Read(*CloudData(file)).coint, 525);
    EXPECT_EQ(d.Cloud()["uploads"], (Json{{"sent", 2}, {"failed", 0}}));
}

// A save between the cloud login and the arrival of the cloud copy would put this device's smaller progress
// over another device's before it is merged here: it waits for the merge, and the save after it sends both.
TEST(CloudSave, ASaveBeforeTheCloudCopyArrivesDoesNotOverwriteIt) {
    test::TempDir cloud;
    Device d(cloud.path(), Json::object(), WithProfile(kLocalProfile));
    d.Home();
    const std::filesystem::path file = AccountFile(d, cloud.path());
    const std::string other =
        R"({"coint":900,"LevelSelected":9,"MaxLevelUnlockted":9,)"
        R"("listResult":[{"mapID":1,"star":3},{"mapID":2,"star":3},{"mapID":3,"star":3},)"
        R"({"mapID":4,"star":3},{"mapID":5,"star":2},{"mapID":6,"star":1},{"mapID":7,"star":1},)"
        R"({"mapID":8,"star":2}]})";
    WriteAccount(file, other);
    UICanvas::Instance->OnSettingClick();
    d.run->wait(0.6);
    d.run->click("UICanvas/GameSetting/Body/objFBLogin");
    for (int frame = 0; frame < 600 && !d.Cloud()["isLogin"].get<bool>(); ++frame) d.run->frames(1);
    ASSERT_TRUE(d.Cloud()["isLogin"].get<bool>());
    ASSERT_EQ(std::count(d.events.begin(), d.events.end(), "success"), 0) << "the cloud copy is on its way";
    ControlPlayerUser::Instance->SaveData();
    EXPECT_EQ(CloudData(file), other);
    d.run->wait(1);
    ASSERT_EQ(d.events.back(), "success");
    EXPECT_EQ(d.Player().MaxLevelUnlockted, 9);
    EXPECT_EQ(CloudData(file), other) << "nothing was sent before the merge";
    d.Save();
    EXPECT_EQ(Read(*CloudData(file)).MaxLevelUnlockted, 9);
    EXPECT_EQ(Read(*CloudData(file)).coint, 900);
}

TEST(CloudSave, NothingIsSentBeforeALogin) {
    test::TempDir cloud;
    Device d(cloud.path());
    d.Home();
    PlayFabsManager::Instance()->SavePlayerData(d.Stored());
    d.Save();
    EXPECT_FALSE(std::filesystem::exists(AccountFile(d, cloud.path())));
    EXPECT_FALSE(d.Cloud()["isLogin"].get<bool>());
    EXPECT_EQ(d.Cloud()["uploads"], (Json{{"sent", 0}, {"failed", 0}}));
}

// A remembered social login renews the cloud login when the home screen starts: no load, no event, and the
// saves go to the cloud from then on.
TEST(CloudSave, AfterAQuietLoginSavesGoToTheCloudWithoutAnythingMerged) {
    test::TempDir cloud;
    Device d(cloud.path(), Json::object(), WithProfile(kLocalProfile));
    d.Home();
    d.LogIn();
    d.Restart();
    const std::filesystem::path file = AccountFile(d, cloud.path());
    WriteAccount(file, R"({"coint":9000})");
    d.Home();
    d.run->wait(1);
    EXPECT_TRUE(d.Cloud()["isLogin"].get<bool>());
    EXPECT_TRUE(d.events.empty());
    EXPECT_EQ(d.Player().coint, 500);
    d.Save();
    EXPECT_EQ(CloudData(file), d.Stored());
}

// A login or a load that fails raises the failure, leaves the profile as it was and keeps the saves local:
// a cloud copy that could not be loaded is never overwritten by a save.
TEST(CloudSave, AFailedLoginOrLoadChangesNothingAndSavesStayLocal) {
    for (const std::string kind : {"login", "get"}) {
        SCOPED_TRACE(kind);
        test::TempDir cloud;
        Device d(cloud.path(), Json{{"fail", {kind}}}, WithProfile(kLocalProfile));
        d.Home();
        const std::filesystem::path file = AccountFile(d, cloud.path());
        if (kind == "get") WriteAccount(file, R"({"coint":9000})");
        const Json before = Progress(d.Player());
        d.LogIn();
        EXPECT_EQ(d.events.back(), "failed");
        EXPECT_EQ(std::count(d.events.begin(), d.events.end(), "success"), 0);
        EXPECT_FALSE(UICanvas::Instance->obLoading->activeSelf());
        EXPECT_FALSE(d.Cloud()["isLogin"].get<bool>());
        EXPECT_EQ(d.Cloud()["lastError"], "service");
        EXPECT_EQ(Progress(d.Player()), before);
        EXPECT_EQ(d.run->logged("Get player Failed"), kind == "get");
        d.Save();
        EXPECT_EQ(CloudData(file),
                  kind == "get" ? std::optional<std::string>(R"({"coint":9000})") : std::nullopt);
    }
}

// Nothing is retried and nothing is lost: the next save sends the whole profile.
TEST(CloudSave, AFailedUploadLeavesTheProfileAndTheNextSaveSendsItWhole) {
    test::TempDir cloud;
    Device d(cloud.path(), Json::object(), WithProfile(kLocalProfile));
    d.Home();
    d.LogIn();
    const std::filesystem::path file = AccountFile(d, cloud.path());
    // The account file cannot be replaced while a folder (not empty) stands where its new copy is written.
    std::filesystem::path blocker = file;
    blocker += ".new";
    std::filesystem::create_directories(blocker / "in-the-way");
    d.Player().AddCoin(11);
    const PlayerUser played = d.Player();
    d.Save();
    EXPECT_TRUE(d.run->logged("save player failed"));
    EXPECT_EQ(d.Cloud()["uploads"]["failed"], 2);
    EXPECT_EQ(d.Player(), played);
    EXPECT_EQ(d.Stored(), eng::writeJson(played));
    EXPECT_NE(CloudData(file), d.Stored());

    std::filesystem::remove_all(blocker);
    d.Player().AddCoin(7);
    d.Save();
    EXPECT_EQ(CloudData(file), d.Stored());
    EXPECT_EQ(Read(*CloudData(file)).coint, 518);
}

// Whatever the cloud holds, the local profile is never lowered nor taken out of its ranges, and the login
// still ends (the overlay is released). A count the copy lacks reads as its default, which may raise the
// local one: that is the merge, not a fault.
TEST(CloudSave, AHostileCloudCopyNeverLowersOrBreaksTheLocalProfile) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += '[';
    std::string manyResults = R"({"MaxLevelUnlockted":5,"listResult":[)";
    for (int i = 0; i < 200; ++i) manyResults += std::string(i ? "," : "") + R"({"mapID":1,"star":3})";
    manyResults += "]}";
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"wrong types",
         R"({"coint":"lots","MaxLevelUnlockted":[9],"listResult":{"a":1},"listTileUnlock":"x","hintCount":null})"},
        {"huge coins", R"({"coint":1e30,"hintCount":1e30})"},
        {"beyond the last level",
         R"({"MaxLevelUnlockted":100000,"LevelSelected":100000,"listResult":[{"mapID":100000,"star":3},)"
         R"({"mapID":-4,"star":3},{"mapID":601,"star":9},{"mapID":2,"star":99},{"mapID":3,"star":-5}]})"},
        {"negative counts",
         R"({"coint":-50,"hintCount":-1,"undoCount":-2147483648,"listTileUnlock":[-1,-7]})"},
        {"two megabytes", R"({"PlayerName":")" + std::string(2u << 20, 'x') + R"("})"},
        {"not json", "{{{ nope"},
        {"an array", "[1,2,3]"},
        {"deep nesting", deep},
        {"one level listed many times", manyResults},
    };
    const PlayerUser local = Read(kLocalProfile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir cloud;
        Device d(cloud.path(), Json::object(), WithProfile(kLocalProfile));
        d.Home();
        WriteAccount(AccountFile(d, cloud.path()), c.text);
        d.LogIn();
        const PlayerUser& p = d.Player();
        EXPECT_EQ(d.events.back(), "success");
        EXPECT_FALSE(UICanvas::Instance->obLoading->activeSelf());
        for (const auto& [count, was] : {std::pair{p.coint, local.coint},
                                         {p.hintCount, local.hintCount},
                                         {p.undoCount, local.undoCount}}) {
            EXPECT_GE(count, was);
            EXPECT_LE(count, std::max(was, PlayerUser{}.hintCount));
        }
        EXPECT_EQ(p.MaxLevelUnlockted, local.MaxLevelUnlockted);
        EXPECT_EQ(p.LevelSelected, local.LevelSelected);
        EXPECT_EQ(p.listResult, local.listResult);
        EXPECT_EQ(p.listTileUnlock, local.listTileUnlock);
        d.run->wait(1);  // the game plays on
    }
}

// Device A plays and saves with a login; device B, a new data folder with the same social account, gets the
// profile through the merge. The token is nowhere to be read.
TEST(CloudSave, AProfileMovesToAnotherDeviceAndTheTokenIsNeverShown) {
    test::TempDir cloud;
    std::string logs, dumps;
    {
        Device a(cloud.path(), Json::object(), WithProfile(kLocalProfile));
        a.Home();
        a.LogIn();
        a.Player().AddCoin(300);
        a.Save();
        PlayFabsManager::Instance()->SendLeaderBoard(a.Player().MaxLevelUnlockted);
        a.run->wait(0.6);
        for (const std::string& line : a.run->engine().log.lines()) logs += line + "\n";
        dumps += a.run->dump().dump();
    }
    Device b(cloud.path());
    b.Home();
    EXPECT_EQ(b.Player().coint, 100);
    b.LogIn();
    EXPECT_EQ(b.Player().coint, 800);
    EXPECT_EQ(b.Player().MaxLevelUnlockted, 5);
    EXPECT_EQ(b.Player().listResult.size(), 4u);
    EXPECT_EQ(b.Player().listTileUnlock, (std::vector<int>{1, 2}));
    PlayFabsManager::Instance()->GetLeaderboard();
    b.run->wait(0.6);
    EXPECT_TRUE(b.run->logged("Pos 0 -id " + b.Cloud()["playerId"].get<std::string>() + " - start value5"));

    for (const std::string& line : b.run->engine().log.lines()) logs += line + "\n";
    dumps += b.run->dump().dump();
    EXPECT_EQ(logs.find(kToken), std::string::npos);
    EXPECT_EQ(dumps.find(kToken), std::string::npos);
    for (const auto& e : std::filesystem::recursive_directory_iterator(cloud.path())) {
        SCOPED_TRACE(e.path().string());
        EXPECT_EQ(e.path().string().find(kToken), std::string::npos);
        if (e.is_regular_file()) {
            EXPECT_EQ(test::readFile(e.path()).find(kToken), std::string::npos);
        }
    }
}

}  // namespace
