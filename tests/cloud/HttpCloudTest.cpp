// The HTTP client of the cloud player service against the emulator: the five operations' round trips, every
// injected fault ending in its kind of error with the client usable afterwards, the session ticket kept out
// of every text, and a prompt stop with a call in flight.
#include <gtest/gtest.h>

#include "CloudTestSupport.h"
#include "platform/services/CloudReplies.h"

namespace {

using cloudtest::Awaited;
using cloudtest::settle;

// Each test gets its own emulator and engine, so accounts, sessions and recorded calls start
// empty. The helpers below make one call and step the engine until its answer has run, so a test
// reads as a plain sequence.
class CloudClient : public ::testing::Test {
protected:
    void SetUp() override {
        port = emulator.start();
        settings = cloudtest::httpSettings(port);
        // One second instead of the two in httpSettings: each case that ends in "timeout" has to
        // wait this limit out.
        settings.requestSeconds = 1;
        client = std::make_unique<eng::HttpCloud>(engine, settings);
    }

    // Returns the fault the answer carried, or nullopt when it succeeded. nullopt also comes back
    // when no answer ran, but by then the EXPECT has failed the test. It cannot be an ASSERT,
    // which works only in functions returning void.
    template <class T>
    std::optional<eng::CloudError> finish(Awaited<T>& awaited) {
        settle(engine);
        EXPECT_TRUE(awaited.answer) << "the answer never ran";
        return awaited.answer ? awaited.answer->error : std::nullopt;
    }

    // Takes the client as a parameter so that a test can log in a second one. The handler writes
    // into the local a, so finish has to run the answer before this function returns.
    eng::CloudAnswer<eng::CloudLogin> login(eng::HttpCloud& c, const std::string& token) {
        Awaited<eng::CloudLogin> a;
        c.loginWithFacebook(eng::Secret(token), true, a.handler());
        finish(a);
        return a.answer.value_or(eng::CloudAnswer<eng::CloudLogin>{});
    }

    eng::CloudAnswer<std::map<std::string, std::string>> getData() {
        Awaited<std::map<std::string, std::string>> a;
        client->getUserData(a.handler());
        finish(a);
        return a.answer.value_or(eng::CloudAnswer<std::map<std::string, std::string>>{});
    }

    // One call of an operation with what it needs; the fault it ended in, if any.
    std::optional<eng::CloudError> call(const std::string& operation) {
        // Logs in with the member token, so a test that wants another account sets token before
        // its first call.
        if (operation == "LoginWithFacebook") return login(*client, token).error;
        if (operation == "GetUserData") return getData().error;
        if (operation == "UpdateUserData") {
            Awaited<eng::Unit> a;
            client->updateUserData({{"Data", R"({"coint":40})"}}, a.handler());
            return finish(a);
        }
        if (operation == "UpdatePlayerStatistics") {
            Awaited<eng::Unit> a;
            client->updatePlayerStatistics("GlobalLevel", 7, a.handler());
            return finish(a);
        }
        // The fall-through case: a name that matched none of the above asks for the leaderboard.
        Awaited<std::vector<eng::LeaderboardEntry>> a;
        client->getLeaderboard("GlobalLevel", 0, 10, a.handler());
        return finish(a);
    }

    // Keep this order of members. They are destroyed from the last to the first, so the client
    // goes while the engine it was built on and the emulator it talks to are still there.
    cloudemu::Emulator emulator{cloudtest::emulatorOptions()};
    int port = 0;
    eng::Engine engine;
    eng::CloudSettings settings;
    std::unique_ptr<eng::HttpCloud> client;
    std::string token = "fb-token-alpha";
};

// The steps build on each other: the account made by the first login is the one that later holds
// the data, logs in again and stands on the leaderboard.
TEST_F(CloudClient, LoginDataStatisticsAndLeaderboardMakeTheirRoundTrips) {
    const auto first = login(*client, token);
    ASSERT_TRUE(first.ok()) << first.error->describe();
    EXPECT_TRUE(first.value.newlyCreated);
    EXPECT_EQ(first.value.playerId, emulator.playerOf(token));

    const auto empty = getData();
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value.empty()) << "a new account has no Data entry";

    // The profile is JSON carried as a plain string inside the JSON request, so its quotes are
    // escaped on the way. The checks below want the same text back, both in the emulator's store
    // and through the client.
    const std::string profile = R"({"coint":120,"PlayerName":"Lan","listResult":[{"mapID":1,"star":3}]})";
    Awaited<eng::Unit> saved;
    client->updateUserData({{"Data", profile}}, saved.handler());
    EXPECT_FALSE(finish(saved));
    EXPECT_EQ(emulator.userData(first.value.playerId, "Data"), profile);
    EXPECT_EQ(getData().value, (std::map<std::string, std::string>{{"Data", profile}}));

    // The same token has to lead to the same account, now no longer reported as new.
    const auto again = login(*client, token);
    EXPECT_FALSE(again.value.newlyCreated);
    EXPECT_EQ(again.value.playerId, first.value.playerId);

    EXPECT_FALSE(call("UpdatePlayerStatistics"));
    EXPECT_EQ(emulator.statistic(first.value.playerId, "GlobalLevel"), 7);

    // A second client with its own token gives the board a second player. It reports 30 against
    // the 7 of the first, so the later account has to come out at position 0 and the earlier one
    // at position 1.
    eng::HttpCloud other(engine, settings);
    const auto second = login(other, "fb-token-beta");
    Awaited<eng::Unit> higher;
    other.updatePlayerStatistics("GlobalLevel", 30, higher.handler());
    EXPECT_FALSE(finish(higher));

    Awaited<std::vector<eng::LeaderboardEntry>> board;
    client->getLeaderboard("GlobalLevel", 0, 10, board.handler());
    ASSERT_FALSE(finish(board));
    const auto& entries = board.answer->value;
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].playerId, second.value.playerId);
    EXPECT_EQ(entries[0].value, 30);
    EXPECT_EQ(entries[0].position, 0);
    EXPECT_EQ(entries[1].playerId, first.value.playerId);
    EXPECT_EQ(entries[1].value, 7);
    EXPECT_EQ(entries[1].position, 1);
}

TEST_F(CloudClient, CallsBeforeALoginAnswerSessionInALaterFrameAndSendNothing) {
    for (const char* operation :
         {"GetUserData", "UpdateUserData", "UpdatePlayerStatistics", "GetLeaderboard"}) {
        SCOPED_TRACE(operation);
        // This extra call only shows that the answer waits for a frame. Its answer runs while
        // call() settles the engine, so a has to live to the end of the round.
        Awaited<std::map<std::string, std::string>> a;
        client->getUserData(a.handler());
        EXPECT_FALSE(a.answer) << "answers never run inside the call";
        const auto error = call(operation);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, "session");
    }
    // Eight calls were made, two in each of four rounds, and the emulator recorded none: the
    // "session" answers came from the client itself.
    EXPECT_TRUE(emulator.calls().empty());
}

// One row of the table: the operation to call, the emulator's fault to set for it, and the kind of
// error the client has to report.
struct FaultCase {
    const char* operation;
    const char* fault;
    const char* kind;
};

TEST_F(CloudClient, EveryFaultEndsInItsKindAndTheClientWorksAfterIt) {
    // Every one of the five operations has a "mistyped" row, as each expects different data in its
    // answer. Both "expired" and "foreign" have to end as "session".
    const FaultCase cases[] = {
        {"LoginWithFacebook", "refuse", "connection"},
        {"LoginWithFacebook", "timeout", "timeout"},
        {"LoginWithFacebook", "http500", "http"},
        {"LoginWithFacebook", "throttle", "service"},
        {"LoginWithFacebook", "malformed", "malformed"},
        {"LoginWithFacebook", "mistyped", "malformed"},
        {"LoginWithFacebook", "oversize", "malformed"},
        {"GetUserData", "expired", "session"},
        {"GetUserData", "foreign", "session"},
        {"GetUserData", "mistyped", "malformed"},
        {"GetUserData", "timeout", "timeout"},
        {"UpdateUserData", "refuse", "connection"},
        {"UpdateUserData", "expired", "session"},
        {"UpdateUserData", "mistyped", "malformed"},
        {"UpdateUserData", "http500", "http"},
        {"UpdatePlayerStatistics", "mistyped", "malformed"},
        {"UpdatePlayerStatistics", "throttle", "service"},
        {"GetLeaderboard", "mistyped", "malformed"},
        {"GetLeaderboard", "foreign", "session"},
        {"GetLeaderboard", "oversize", "malformed"},
        {"GetLeaderboard", "malformed", "malformed"},
    };
    // One client goes through all rows, so a fault that left it unusable would also show in the
    // rows after it.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.fault);
        // Without a ticket the client would answer "session" by itself, and the fault would never
        // be reached.
        if (std::string(c.operation) != "LoginWithFacebook") {
            ASSERT_FALSE(call("LoginWithFacebook"));
        }
        // The fault is set for one call, so the same operation has to succeed when it is repeated
        // as afterwards.
        emulator.fault(c.operation, {c.fault, 1});
        std::optional<eng::CloudError> error;
        EXPECT_NO_THROW(error = call(c.operation));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind) << error->describe();
        // A refused session is gone: a new login brings the client back.
        if (error->kind == "session") {
            ASSERT_FALSE(call("LoginWithFacebook"));
        }
        const auto afterwards = call(c.operation);
        // The message is built only when the check fails, which is when afterwards holds an error
        // to describe.
        EXPECT_FALSE(afterwards) << afterwards->describe();
    }
}

TEST_F(CloudClient, AServiceThatCannotBeReachedIsAConnectionFault) {
    int closedPort = 0;
    {
        // Starting an emulator and destroying it at the end of the block yields a port that was
        // just free and now has nobody listening on it.
        cloudemu::Emulator gone(cloudtest::emulatorOptions());
        closedPort = gone.start();
    }
    eng::HttpCloud nowhere(engine, cloudtest::httpSettings(closedPort));
    const auto answer = login(nowhere, token);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error->kind, "connection");
    EXPECT_FALSE(nowhere.describe()["loggedIn"].get<bool>());
}

TEST_F(CloudClient, ARefusedTicketIsDroppedSoLaterCallsWaitForANewLogin) {
    ASSERT_FALSE(call("LoginWithFacebook"));
    emulator.fault("GetUserData", {"expired", 1});
    EXPECT_EQ(call("GetUserData")->kind, "session");
    EXPECT_FALSE(client->describe()["loggedIn"].get<bool>());
    // The kind alone would not tell a refusal by the service from one by the client. The number of
    // recorded calls does: it must stay the same over the next call.
    const auto sent = emulator.calls().size();
    EXPECT_EQ(call("UpdateUserData")->kind, "session");
    EXPECT_EQ(emulator.calls().size(), sent) << "nothing is sent without a ticket";
    ASSERT_FALSE(call("LoginWithFacebook"));
    EXPECT_FALSE(call("UpdateUserData"));
    EXPECT_FALSE(emulator.calls().back().ticket.empty());
}

TEST_F(CloudClient, CallsAreSentAndAnsweredInTheOrderMade) {
    ASSERT_FALSE(call("LoginWithFacebook"));
    std::vector<std::string> answered;
    // All three calls are made before any frame is stepped, so they wait together. Each handler
    // keeps its own copy of value, while answered is shared and has to outlive settle().
    for (const std::string value : {"first", "second", "third"})
        client->updateUserData({{"Data", value}}, [&answered, value](const eng::CloudAnswer<eng::Unit>& a) {
            EXPECT_TRUE(a.ok());
            answered.push_back(value);
        });
    settle(engine);
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second", "third"}));
    // Each update overwrites the same entry, so "third" being left shows the order at the service,
    // as answered shows it for the handlers.
    EXPECT_EQ(emulator.userData(*emulator.playerOf(token), "Data"), "third");
}

TEST_F(CloudClient, TheTicketAndTheTokenAppearInNoTextOfTheClient) {
    // Set before the first login, because call() reads the member. A distinctive text makes a
    // match in the searches below unambiguous.
    token = "fb-token-7d1e0c";
    ASSERT_FALSE(call("LoginWithFacebook"));
    ASSERT_FALSE(call("GetUserData"));
    // The ticket is taken from the emulator's record of GetUserData, the call that was just sent
    // with it.
    const std::string ticket = emulator.calls().back().ticket;
    ASSERT_FALSE(ticket.empty());
    // A refused call produces an error, so its texts can be searched along with the client's
    // description and the log.
    emulator.fault("GetLeaderboard", {"foreign", 1});
    const auto error = call("GetLeaderboard");
    ASSERT_TRUE(error);
    const std::string texts = client->describe().dump() + error->describe() + error->error;
    EXPECT_EQ(texts.find(ticket), std::string::npos) << texts;
    EXPECT_EQ(texts.find(token), std::string::npos) << texts;
    for (const std::string& line : engine.log.lines()) {
        EXPECT_EQ(line.find(ticket), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

TEST_F(CloudClient, APeerThatRepeatsTheTicketInItsErrorDoesNotGetItIntoTheError) {
    const std::string loginBody =
        R"({"code":200,"status":"OK","data":{"SessionTicket":"PLAYER-5ECRE7","PlayFabId":"PLAYER"}})";
    // The login gets loginBody with status 200 and every other call gets the 401. The peer puts
    // the ticket it received in place of {ticket}, so it sends "bad ticket PLAYER-5ECRE7" and the
    // client has to keep "bad ticket [hidden]".
    cloudtest::FixedPeer peer(
        401,
        R"({"code":401,"status":"Unauthorized","error":"InvalidSessionTicket","errorCode":1100,"errorMessage":"bad ticket {ticket}"})",
        loginBody);
    // Declared after the peer, so it is destroyed first and its connection is closed before the
    // server stops.
    eng::HttpCloud c(engine, cloudtest::httpSettings(peer.port()));
    ASSERT_TRUE(login(c, token).ok());
    Awaited<std::map<std::string, std::string>> a;
    c.getUserData(a.handler());
    const auto error = finish(a);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, "session");
    EXPECT_EQ(error->message, "bad ticket [hidden]");
    // Only the end of the ticket is searched for: its beginning is also the player id, and a
    // ticket hidden in part would still be found.
    EXPECT_EQ(c.describe().dump().find("5ECRE7"), std::string::npos);
}

// Secrets the hiding itself could let through, or that made it loop or grow without end (found while fuzzing
// the readers, fuzz/cloudreply.cpp): a secret the marker spells again, one a control character splits, one
// the marker completes, secrets that are letters of the marker.
TEST(CloudReplies, ThePeersErrorNeverSpellsASecretOfTheCall) {
    struct Case {
        std::vector<std::string> secrets;
        const char* errorMessage;
        const char* message;
    };
    // When hiding would leave a secret in the text, the error's name replaces the whole message.
    // Hiding "n]x" in "n]xx" gives "[hidden]x", which contains "n]x" again; hiding "q" in
    // "5ECRE7q" gives "5ECRE7[hidden]", which contains "hid". In the last case the longer secret
    // has to go first, or "-LONGER" would be left behind.
    const Case cases[] = {
        // the marker spells the secret: nothing of the peer's message is kept
        {{"n]"}, "n] and n]", "InvalidSessionTicket"},
        {{"bad ticket"}, "bad\nticket", "[hidden]"},
        {{"n]x"}, "n]xx", "InvalidSessionTicket"},
        {{"5ECRE7"}, "5ECRE75ECRE7", "[hidden][hidden]"},
        {{"q", "hid"}, "5ECRE7q", "InvalidSessionTicket"},
        {{"5ECRE7", "5ECRE7-LONGER"}, "a 5ECRE7-LONGER b", "a [hidden] b"},
    };
    for (const auto& c : cases) {
        // Building the body as JSON and dumping it escapes the newline of the second case, so the
        // reader gets valid JSON and meets the control character only after parsing.
        eng::Json body = {{"code", 401}, {"error", "InvalidSessionTicket"}, {"errorMessage", c.errorMessage}};
        const eng::CloudReply reply = eng::readCloudEnvelope(401, body.dump(), c.secrets);
        ASSERT_TRUE(reply.error) << c.errorMessage;
        EXPECT_EQ(reply.error->kind, "session");
        EXPECT_EQ(reply.error->message, c.message) << c.errorMessage;
    }
}

// Like FaultCase, but with the raw HTTP status and body, for answers given by a FixedPeer.
struct WrongAnswer {
    const char* operation;
    int status;
    const char* body;
    const char* kind;
};

TEST_F(CloudClient, AnswersOfTheWrongFormAreFaultsOfTheirKind) {
    const std::string loginBody =
        R"({"code":200,"status":"OK","data":{"SessionTicket":"T-1","PlayFabId":"P1"}})";
    // Status 200 alone does not make a success: a 403 in the body's own code is a "service" fault,
    // and data of the wrong shape is "malformed". A 502 with an HTML body is "http", not
    // "malformed". A StatValue of 1e12 is far above 2147483647, the largest 32-bit integer.
    const WrongAnswer cases[] = {
        // A ticket that would split the next request's header.
        {"LoginWithFacebook", 200,
         R"({"code":200,"status":"OK","data":{"SessionTicket":"a\r\nX-Evil: 1","PlayFabId":"P"}})",
         "malformed"},
        {"LoginWithFacebook", 200,
         R"({"code":200,"status":"OK","data":{"SessionTicket":"T","PlayFabId":"P","NewlyCreated":"yes"}})",
         "malformed"},
        {"LoginWithFacebook", 200, R"({"code":200,"status":"OK","data":{"PlayFabId":"P"}})", "malformed"},
        {"LoginWithFacebook", 200, R"({"code":200,"status":"OK"})", "malformed"},
        {"LoginWithFacebook", 200, R"({"code":200,"status":"OK","data":[]})", "malformed"},
        {"LoginWithFacebook", 200, R"({"code":"200","status":"OK","data":{}})", "malformed"},
        {"LoginWithFacebook", 200, R"([1,2])", "malformed"},
        {"LoginWithFacebook", 200,
         R"({"code":403,"status":"Forbidden","error":"AccountBanned","errorCode":1002,"errorMessage":"banned"})",
         "service"},
        {"LoginWithFacebook", 502, "<html>bad gateway</html>", "http"},
        {"LoginWithFacebook", 401,
         R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,"errorMessage":"x"})",
         "session"},
        {"LoginWithFacebook", 400,
         R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,"errorMessage":"TitleId"})",
         "service"},
        {"GetUserData", 200, R"({"code":200,"status":"OK","data":{"Data":{"Data":{"Value":5}}}})",
         "malformed"},
        {"GetUserData", 200, R"({"code":200,"status":"OK","data":{"Data":["Data"]}})", "malformed"},
        {"UpdateUserData", 200, R"({"code":200,"status":"OK","data":{}})", "malformed"},
        {"GetLeaderboard", 200,
         R"({"code":200,"status":"OK","data":{"Leaderboard":[{"PlayFabId":"P","StatValue":1e12,"Position":0}]}})",
         "malformed"},
        {"GetLeaderboard", 200,
         R"({"code":200,"status":"OK","data":{"Leaderboard":[{"PlayFabId":"P","StatValue":3,"Position":-1}]}})",
         "malformed"},
    };
    for (const WrongAnswer& w : cases) {
        SCOPED_TRACE(std::string(w.operation) + " " + w.body);
        const bool isLogin = std::string(w.operation) == "LoginWithFacebook";
        // A login case passes no login body, so the login itself gets the wrong answer. In the
        // other cases the login succeeds and only the operation under test gets it.
        cloudtest::FixedPeer peer(w.status, w.body, isLogin ? "" : loginBody);
        client = std::make_unique<eng::HttpCloud>(engine, cloudtest::httpSettings(peer.port()));
        if (!isLogin) {
            ASSERT_FALSE(call("LoginWithFacebook"));
        }
        std::optional<eng::CloudError> error;
        EXPECT_NO_THROW(error = call(w.operation));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, w.kind) << error->describe();
        if (error->kind == "http" || error->kind == "service") {
            // The code is the HTTP status, such as 502 or 400, unless that was 200. Then it is the
            // one in the body, 403 in the only such row.
            EXPECT_EQ(error->code, w.status == 200 ? 403 : w.status);
        }
        if (isLogin) {
            // A login whose answer was rejected must not leave a session behind, even when the
            // answer did contain a ticket.
            EXPECT_FALSE(client->describe()["loggedIn"].get<bool>());
        }
        client.reset();  // its open connection goes before the peer does
    }
}

TEST_F(CloudClient, DestroyedWithACallInFlightItStopsAndItsAnswerNeverRuns) {
    ASSERT_FALSE(call("LoginWithFacebook"));
    // With the fixture's one second the held call could end by its own timeout. The long limit
    // keeps it in flight until the client is destroyed.
    settings.requestSeconds = 120;
    client = std::make_unique<eng::HttpCloud>(engine, settings);
    // The new client has no ticket yet, and without one the calls below would be answered without
    // being sent.
    ASSERT_FALSE(call("LoginWithFacebook"));
    emulator.fault("GetUserData", {"timeout", -1});
    const auto before = emulator.calls().size();
    bool ran = false;
    // The first call is held by the fault and the second waits behind it, so destruction meets one
    // call on the wire and one still queued.
    client->getUserData([&ran](const auto&) { ran = true; });
    client->updateUserData({{"Data", "queued"}}, [&ran](const auto&) { ran = true; });
    // Waits for one request more than before, so that the first call has really been sent when the
    // client is destroyed.
    ASSERT_TRUE(emulator.awaitRequests(static_cast<long>(before) + 1, 30)) << "the call reached the service";
    client.reset();
    EXPECT_EQ(engine.outside.inFlight(), 0u) << "every call is closed, answered or not";
    // An answer still waiting on the main loop would run in these frames and set ran.
    engine.step(1.0 / 60.0);
    engine.step(1.0 / 60.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(emulator.userData(*emulator.playerOf(token), "Data")) << "the queued call was never sent";
}

}  // namespace
