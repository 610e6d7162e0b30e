// The social login in whole runs of the game on the local social service: the settings panel's buttons,
// the first name on the home page, the logout routine, a login remembered across runs, the profile picture,
// the share dialog, and the token kept out of the log, the dump and the files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ServicesHarness.h"
#include "hub/GameEvent.h"
#include "platform/render/Png.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "services/FaceBookScripts.h"
#include "services/FacebookManager.h"

namespace {

using namespace servicestest;

constexpr const char* kSettingsButton = "UICanvas/Home/rootParrent/homeUI/btnSetting";
constexpr const char* kLogin = "UICanvas/GameSetting/Body/objFBLogin";
// Seen while a login is held, whatever the node's name suggests: clicking it logs out. kLogin is
// the button shown in the opposite state, so tests check the two as a pair.
constexpr const char* kLogout = "UICanvas/GameSetting/Body/objFBNotLogin";
constexpr const char* kHomeName = "UICanvas/Home/rootParrent/TopBar/btnProfile/txtName";
// A text distinctive enough that finding it in a log line, the dump or a file can only mean the
// token itself was written there.
constexpr const char* kToken = "tok-7Qz91cSecret";

// Counts the raises of the social events of the hub.
struct Raised {
    int login = 0, logout = 0, reload = 0;
    // The handlers capture this, so the object must stay where it is once it listens. Raises
    // before the call are not counted, which is why the tests call it ahead of the first click.
    void Listen() {
        GameEvent& hub = *GameEvent::Instance();
        hub.FacebookLoginSuccess.add([this] { ++login; });
        hub.FacebookLogoutuccess.add([this] { ++logout; });
        hub.ReloadAllUI.add([this] { ++reload; });
    }
};

// Members of extra replace those of the same name, the token included. Social({{"firstName",
// "Mai"}}) gives {"social": {"accessToken": kToken, "firstName": "Mai"}}.
Json Social(const Json& extra = Json::object()) {
    Json social{{"accessToken", kToken}};
    social.update(extra);
    return Json{{"social", social}};
}

// To the home page, then the settings panel open (its slide over).
void OpenSettings(test::Harness& h) {
    h.wait(5.1);
    // The script holds one command per line, run in order, so the panel has had its 0.6 seconds
    // before a test looks at its buttons.
    h.run(std::string("click ") + kSettingsButton + "\nwait 0.6\n");
}

// Asks for activity in the whole hierarchy, so a node below an inactive parent does not count as
// shown even when it is active itself.
bool Shown(test::Harness& h, const std::string& path) {
    return h.node(path).activeInHierarchy();
}

// The node must carry a Label: the result of get is used without a check.
std::string Text(test::Harness& h, const std::string& path) {
    return h.node(path).get<eng::Label>()->text;
}

// Gives the index of the first line containing the text, or the number of lines when none does. A
// missing line therefore sorts after every real one, so callers check that both lines exist before
// comparing positions.
std::size_t LineIndex(test::Harness& h, std::string_view text) {
    const auto& lines = h.engine().log.lines();
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [text](const std::string& l) { return l.find(text) != std::string::npos; });
    return static_cast<std::size_t>(it - lines.begin());
}

TEST(SocialFlow, LoginFromTheSettingsShowsTheFirstNameAndALogoutShowsTheLoginAgain) {
    ServicesRun run(Social({{"firstName", "Mai"}}));
    Raised raised;
    raised.Listen();
    OpenSettings(*run);
    ASSERT_TRUE(Shown(*run, kLogin));
    ASSERT_FALSE(Shown(*run, kLogout));

    // A single frame is enough to put the login screen up but too short for its answer, so the
    // stopped clock can be seen before the login ends.
    run->run(std::string("click ") + kLogin + "\nframes 1\n");
    EXPECT_EQ(run->engine().clock.timeScale(), 0) << "the game stands still under the login screen";
    run->wait(0.5);
    EXPECT_EQ(run->engine().clock.timeScale(), 1);
    EXPECT_EQ(raised.login, 1);
    EXPECT_TRUE(run->logged("login succes rồi"));
    EXPECT_TRUE(Shown(*run, "UICanvas/obLoading")) << "the cloud login runs under the overlay";
    EXPECT_TRUE(Shown(*run, kLogout));
    EXPECT_FALSE(Shown(*run, kLogin));
    // The name is fetched by a request of its own after the login has succeeded. That is why the
    // login event is already counted above, while the stored name and the reload event are checked
    // only after this further wait.
    run->wait(0.4);
    EXPECT_EQ(ControlPlayerUser::Instance->player.PlayerName, "Mai");
    EXPECT_EQ(raised.reload, 1);
    EXPECT_EQ(Text(*run, kHomeName), "Mai");
    run->wait(2);
    EXPECT_FALSE(Shown(*run, "UICanvas/obLoading")) << "the overlay closes when the cloud login ends";
    const Json social = run->dump()["social"];
    // The whole object is compared, so an added member, such as the token in clear, would fail as
    // well. Json is an ordered type, so the order of the members counts too.
    EXPECT_EQ(social,
              (Json{{"initialised", true}, {"loggedIn", true}, {"hasToken", true}, {"firstName", "Mai"}}));

    // No frames are asked for after the click, so the routine has begun but not finished. The
    // service drops its login only some frames after being told to, and the three frames below
    // cover that.
    run->run(std::string("click ") + kLogout + "\n");
    EXPECT_TRUE(run->logged("Logging Out"));
    EXPECT_FALSE(run->logged("Logout Successful"));
    EXPECT_EQ(raised.logout, 0);
    run->frames(3);
    // Has to be fatal: without this line in the log LineIndex would return the line count, and the
    // order check below would pass for nothing.
    ASSERT_TRUE(run->logged("Logout Successful"));
    EXPECT_LT(LineIndex(*run, "Logging Out"), LineIndex(*run, "Logout Successful"));
    EXPECT_EQ(raised.logout, 1);
    EXPECT_TRUE(run->logged("current accesstoken = null"));
    EXPECT_TRUE(Shown(*run, kLogin));
    EXPECT_FALSE(Shown(*run, kLogout));
    EXPECT_EQ(run->dump()["social"]["loggedIn"], false);
    EXPECT_EQ(Text(*run, kHomeName), "Mai") << "the name stays with the profile";
}

TEST(SocialFlow, AFailedOrCancelledLoginChangesNothing) {
    for (const char* outcome : {"error", "cancelled"}) {
        SCOPED_TRACE(outcome);
        ServicesRun run(Social({{"login", outcome}}));
        Raised raised;
        raised.Listen();
        OpenSettings(*run);
        // Set by hand so that any write of a first name, even an empty one, would show up in the
        // check below.
        ControlPlayerUser::Instance->player.PlayerName = "Kept";
        run->run(std::string("click ") + kLogin + "\nwait 2\n");
        // Neither count can go below zero, so a sum of 0 means that neither event was raised.
        EXPECT_EQ(raised.login + raised.reload, 0);
        EXPECT_EQ(ControlPlayerUser::Instance->player.PlayerName, "Kept") << "no first name was asked for";
        EXPECT_TRUE(Shown(*run, kLogin));
        EXPECT_FALSE(Shown(*run, "UICanvas/obLoading"));
        EXPECT_EQ(run->engine().clock.timeScale(), 1);
        // Null means no first name was read in this run; after a successful request the dump holds
        // the name itself.
        EXPECT_EQ(run->dump()["social"]["firstName"], nullptr);
    }
}

TEST(SocialFlow, LoggingInWhileLoggedInDoesNothing) {
    ServicesRun run(Social());
    Raised raised;
    raised.Listen();
    OpenSettings(*run);
    run->run(std::string("click ") + kLogin + "\nwait 1\n");
    ASSERT_EQ(raised.login, 1);
    // Called directly because the login button is hidden once the player is logged in. One frame
    // later a real login screen would have the time scale at 0, as the first test shows.
    FaceBookScripts::Instance()->FBLogin();
    run->frames(1);
    EXPECT_EQ(run->engine().clock.timeScale(), 1) << "no login screen";
    run->wait(1);
    EXPECT_EQ(raised.login, 1);
    EXPECT_EQ(raised.reload, 1);
}

// An empty name is an answer, not a failure: it overwrites "Old" in the profile and raises the
// reload, and the home page then shows its "Your name" text in place of the empty string.
TEST(SocialFlow, AnEmptyFirstNameIsStoredAndTheScreensStillReload) {
    ServicesRun run(Social({{"firstName", ""}}));
    Raised raised;
    raised.Listen();
    OpenSettings(*run);
    ControlPlayerUser::Instance->player.PlayerName = "Old";
    run->run(std::string("click ") + kLogin + "\nwait 1\n");
    EXPECT_EQ(ControlPlayerUser::Instance->player.PlayerName, "");
    EXPECT_EQ(raised.reload, 1);
    EXPECT_EQ(Text(*run, kHomeName), "Your name");
}

// The login and the name request fail separately. Here the login still counts as a success, but
// without a name there is neither a write to the profile nor a reload.
TEST(SocialFlow, AFirstNameThatCannotBeReadIsLoggedAndNothingIsStored) {
    ServicesRun run(Social({{"graph", "error"}}));
    Raised raised;
    raised.Listen();
    OpenSettings(*run);
    ControlPlayerUser::Instance->player.PlayerName = "Kept";
    run->run(std::string("click ") + kLogin + "\nwait 1\n");
    EXPECT_EQ(raised.login, 1);
    EXPECT_EQ(raised.reload, 0);
    EXPECT_EQ(ControlPlayerUser::Instance->player.PlayerName, "Kept");
    EXPECT_TRUE(run->logged("the first name cannot be read"));
}

TEST(SocialFlow, ARememberedLoginSurvivesARestart) {
    ServicesRun run(Social());
    OpenSettings(*run);
    run->run(std::string("click ") + kLogin + "\nwait 3\n");
    run->restart();
    OpenSettings(*run);
    // The first name is null because the new run has not asked for it: a remembered login brings
    // back the logged-in state and the token only. The name checked below comes from the saved
    // profile.
    EXPECT_EQ(run->dump()["social"],
              (Json{{"initialised", true}, {"loggedIn", true}, {"hasToken", true}, {"firstName", nullptr}}));
    EXPECT_TRUE(Shown(*run, kLogout)) << "the panel shows the remembered login";
    EXPECT_FALSE(Shown(*run, kLogin));
    EXPECT_EQ(ControlPlayerUser::Instance->player.PlayerName, "Alex")
        << "the name was saved with the profile";
}

// The login button can still be clicked when the service is down. The click then ends in a logged
// failure and no login event.
TEST(SocialFlow, AServiceThatDoesNotComeUpIsLoggedAndTheLoginFails) {
    ServicesRun run(Social({{"initialise", false}}));
    Raised raised;
    raised.Listen();
    OpenSettings(*run);
    EXPECT_TRUE(run->logged("Couldn't initialize"));
    run->run(std::string("click ") + kLogin + "\nwait 1\n");
    EXPECT_TRUE(run->logged("login failed: the social service is not initialised"));
    EXPECT_EQ(raised.login, 0);
    EXPECT_EQ(run->dump()["social"]["initialised"], false);
}

TEST(SocialFlow, TheTokenNeverReachesTheLogTheDumpOrAFile) {
    ServicesRun run(Social());
    OpenSettings(*run);
    // The steps from here to the logout go through login, sharing, a save by leaving to the
    // background and logging out, so that each has had its chance to write the token somewhere.
    run->run(std::string("click ") + kLogin + "\nwait 3\n");
    FaceBookScripts::Instance()->FacebookSharefeed();
    run->wait(1);
    run->run("background\nforeground\nwait 1\n");
    // Proves that the run really held this token, without which the searches below would find
    // nothing and mean nothing. It must come before the logout, which empties the token.
    ASSERT_EQ(FaceBookScripts::Instance()->AccessToken().reveal(), kToken) << "the token the run used";
    run->run(std::string("click ") + kLogout + "\nframes 3\n");

    for (const std::string& line : run->engine().log.lines())
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    const std::string dump = run->dump().dump();
    EXPECT_EQ(dump.find(kToken), std::string::npos);
    // Covers the game's data folder with its subfolders. The services file does contain the token,
    // but ServicesRun keeps it in a separate folder of its own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run->dataDir())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(test::readFile(entry.path()).find(kToken), std::string::npos) << entry.path();
    }
}

// No login is made first: the dialog and its event work for a logged-out player. The event is the
// same for the three outcomes; only the log tells them apart.
TEST(SocialFlow, TheShareDialogCountsTheSpentCoinsWhateverItsEnd) {
    for (const char* outcome : {"success", "cancelled", "error"}) {
        SCOPED_TRACE(outcome);
        ServicesRun run(Social({{"share", outcome}, {"shareLink", "https://example.org/larkspire"}}));
        run->wait(1);
        FaceBookScripts::Instance()->FacebookSharefeed();
        run->wait(0.6);
        const std::vector<Json> events = JsonLines(run->dataDir() / "social-events.jsonl");
        // Fatal, since the next check reads events[0].
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], (Json{{"name", "fb_mobile_spent_credits"},
                                   {"value", 2.0},
                                   {"params", {{"fb_content_id", "sharelink"}}}}));
        const bool failed = std::string(outcome) == "error";
        EXPECT_EQ(run->logged("share failed"), failed);
        EXPECT_EQ(run->logged("https://example.org/larkspire"), !failed) << "the raw result names the link";
    }
}

// A picture file of that size, plain red.
std::filesystem::path Picture(const test::TempDir& dir, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    const std::filesystem::path file = dir / (std::to_string(w) + "x" + std::to_string(h) + ".png");
    // savePng returns an error text, so an empty string means the file was written.
    EXPECT_EQ(eng::savePng(s, file.string()), "");
    SDL_FreeSurface(s);
    return file;
}

TEST(SocialFlow, TheAvatarIsACornerOfTheProfilePicture) {
    test::TempDir pictures;
    struct Case {
        std::filesystem::path picture;
        bool shown;
        eng::Rect source;
    };
    // The source rectangle starts at the corner and takes at most 128 pixels each way, less when
    // the picture is smaller: 200x150 gives 128x128, while 64x96 is used whole. The last two cases
    // fail differently: one names a file that does not exist, the other gives the service no
    // picture at all. Both leave the image without a texture and its source at the default.
    const Case cases[] = {
        {Picture(pictures, 200, 150), true, {0, 0, 128, 128}},
        {Picture(pictures, 64, 96), true, {0, 0, 64, 96}},
        {pictures / "missing.png", false, {}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.string());
        ServicesRun run(Social({{"picture", c.picture.string()}}));
        OpenSettings(*run);
        run->run(std::string("click ") + kLogin + "\nwait 1\n");
        // The image sits on a node of its own in the kept scene, so the test does not depend on a
        // screen that shows the avatar.
        eng::Node* holder = run->engine().scenes.keptScene()->createChild("Avatar");
        eng::Image& image = *holder->add<eng::Image>();
        FaceBookScripts::Instance()->GetAvatar(image);
        run->wait(0.4);
        EXPECT_EQ(image.texture != nullptr, c.shown);
        EXPECT_EQ(image.source, c.source);
        // Either message will do, as the two failing cases end in different ones; a picture that
        // was shown must have logged neither.
        EXPECT_EQ(run->logged("FaceBookScripts: the profile picture cannot be read") ||
                      run->logged("FaceBookScripts: the answer carries no profile picture"),
                  !c.shown);
    }
}

TEST(SocialFlow, TheLoginComponentLogsInWithItsMasksPermissions) {
    struct Case {
        const char* name;
        std::function<void(FacebookManager&)> call;
        const char* line;
    };
    // The last case asks for a permission that is not a read permission, so the list comes out
    // empty and the line says "none". The login itself still succeeds, as the check on loggedIn
    // after each case shows.
    const Case cases[] = {
        {"Login", [](FacebookManager& m) { m.Login(); }, "classic login: granted public_profile"},
        {"LimitedLoginFriends", [](FacebookManager& m) { m.LimitedLoginFriends(); },
         "limited login: granted public_profile, user_friends"},
        {"publish actions alone",
         [](FacebookManager& m) {
             m.CallFBLogin(FacebookManager::LoginMode::Classic, FacebookManager::PublishActions);
         },
         "classic login: granted none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, because a player who is already logged in would not get another
        // login.
        ServicesRun run(Social());
        run->wait(1);
        FacebookManager* manager = FaceBookScripts::Instance()->node()->get<FacebookManager>();
        ASSERT_NE(manager, nullptr) << "it lives beside FaceBookScripts";
        c.call(*manager);
        run->wait(0.6);
        EXPECT_TRUE(run->logged(c.line));
        EXPECT_EQ(run->dump()["social"]["loggedIn"], true);
    }
}

}  // namespace
