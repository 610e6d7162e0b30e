// The local social service on its own engine (answers on the main loop, the remembered login, the graph
// paths), the permission lists of the login component, and the social section of the services file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServicesHarness.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalSocial.h"
#include "platform/services/ServiceSettings.h"
#include "services/FacebookManager.h"
#include "support/TempDir.h"

namespace {

using namespace servicestest;

// Length of one engine step in seconds; Frames and Seconds both count in it.
constexpr double kFrame = 1.0 / 60;

// A local social service on an engine of its own, stepped frame by frame.
struct Social : testing::Test {
    eng::Engine engine;
    test::TempDir dir;
    // Changed by a test before Up or Make, which build the service from them. The waits in Up and
    // LogIn take their length from here as well.
    eng::SocialSettings settings;
    // Declared after the engine, the folder and the settings it is built from, so it is destroyed
    // before them.
    std::unique_ptr<eng::LocalSocial> service;
    std::vector<bool> shown;

    // The same path for each service a test makes, which is how a later one finds the login of an
    // earlier one. The damaged-file test writes to this name too, so the two must stay alike.
    std::filesystem::path LoginFile() { return dir.path() / "social.json"; }
    // Replaces any earlier service while keeping the files, which plays the part of a restart. The
    // new service is not initialised yet; Up does both.
    void Make() {
        service = std::make_unique<eng::LocalSocial>(engine, settings, LoginFile(),
                                                     dir.path() / "social-events.jsonl");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // The division is cut down to whole frames and one is added, so at least the time asked for
    // goes by: 0.51 s is 30.6 frames, cut to 30, and 31 are run. Zero seconds still runs one
    // frame, which an answer that comes in a later frame needs.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame) + 1); }
    // Made and initialised; the shown handler records what it is told.
    void Up() {
        Make();
        // The callback writes into this local, so the answer has to arrive within the wait below.
        // The fatal assertion needs a function returning void, and when it fails it leaves Up but
        // not the test that called it.
        bool ok = false;
        service->initialise([&ok](bool up) { ok = up; }, [this](bool s) { shown.push_back(s); });
        Seconds(settings.initialiseSeconds);
        ASSERT_TRUE(ok);
    }
    eng::SocialLoginResult LogIn(const std::vector<std::string>& permissions = {"public_profile"}) {
        eng::SocialLoginResult result;
        // Set beforehand so that a callback that never comes reads as a failure instead of as an
        // empty, successful result.
        result.error = "no answer";
        service->logInWithReadPermissions(permissions,
                                          [&result](const eng::SocialLoginResult& r) { result = r; });
        Seconds(settings.loginSeconds);
        return result;
    }
};

TEST_F(Social, ALoginAnswersInALaterFrameAndCoversTheGameUntilThen) {
    Up();
    bool answered = false;
    service->logInWithReadPermissions({"public_profile"}, [&](const eng::SocialLoginResult& r) {
        answered = true;
        EXPECT_TRUE(r.error.empty());
        EXPECT_EQ(r.grantedPermissions, std::vector<std::string>{"public_profile"});
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(shown, std::vector<bool>{false}) << "the login screen is up";
    // This second login is refused, but LogIn also steps the engine for loginSeconds, and in that
    // time the first login gets its answer. The refusal adds nothing to shown: it holds one false
    // and one true afterwards.
    EXPECT_EQ(LogIn().error, "a login or share screen is already up") << "one screen at a time";
    EXPECT_TRUE(answered);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(service->isLoggedIn());
    // With no accessToken in the settings the service makes up its own.
    EXPECT_EQ(service->accessToken().reveal(), "local-token-local-player") << "made from the user id";
}

TEST_F(Social, LoginOutcomesFollowTheSettings) {
    struct Case {
        const char* login;
        bool error, cancelled, loggedIn;
    };
    for (const Case& c : {Case{"success", false, false, true}, Case{"cancelled", false, true, false},
                          Case{"error", true, false, false}}) {
        SCOPED_TRACE(c.login);
        // Drops the login remembered from the case before. Otherwise the success in the first case
        // would leave the cancelled and failed ones logged in from the start.
        std::filesystem::remove(LoginFile());
        settings.login = c.login;
        Up();
        const eng::SocialLoginResult r = LogIn();
        EXPECT_EQ(!r.error.empty(), c.error);
        EXPECT_EQ(r.cancelled, c.cancelled);
        EXPECT_EQ(service->isLoggedIn(), c.loggedIn);
        EXPECT_EQ(service->accessToken().empty(), !c.loggedIn);
    }
}

TEST_F(Social, TheLoginIsRememberedAcrossRunsWithoutTheToken) {
    settings.accessToken = "tok-7f3a9c";
    Up();
    LogIn({"public_profile", "user_friends"});
    const std::string file = test::readFile(LoginFile());
    EXPECT_EQ(file.find("tok-7f3a9c"), std::string::npos) << file;

    // Only made, not initialised: the file already says logged in, but the service does not report
    // it until it is up. The Up below makes yet another service and initialises it.
    Make();
    EXPECT_FALSE(service->isLoggedIn()) << "not before the service is up";
    Up();
    EXPECT_TRUE(service->isLoggedIn());
    EXPECT_EQ(service->permissions(), (std::vector<std::string>{"public_profile", "user_friends"}));
    // The file does not hold the token, so the restarted service takes it from the settings again.
    EXPECT_EQ(service->accessToken().reveal(), "tok-7f3a9c");
}

TEST_F(Social, ADamagedLoginFileIsALoggedOutPlayer) {
    // The texts go from no JSON at all, through a wrong outer type, to single members of the wrong
    // type. The last two do say loggedIn true, yet bad permissions make the whole file count as
    // unreadable.
    for (const char* text :
         {"not json", "[]", R"({"loggedIn": "yes"})", R"({"loggedIn": true, "permissions": 3})",
          R"({"loggedIn": true, "permissions": [1]})"}) {
        SCOPED_TRACE(text);
        dir.write("social.json", text);
        // Counts over the whole log, which keeps growing because the cases share one engine. Each
        // case therefore compares with its own count from before: exactly one more line.
        const auto said = [this] {
            const auto& lines = engine.log.lines();
            return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.find("social.json cannot be read") != std::string::npos;
            });
        };
        const auto before = said();
        Up();
        EXPECT_FALSE(service->isLoggedIn());
        EXPECT_EQ(said(), before + 1) << "said in the log";
    }
}

TEST_F(Social, ALogoutTakesAFrameOrTwoAndIsRemembered) {
    Up();
    LogIn();
    service->logOut();
    EXPECT_TRUE(service->isLoggedIn());
    Frames(1);
    EXPECT_TRUE(service->isLoggedIn()) << "still logging out a frame later";
    // Three frames in all since logOut. The routine may take any number of them after the first,
    // but must be done by now.
    Frames(2);
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_TRUE(service->accessToken().empty());
    // A new service reads the same login file, so this fails if the logout changed only the state
    // in memory.
    Make();
    Up();
    EXPECT_FALSE(service->isLoggedIn());
}

TEST_F(Social, GraphPathsAnswerTheFirstNameThePictureOrAnError) {
    settings.firstName = "Mai";
    settings.picture = "/pictures/me.png";
    Up();
    struct Case {
        const char* path;
        bool error;
        Json fields;
        std::filesystem::path picture;
    };
    // The picture path is accepted with and without its leading slash. "/me/pictures" begins like
    // a known path but must still be an error, so matching on the beginning alone would not do.
    const Case cases[] = {
        {"/me?fields=first_name", false, Json{{"first_name", "Mai"}}, {}},
        {"/me/picture?type=square&height=128&width=128", false, Json::object(), "/pictures/me.png"},
        {"me/picture?type=square&height=128&width=128", false, Json::object(), "/pictures/me.png"},
        {"/me/friends", true, Json::object(), {}},
        {"/me/pictures", true, Json::object(), {}},
    };
    const auto ask = [this](const std::string& path) {
        eng::GraphAnswer answer;
        // As in LogIn, a request that is never answered shows up as an error.
        answer.error = "no answer";
        service->graphRequest(path, [&answer](const eng::GraphAnswer& a) { answer = a; });
        Seconds(settings.graphSeconds);
        return answer;
    };
    // Asked before LogIn on purpose: even a known path is refused for a logged-out player.
    EXPECT_EQ(ask("/me?fields=first_name").error, "not logged in");
    LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const eng::GraphAnswer a = ask(c.path);
        EXPECT_EQ(!a.error.empty(), c.error) << a.error;
        if (c.error) continue;
        EXPECT_EQ(a.fields, c.fields);
        EXPECT_EQ(a.picture, c.picture);
    }
}

TEST_F(Social, NothingIsAnsweredOnceTheServiceIsGone) {
    Up();
    int answers = 0;
    service->logInWithReadPermissions({}, [&](const eng::SocialLoginResult&) { ++answers; });
    service->graphRequest("/me?fields=first_name", [&](const eng::GraphAnswer&) { ++answers; });
    // Both requests are still waiting when the service goes. The engine runs on for a second, and
    // neither callback may be called from it.
    service.reset();
    Seconds(1);
    EXPECT_EQ(answers, 0);
}

// Two events give two lines in the order they were logged, so the second did not overwrite the
// first. No login is needed for them.
TEST_F(Social, AppEventsAreAppendedAsJsonLines) {
    Up();
    service->logAppEvent("fb_mobile_spent_credits", 2, {{"fb_content_id", "sharelink"}});
    service->logAppEvent("other", 0.5, {});
    const std::vector<Json> lines = JsonLines(dir.path() / "social-events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Json{{"name", "fb_mobile_spent_credits"},
                              {"value", 2.0},
                              {"params", {{"fb_content_id", "sharelink"}}}}));
    EXPECT_EQ(lines[1]["value"], 0.5);
}

TEST(SocialScope, AMaskGivesItsPermissionsInTheTablesOrder) {
    using S = FacebookManager::Scope;
    struct Case {
        std::uint32_t mask;
        std::vector<std::string> permissions;
    };
    // The order of the result does not follow the way a mask is written: UserGender |
    // PublicProfile still gives public_profile first. PublishActions adds nothing, alone or
    // combined, and with all bits set the bits without a permission are passed over, leaving the
    // seven names.
    const Case cases[] = {
        {0, {}},
        {S::PublishActions, {}},
        {S::PublicProfile, {"public_profile"}},
        {S::PublicProfile | S::PublishActions, {"public_profile"}},
        {S::UserGender | S::PublicProfile, {"public_profile", "user_gender"}},
        {S::UserLocation | S::UserAgeRange | S::UserFriends,
         {"user_friends", "user_age_range", "user_location"}},
        {0xFFFFFFFFu,
         {"public_profile", "user_friends", "user_birthday", "user_age_range", "user_location",
          "user_hometown", "user_gender"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FacebookManager::Permissions(c.mask), c.permissions) << c.mask;
}

TEST(SocialSettingsFile, TheShareLinkAndNoncesAreChecked) {
    struct Case {
        Json social;
        const char* member;  // named by the error; null when the file is good
    };
    // The accepted nonce has 16 letters and digits. The refused ones have 5 characters, 17
    // characters, and 16 with a dash among them. A link may be left out altogether, but one that
    // is given must not be empty.
    const Case cases[] = {
        {Json::object(), nullptr},
        {{{"shareLink", "https://example.org/x"}, {"classicNonce", "0123456789abcdef"}}, nullptr},
        {{{"shareLink", "javascript:alert(1)"}}, "social.shareLink"},
        {{{"shareLink", ""}}, "social.shareLink"},
        {{{"classicNonce", "short"}}, "social.classicNonce"},
        {{{"limitedNonce", "0123456789abcdefg"}}, "social.limitedNonce"},
        {{{"limitedNonce", "0123456789abcd-f"}}, "social.limitedNonce"},
    };
    for (const Case& c : cases) {
        const std::string text = Json{{"social", c.social}}.dump();
        SCOPED_TRACE(text);
        if (!c.member) {
            EXPECT_NO_THROW(eng::readServiceSettings(text));
            continue;
        }
        try {
            eng::readServiceSettings(text);
            // Reached only when nothing was thrown, so a bad value that gets through fails the
            // test. The error that is expected must also name the member at fault.
            ADD_FAILURE() << "accepted";
        } catch (const eng::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
    }
}

}  // namespace
