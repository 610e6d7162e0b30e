/*
 * Runs ControlPlayerUser inside an engine whose preferences live in memory and follows a player's
 * profile between the stored text, the copy in memory and a cloud copy. Adding the component reads
 * the stored text, or writes the defaults if there is none. Later changes stay in memory until
 * SaveData writes them and hands the same text to the cloud callback. Text that could not be read
 * in full is also kept under a backup key. A cloud copy is merged into memory and announced
 * through the GameEvent hub, without a save.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "board/ResourceHelper.h"
#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"

namespace {

class Owner : public ::testing::Test {
protected:
    // The preferences have to be in place before start(), because the owner reads them while it is
    // being added to its node.
    Owner() {
        e.log.setEcho(false);
        e.prefs = eng::Prefs::openInMemory(&e.log);
    }
    // Loading is finished when this returns: the tests look at the profile and the store straight
    // away, without stepping the engine. A test that needs stored text must therefore set it
    // first.
    ControlPlayerUser* start(const std::string& name = "ControlPlayerUser") {
        return e.scenes.createScene("First")->createChild(name)->add<ControlPlayerUser>();
    }
    // The fallback text keeps a missing key apart from a key that holds an empty string.
    std::string stored() { return e.prefs->getString("DataPlayer", "<absent>"); }

    eng::Engine e;
};

TEST_F(Owner, AFirstStartWritesTheDefaultProfileAtOnce) {
    ASSERT_FALSE(e.prefs->hasKey("DataPlayer"));
    auto* owner = start();
    EXPECT_EQ(ControlPlayerUser::Instance, owner);
    EXPECT_EQ(stored(), eng::writeJson(PlayerUser{}));
    auto p = eng::readJson<PlayerUser>(stored());
    EXPECT_EQ(p.coint, 100);
    EXPECT_EQ(p.hintCount, 99);
    EXPECT_EQ(p.undoCount, 99);
    EXPECT_EQ(p.shufflecount, 99);
    EXPECT_EQ(p.LevelSelected, 1);
    EXPECT_EQ(p.MaxLevelUnlockted, 1);
    EXPECT_EQ(p.languageCode, "English");
    EXPECT_TRUE(p.listResult.empty());
    EXPECT_EQ(p.playerSetting.fxVolume, 0.5f);
    EXPECT_EQ(p.playerSetting.soundMusicVolum, 0.5f);
    EXPECT_TRUE(p.playerSetting.isNoti);
    // Nothing was replaced on a first start, so there is no text to set aside.
    EXPECT_FALSE(e.prefs->hasKey("DataPlayerBackup"));
}

TEST_F(Owner, AStoredProfileIsLoaded) {
    e.prefs->setString("DataPlayer", R"({"PlayerName":"Hoa","coint":7,"listResult":[{"mapID":1,"star":3}]})");
    auto* owner = start();
    EXPECT_EQ(owner->player.PlayerName, "Hoa");
    EXPECT_EQ(owner->player.coint, 7);
    EXPECT_EQ(owner->GetStartByLevel(1), 3);
    EXPECT_EQ(owner->player.hintCount, 99);  // missing members keep their defaults
}

TEST_F(Owner, ADamagedProfileIsKeptAsABackupAndPlayStartsFromTheDefaults) {
    // The brackets balance, so this text is well formed and fails by its depth of 200,000 arrays
    // alone.
    const std::string deep =
        R"({"PlayerName":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    for (const std::string& damaged :
         std::vector<std::string>{R"({"PlayerName":"Hoa","coint":12)", "[]", "\x01garbage", deep}) {
        // A fresh log per round makes sure the message found below comes from this text and not
        // from an earlier one. The new log needs its echo switched off again.
        e.log = eng::Log();
        e.log.setEcho(false);
        e.prefs->setString("DataPlayer", damaged);
        // Removing the last round's backup shows that this round writes its own.
        e.prefs->deleteKey("DataPlayerBackup");
        auto* owner = start("Owner");
        EXPECT_EQ(owner->player, PlayerUser{}) << damaged;
        EXPECT_EQ(e.prefs->getString("DataPlayerBackup"), damaged);
        EXPECT_EQ(stored(), damaged) << "overwritten before the player saved anything";
        EXPECT_TRUE(e.log.contains("DataPlayer cannot be read")) << damaged;
        // The owner must go before the next round, since a second owner destroys itself while the
        // first is alive and the next start() would return a dead one.
        owner->node()->destroy();
    }
}

TEST_F(Owner, AProfileWithAFaultyMemberLoadsTheRestAndKeepsTheTextAsStored) {
    const std::string text =
        R"({"PlayerName":"Hoa","coint":1e400,"MaxLevelUnlockted":99999,"LevelSelected":7})";
    e.prefs->setString("DataPlayer", text);
    auto* owner = start();
    EXPECT_EQ(owner->player.PlayerName, "Hoa");
    // The two faults are handled differently: 1e400 fits no number type, so coint falls back to
    // its default 100, while 99999 is readable and is brought down to the last level, 600.
    EXPECT_EQ(owner->player.coint, 100);
    EXPECT_EQ(owner->player.MaxLevelUnlockted, 600);
    EXPECT_EQ(owner->player.LevelSelected, 7);
    EXPECT_EQ(e.prefs->getString("DataPlayerBackup"), text);
    EXPECT_TRUE(
        e.log.contains("DataPlayer: kept the defaults of coint (integer out of range), MaxLevelUnlockted"));
}

// The key holds an integer and no string. Its backup is the number written as text, so the value
// is not lost although it is no profile.
TEST_F(Owner, AProfileStoredAsANumberIsKeptAsideNotOverwritten) {
    e.prefs->setInt("DataPlayer", 42);
    auto* owner = start();
    EXPECT_EQ(owner->player, PlayerUser{});
    EXPECT_EQ(e.prefs->getString("DataPlayerBackup"), "42");
    EXPECT_TRUE(e.log.contains("DataPlayer cannot be read"));
}

TEST_F(Owner, ACloudCopyBeyondThePlayableRangesRaisesTheProfileOnlyToThem) {
    auto* owner = start();
    PlayerUser cloud;
    cloud.coint = INT_MAX;
    cloud.MaxLevelUnlockted = cloud.LevelSelected = 99'999;
    // Level 99,999 does not exist and its result is dropped, the 9 stars of level 4 become 3, and
    // level 5 passes unchanged. The two results left still outnumber the local none, so the cloud
    // progress is taken.
    cloud.listResult = {{99'999, 3, 1, 1}, {4, 9, 1, 1}, {5, 2, 1, 1}};
    owner->UpdatePlayer(cloud);
    EXPECT_EQ(owner->player.coint, PlayerUser::kCountMax);
    EXPECT_EQ(owner->player.MaxLevelUnlockted, 600);
    EXPECT_EQ(owner->player.LevelSelected, 600);
    EXPECT_EQ(owner->player.listResult, (std::vector<ResultPlaying>{{4, 3, 1, 1}, {5, 2, 1, 1}}));
    EXPECT_TRUE(e.log.contains("cloud copy: kept the defaults of coint"));
}

TEST_F(Owner, ASecondOwnerDestroysItselfAndTheFirstStays) {
    auto* first = start();
    first->player.coint = 5;
    e.scenes.createScene("Home")->createChild("AnotherOwner")->add<ControlPlayerUser>();
    EXPECT_EQ(ControlPlayerUser::Instance, first);
    // The second owner's node is gone as soon as add() returns, without a frame in between.
    EXPECT_EQ(e.scenes.find("AnotherOwner"), nullptr);
    EXPECT_EQ(first->player.coint, 5);
    // The owner is kept across scene loads.
    e.scenes.unload("First");
    EXPECT_EQ(ControlPlayerUser::Instance, first);
    EXPECT_FALSE(first->node()->destroyed());
}

TEST_F(Owner, SaveDataWritesTheWholeProfileOnceAndHandsTheSameTextToTheCloud) {
    auto* owner = start();
    std::vector<std::string> sent;
    owner->cloudSave = [&](const std::string& json) { sent.push_back(json); };
    // Neither change reaches the callback by itself, which is why one entry in sent is expected
    // after SaveData.
    owner->AddResult({1, 3, 12.5f, 900});
    owner->AddCoin(40);
    owner->SaveData();
    EXPECT_EQ(stored(), eng::writeJson(owner->player));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], stored());
    EXPECT_EQ(eng::readJson<PlayerUser>(stored()), owner->player);

    // Background and back: two saves, the second with what changed in between.
    owner->SaveData();
    owner->AddCoin(1);
    owner->SaveData();
    ASSERT_EQ(sent.size(), 3u);
    // 100 at the start, plus 40, plus 1.
    EXPECT_EQ(eng::readJson<PlayerUser>(stored()).coint, 141);
}

TEST_F(Owner, ChangesReachTheStoreOnlyWithASave) {
    auto* owner = start();
    owner->AddCoin(500);
    owner->AddResult({1, 2, 0, 0});
    // The store still holds the 100 coins written by the first start.
    EXPECT_EQ(eng::readJson<PlayerUser>(stored()).coint, 100);
    owner->SaveData();
    EXPECT_EQ(eng::readJson<PlayerUser>(stored()).coint, 600);
}

TEST_F(Owner, AddCoinRaisesUpdateUICurrencyAfterTheChange) {
    auto* owner = start();
    owner->player.coint = 30;
    std::vector<int> seen;
    // The handler reads the profile and gets no amount passed, so the value it sees proves that
    // the event comes after the change: 30 - 50 = -20. A coin count may go below zero.
    GameEvent::Instance()->UpdateUICurrency.add([&] { seen.push_back(owner->player.coint); });
    owner->AddCoin(-50);
    owner->AddHint(3);  // boosters raise nothing
    EXPECT_EQ(seen, (std::vector<int>{-20}));
}

TEST_F(Owner, UpdatePlayerMergesAndRaisesReloadAllUI) {
    auto* owner = start();
    owner->player.coint = 50;
    owner->player.listTileUnlock = {1, 2};
    PlayerUser cloud;
    cloud.coint = 120;
    cloud.listTileUnlock = {1, 3};
    int reloads = 0;
    GameEvent::Instance()->ReloadAllUI.add([&] { ++reloads; });
    owner->UpdatePlayer(cloud);
    EXPECT_EQ(owner->player.coint, 120);
    EXPECT_EQ(owner->player.listTileUnlock, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reloads, 1);
    // The merge does not save.
    EXPECT_EQ(eng::readJson<PlayerUser>(stored()).coint, 100);
}

TEST_F(Owner, StartUpBuildsTheUnlockListsAndACloudCopyUnlocksItsEntries) {
    auto* scene = e.scenes.createScene("First");
    // The catalogue has to exist and be filled before the owner starts, because the unlock lists
    // are built during that start.
    auto* resources = scene->createChild("ResourceHelper")->add<ResourceHelper>();
    auto entry = [](int id, int levelunlock) { return ThemePreviewItem{id, levelunlock, "", 0, 0}; };
    resources->themeAsset.tileSetPreview = {entry(1, 1), entry(3, 100), entry(5, 5)};
    resources->themeAsset.bgPreview = {entry(2, 50)};
    e.prefs->setString("DataPlayer", R"({"MaxLevelUnlockted":5})");
    auto* owner = start();
    auto unlocked = [](const std::vector<DataBg>& list) {
        std::vector<int> ids;
        for (const DataBg& d : list)
            if (d.IsUnlocked) ids.push_back(d.IdBg);
        return ids;
    };
    // The highest open level is 5, so tile sets that need level 1 or 5 are open, while the one for
    // level 100 and the background for level 50 stay locked.
    EXPECT_EQ(unlocked(resources->listTiles), (std::vector<int>{1, 5}));
    EXPECT_TRUE(unlocked(resources->listDataBg).empty());

    PlayerUser cloud;
    cloud.listTileUnlock = {3};
    cloud.listbackgroundUnlock = {2};
    owner->UpdatePlayer(cloud);
    // Ids from the cloud unlock their entries whatever level those ask for: tile set 3 opens
    // although level 100 is far off.
    EXPECT_EQ(unlocked(resources->listTiles), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(unlocked(resources->listDataBg), (std::vector<int>{2}));
}

}  // namespace
