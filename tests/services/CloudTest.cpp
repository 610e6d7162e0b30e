// The local cloud player service: a folder of account files named by the token's digest, answers a fixed
// time after the call, the failing call kinds of the settings, the leaderboard over every account of the
// folder, and damaged account files that never break it. Driven on a running engine, in virtual time.
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/CloudService.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/ServiceSettings.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;
using Data = std::map<std::string, std::string>;

// What one call answered, once it has.
template <class T>
struct Seen {
    // Empty until the handler is called, which lets a test tell a call not yet answered from one
    // answered with an error.
    std::optional<eng::CloudAnswer<T>> answer;
    // The handler writes through `this`, so the Seen must stay where it is for as long as the call
    // can still be answered.
    auto handler() {
        return [this](const eng::CloudAnswer<T>& a) { answer = a; };
    }
};

// The engine and the account folder are shared by all services that a test makes. Tests keep those
// services as locals, which are destroyed before the fixture's engine and folder.
struct LocalCloudTest : testing::Test {
    test::Harness h;
    test::TempDir folder;

    // Answers take 0.5 s of virtual time, which is why the helpers below wait 0.6 s. `fail` names
    // the kinds of call that must answer an error.
    eng::CloudSettings Settings(std::vector<std::string> fail = {}) {
        eng::CloudSettings s;
        s.answerSeconds = 0.5;
        s.fail = std::move(fail);
        return s;
    }
    // Each call gives a new service without a session over the same folder, so a second one stands
    // for another device or a later run.
    std::unique_ptr<eng::LocalCloud> Cloud(std::vector<std::string> fail = {}) {
        return std::make_unique<eng::LocalCloud>(h.engine(), Settings(std::move(fail)), folder.path());
    }
    // Logs in and waits for the answer.
    eng::CloudAnswer<eng::CloudLogin> LogIn(eng::LocalCloud& cloud, const std::string& token) {
        Seen<eng::CloudLogin> login;
        cloud.loginWithFacebook(eng::Secret(token), true, login.handler());
        h.wait(0.6);
        return login.answer.value();
    }
    // Needs a login answered before it on the same service. value() throws if no answer came
    // within the wait, so a missing answer fails the test instead of passing for an empty one.
    eng::CloudAnswer<eng::Unit> Update(eng::LocalCloud& cloud, const Data& data) {
        Seen<eng::Unit> seen;
        cloud.updateUserData(data, seen.handler());
        h.wait(0.6);
        return seen.answer.value();
    }
    eng::CloudAnswer<Data> Get(eng::LocalCloud& cloud) {
        Seen<Data> seen;
        cloud.getUserData(seen.handler());
        h.wait(0.6);
        return seen.answer.value();
    }
    // Sorted because a directory is listed in no particular order.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The digest of "abc" is the standard SHA-256 test vector.
TEST_F(LocalCloudTest, AnAccountIsAFileNamedByTheTokensDigestThatNeverHoldsTheToken) {
    auto cloud = Cloud();
    const auto first = LogIn(*cloud, "abc");
    ASSERT_TRUE(first.ok()) << first.error->describe();
    EXPECT_TRUE(first.value.newlyCreated);
    EXPECT_EQ(first.value.playerId.size(), 16u);
    EXPECT_EQ(Files(), std::vector<std::string>{
                           "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.json"});
    // The value is JSON text but is stored and returned as a plain string, so it must come back
    // character for character.
    ASSERT_TRUE(Update(*cloud, {{"Data", R"({"coint":7})"}}).ok());
    EXPECT_EQ(Get(*cloud).value, (Data{{"Data", R"({"coint":7})"}}));
    EXPECT_EQ(test::readFile(cloud->accountFile(eng::Secret("abc"))).find("abc"), std::string::npos);

    // Another device with the same token reaches the same account.
    auto other = Cloud();
    // The account is found by its file, which depends on the token alone: the id is the same and
    // nothing is created anew.
    const auto again = LogIn(*other, "abc");
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value.newlyCreated);
    EXPECT_EQ(again.value.playerId, first.value.playerId);
    EXPECT_EQ(Get(*other).value, (Data{{"Data", R"({"coint":7})"}}));
    EXPECT_EQ(other->describe()["playerId"], first.value.playerId);
}

TEST_F(LocalCloudTest, AnswersComeAfterTheSetTimeAndNeverAfterTheServiceIsGone) {
    auto cloud = Cloud();
    Seen<eng::CloudLogin> login;
    cloud->loginWithFacebook(eng::Secret("abc"), true, login.handler());
    // 0.4 s is short of the 0.5 s answer time, and the next wait brings the total to 0.6 s.
    h.wait(0.4);
    EXPECT_FALSE(login.answer);
    h.wait(0.2);
    ASSERT_TRUE(login.answer);

    // The service is destroyed with this call still pending. The wait then runs well past the time
    // the answer was due, so an answer that outlived the service would show in `late`.
    Seen<Data> late;
    cloud->getUserData(late.handler());
    cloud.reset();
    h.wait(1);
    EXPECT_FALSE(late.answer);
}

// Every call but the login needs the session that a login's answer begins.
TEST_F(LocalCloudTest, CallsWithoutASessionAnswerSession) {
    // The four calls are made in the same instant as the login, so their answers fall due together
    // with its own. They must fail all the same, because no session had begun when they were made.
    auto cloud = Cloud();
    Seen<eng::CloudLogin> login;
    cloud->loginWithFacebook(eng::Secret("abc"), true, login.handler());  // not answered yet
    Seen<Data> get;
    Seen<eng::Unit> update, statistics;
    Seen<std::vector<eng::LeaderboardEntry>> board;
    cloud->getUserData(get.handler());
    cloud->updateUserData({{"Data", "x"}}, update.handler());
    cloud->updatePlayerStatistics("GlobalLevel", 3, statistics.handler());
    cloud->getLeaderboard("GlobalLevel", 0, 10, board.handler());
    h.wait(0.6);
    ASSERT_TRUE(login.answer && login.answer->ok());
    for (const std::optional<eng::CloudError>& error :
         {get.answer->error, update.answer->error, statistics.answer->error, board.answer->error}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, "session");
    }
    // The login has been answered by now, so this read has a session and shows what the account
    // really holds.
    EXPECT_TRUE(Get(*cloud).value.empty()) << "the update without a session wrote nothing";
}

TEST_F(LocalCloudTest, EachFailingKindAnswersAServiceErrorAndChangesNothing) {
    {
        // The account is made by a service with no failing kinds, since login and update are
        // themselves among the kinds tested below.
        auto setup = Cloud();
        ASSERT_TRUE(LogIn(*setup, "abc").ok());
        ASSERT_TRUE(Update(*setup, {{"Data", "before"}}).ok());
    }
    // Every login here uses the same token, so the folder holds one file and index 0 is the
    // account.
    const std::string before = test::readFile(folder.path() / Files()[0]);
    for (const std::string kind : {"login", "get", "update", "statistics", "leaderboard"}) {
        SCOPED_TRACE(kind);
        auto cloud = Cloud({kind});
        const auto login = LogIn(*cloud, "abc");
        // A failed login begins no session, so any further call would answer "session" and say
        // nothing about the failing kind.
        if (kind == "login") {
            ASSERT_TRUE(login.error);
            EXPECT_EQ(login.error->kind, "service");
            EXPECT_FALSE(cloud->describe()["loggedIn"].get<bool>());
            continue;
        }
        ASSERT_TRUE(login.ok());
        std::optional<eng::CloudError> error;
        // Each write carries something the account does not hold, "after" or a statistic of 9, so
        // a change that slipped through would show when the file is compared with its earlier
        // text.
        if (kind == "get") error = Get(*cloud).error;
        if (kind == "update") error = Update(*cloud, {{"Data", "after"}}).error;
        if (kind == "statistics") {
            Seen<eng::Unit> seen;
            cloud->updatePlayerStatistics("GlobalLevel", 9, seen.handler());
            h.wait(0.6);
            error = seen.answer->error;
        }
        if (kind == "leaderboard") {
            Seen<std::vector<eng::LeaderboardEntry>> seen;
            cloud->getLeaderboard("GlobalLevel", 0, 10, seen.handler());
            h.wait(0.6);
            error = seen.answer->error;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, "service");
        EXPECT_EQ(test::readFile(folder.path() / Files()[0]), before);
    }
}

TEST_F(LocalCloudTest, TheLeaderboardSortsEveryAccountOfTheFolderAndSkipsDamagedFiles) {
    std::map<std::string, std::string> ids;
    // Two accounts share the value 40 in order to test ties. Each token logs in through a service
    // of its own, and the ids are kept for the comparison further down.
    for (const auto& [token, value] : std::vector<std::pair<std::string, int>>{
             {"token-a", 12}, {"token-b", 40}, {"token-c", 7}, {"token-d", 40}}) {
        auto cloud = Cloud();
        ids[token] = LogIn(*cloud, token).value.playerId;
        Seen<eng::Unit> sent;
        cloud->updatePlayerStatistics("GlobalLevel", value, sent.handler());
        h.wait(0.6);
        ASSERT_TRUE(sent.answer->ok());
    }
    // Three kinds of stray file: JSON cut off in the middle, well-formed JSON whose statistic fits
    // no integer, and a file that is not JSON by name. None of them may add an entry or stop the
    // listing.
    folder.write("0000damaged.json", "{\"playerId\": 5, \"statistics\": ");
    folder.write("0001wrong.json", R"({"playerId": "X", "statistics": {"GlobalLevel": 1e40}})");
    folder.write("notes.txt", "not an account");

    auto reader = Cloud();
    ASSERT_TRUE(LogIn(*reader, "token-a").ok());
    struct Case {
        int start, count;
        std::vector<std::string> tokens;
    };
    // Equal values are ordered by player id, the smaller first. The ids are known only at run
    // time, so the expected order is worked out here.
    const std::string tiedFirst = ids["token-b"] < ids["token-d"] ? "token-b" : "token-d";
    const std::string tiedSecond = tiedFirst == "token-b" ? "token-d" : "token-b";
    // The values sort to 40, 40, 12, 7. Start 1 with count 2 therefore gives the second 40 and
    // then the 12. Start 4 is just past the end, which is an empty page and not an error.
    for (const Case& c : {Case{0, 10, {tiedFirst, tiedSecond, "token-a", "token-c"}},
                          Case{1, 2, {tiedSecond, "token-a"}}, Case{4, 10, {}}}) {
        SCOPED_TRACE(c.start);
        Seen<std::vector<eng::LeaderboardEntry>> board;
        reader->getLeaderboard("GlobalLevel", c.start, c.count, board.handler());
        h.wait(0.6);
        ASSERT_TRUE(board.answer->ok());
        ASSERT_EQ(board.answer->value.size(), c.tokens.size());
        for (std::size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(board.answer->value[i].playerId, ids[c.tokens[i]]);
            // Positions count from 0 over the whole board, not within the page: the second entry
            // of the page that starts at 1 has position 2.
            EXPECT_EQ(board.answer->value[i].position, c.start + static_cast<int>(i));
        }
    }
    EXPECT_TRUE(h.logged("cloud: the account file 0000damaged.json is damaged"));
    EXPECT_TRUE(h.logged("cloud: the account file 0001wrong.json is damaged"));

    Seen<std::vector<eng::LeaderboardEntry>> tooMany;
    // One more than the limit is refused with an error rather than cut down to the limit.
    reader->getLeaderboard("GlobalLevel", 0, eng::LocalCloud::kMaxLeaderboardCount + 1, tooMany.handler());
    h.wait(0.6);
    ASSERT_TRUE(tooMany.answer->error);
    EXPECT_EQ(tooMany.answer->error->error, "InvalidParams");
}

TEST_F(LocalCloudTest, ALoginToADamagedAccountFailsAndLeavesTheFileAsItWas) {
    auto cloud = Cloud();
    // The path follows from the token without a login, so the damaged file can be put in place
    // before the first one.
    const std::filesystem::path file = cloud->accountFile(eng::Secret("abc"));
    const std::string damaged = "{\"playerId\": \"ABC\", \"data\": {\"Data\": ";
    folder.write(file.filename().string(), damaged);
    const auto login = LogIn(*cloud, "abc");
    ASSERT_TRUE(login.error);
    EXPECT_EQ(login.error->kind, "service");
    // The file must be neither replaced by a new account nor trimmed: the login fails and every
    // byte stays.
    EXPECT_EQ(test::readFile(file), damaged);
    EXPECT_TRUE(h.logged("is damaged"));
}

TEST(CloudError, DescribesItsOwnMembersOnOneShortLine) {
    struct Case {
        eng::CloudError error;
        std::string text;
    };
    // Every control character becomes one space, so the line break in the name gives a single
    // space and "\r\n" gives two.
    eng::CloudError injected{"service", 400, "Bad\nError", 1001, "line one\r\nline two"};
    eng::CloudError longOne{"malformed", 0, "", 0, std::string(500, 'x')};
    // A zero code and an empty name are left out, as "connection: refused" shows. A message of 500
    // characters is cut to its first 200, followed by "...".
    for (const Case& c : {Case{{"connection", 0, "", 0, "refused"}, "connection: refused"},
                          Case{injected, "service 400 Bad Error (1001): line one  line two"},
                          Case{longOne, "malformed: " + std::string(200, 'x') + "..."}}) {
        EXPECT_EQ(c.error.describe(), c.text);
    }
}

TEST(CloudServiceChoice, TheLocalCloudKeepsItsAccountsInTheDataFolderUnlessTheSettingsSayWhere) {
    test::Harness h;
    test::TempDir elsewhere;
    for (const bool inDataFolder : {true, false}) {
        eng::CloudSettings s;
        s.answerSeconds = 0.1;
        // Left unset in the first round, so the service falls back to "cloud" under the data
        // folder it is given.
        if (!inDataFolder) s.folder = elsewhere.path().string();
        auto cloud = eng::makeCloudService(h.engine(), s, h.dataDir());
        cloud->loginWithFacebook(eng::Secret(inDataFolder ? "t1" : "t2"), true, [](const auto&) {});
        h.wait(0.2);
        const std::filesystem::path folder = inDataFolder ? h.dataDir() / "cloud" : elsewhere.path();
        EXPECT_EQ(cloud->describe()["folder"], folder.string());
        // The one entry is the account file that the login created. It shows that the folder is
        // really used and not merely reported.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

}  // namespace
