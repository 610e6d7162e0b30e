// A stored profile out of the playable ranges, started and played as the player would.
#include <gtest/gtest.h>

#include "BoardHarness.h"
#include "platform/ui/Label.h"
#include "profile/PlayerUser.h"

namespace {

using namespace boardtest;

// The assets and the profile are members so that they outlive the harness, which each test holds
// as a local.
struct StoredProfile : testing::Test {
    // Level 2 and the last level: three free cards each.
    std::unique_ptr<test::Harness> StartOn(const std::string& profile) {
        assets.map(2, FlatMap(2, 3));
        assets.map(600, FlatMap(600, 3));
        stored = std::make_unique<Profile>(profile);
        auto h = Start(std::vector<std::string>{"--assets", assets.path()} + stored->args());
        // The player is told that the profile was repaired, and closes the message before playing.
        EXPECT_EQ(h->dump()["panels"], Json::array({"MessageInfor"}));
        h->run("click UICanvas/MessageInfor/Body/btnYes\nwait 0.5\nclick UICanvas/Home/btnPlay\nwait 1");
        return h;
    }
    static void Win(test::Harness& h) { h.run("tapcard 0\ntapcard 1\ntapcard 2\nwait 0.6"); }
    // Reads the text in the prefs, not the live player, so the checks cover what was really saved.
    static PlayerUser Saved(test::Harness& h) {
        return eng::readJson<PlayerUser>(h.engine().prefs->getString("DataPlayer"));
    }
    static std::string LevelLabel(test::Harness& h) {
        return h.node("UICanvas/GamePlayUI/Hud/LevelPlate/txtLevel").get<eng::Label>()->text;
    }

    Assets assets;
    std::unique_ptr<Profile> stored;
};

// 2147483647 is the largest 32-bit int, so one more coin from the win would overflow it. The
// counters end at kCountMax, the unlocked level at 600, and the selection moves from 2 to 3 as
// usual.
TEST_F(StoredProfile, CountersAtTheLargestIntegerStopAtTheCapThroughAStartAndAWin) {
    auto h = StartOn(R"({"IsFinishTutorial":true,"coint":2147483647,"showadsTime":2147483647,)"
                     R"("MaxLevelUnlockted":2147483647,"LevelSelected":2})");
    EXPECT_EQ(LevelLabel(*h), "2");
    Win(*h);
    const PlayerUser p = Saved(*h);
    EXPECT_EQ(p.coint, PlayerUser::kCountMax);
    EXPECT_EQ(p.showadsTime, PlayerUser::kCountMax);
    EXPECT_EQ(p.MaxLevelUnlockted, 600);
    EXPECT_EQ(p.LevelSelected, 3);
}

// 99999 is brought down to 600 at the start. The win is then recorded under map 600, and neither
// the selection nor the unlocked level goes on to 601.
TEST_F(StoredProfile, LevelsPastTheLastPlayTheLastLevelAndRecordItsResult) {
    auto h =
        StartOn(R"({"IsFinishTutorial":true,"coint":10,"MaxLevelUnlockted":99999,"LevelSelected":99999})");
    EXPECT_EQ(LevelLabel(*h), "600");
    // This line in the log would mean that level 1's map had been handed over in place of map 600.
    EXPECT_FALSE(h->logged("load aest null")) << "the last level's own map is played";
    Win(*h);
    const PlayerUser p = Saved(*h);
    ASSERT_EQ(p.listResult.size(), 1u);
    EXPECT_EQ(p.listResult[0].mapID, 600);
    EXPECT_EQ(p.LevelSelected, 600);
    EXPECT_EQ(p.MaxLevelUnlockted, 600);
}

TEST_F(StoredProfile, ASelectionBelowTheFirstLevelPlaysLevelOne) {
    auto h = StartOn(R"({"IsFinishTutorial":true,"MaxLevelUnlockted":2,"LevelSelected":-5})");
    EXPECT_EQ(LevelLabel(*h), "1");
    // The -5 is corrected in the profile itself, not just on the label.
    EXPECT_EQ(h->dump()["profile"]["LevelSelected"], 1);
}

}  // namespace
