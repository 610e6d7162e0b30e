// The headless demonstration that play.sh runs where there is no display.
#include <gtest/gtest.h>

#include <regex>

#include "support/Harness.h"

namespace {

TEST(DemoScript, OpensLevelOneAndMatchesItsFirstTriple) {
    test::Harness h;
    const std::filesystem::path script =
        std::filesystem::path(LARKSPIRE_SOURCE_ASSETS).parent_path() / "scripts" / "demo.script";
    std::string text = test::readFile(script);
    ASSERT_FALSE(text.empty()) << script;
    // The script's files are relative to the current folder: keep them in the test's own.
    text = std::regex_replace(text, std::regex(R"(^(screenshot|dump) (\S+)$)", std::regex::multiline),
                              "$1 " + h.files().path().string() + "/$2");
    h.run(text);
    for (const char* shot :
         {"loading.png", "home.png", "demo.png", "win.png", "boosters.png", "pause.png", "login.png"})
        EXPECT_TRUE(std::filesystem::exists(h.files() / shot)) << shot;
    const auto d = nlohmann::ordered_json::parse(test::readFile(h.files() / "demo.json"));
    EXPECT_EQ(d["screen"], "play");
    EXPECT_EQ(d["game"]["collectionTank"]["listSeleted"], nlohmann::ordered_json::array({0}));
    for (int id : {24, 25, 26}) EXPECT_TRUE(d["game"]["listCard"][id]["isRemoved"]) << id;
    // On level 2 a hint took a triple, and of two cards tapped then the undo took the second back; both
    // uses were charged and kept.
    const auto boosters = nlohmann::ordered_json::parse(test::readFile(h.files() / "boosters.json"));
    EXPECT_EQ(boosters["game"]["collectionTank"]["listSeleted"], nlohmann::ordered_json::array({5}));
    EXPECT_EQ(boosters["profile"]["hintCount"], d["profile"]["hintCount"].get<int>() - 1);
    EXPECT_EQ(boosters["profile"]["undoCount"], d["profile"]["undoCount"].get<int>() - 1);
    // Level 1 won, level 2 paused, resumed, paused again and left for the home page.
    const auto end = nlohmann::ordered_json::parse(test::readFile(h.files() / "end.json"));
    EXPECT_EQ(end["screen"], "home");
    EXPECT_EQ(end["panels"], nlohmann::ordered_json::array());
    EXPECT_EQ(end["profile"]["MaxLevelUnlockted"], 2);
    EXPECT_TRUE(h.logged("AppLovinAdsManager: HideBanner"));
    // Logged in from the settings: the made-up account's first name is the player's, and the save on the
    // way to the background went to the cloud copy.
    const auto cloud = nlohmann::ordered_json::parse(test::readFile(h.files() / "cloud.json"));
    EXPECT_EQ(cloud["profile"]["PlayerName"], cloud["social"]["firstName"]);
    EXPECT_TRUE(cloud["social"]["loggedIn"]);
    EXPECT_TRUE(cloud["cloud"]["isLogin"]);
    EXPECT_GE(cloud["cloud"]["uploads"]["sent"], 1);
    EXPECT_EQ(cloud["cloud"]["uploads"]["failed"], 0);
}

}  // namespace
