// Starting the game on a stored profile that is damaged: the home page comes up, the player is told, and
// the text as it was stored is kept.
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"
#include "support/Harness.h"

namespace {

// The member what becomes part of the test's name, so it may hold letters and digits but no
// spaces. The message is compared as the exact text on the label.
struct Start {
    const char* what;
    std::string stored;
    std::string message;
};

class DamagedProfileStart : public testing::TestWithParam<Start> {};

// The backup is compared with the text as it was written to the file, so a repaired profile
// written out anew would not pass.
TEST_P(DamagedProfileStart, ReachesTheHomePageWithTheMessageAndKeepsTheText) {
    const Start& c = GetParam();
    test::TempDir files;
    const auto file = files.write("profile.json", c.stored);
    // The damaged text goes in through a file at launch, so the game's own start reads it as it
    // would a stored profile.
    test::Harness h({"--set-pref-file", "DataPlayer=" + file.string()});
    h.wait(5.1);
    const auto d = h.dump();
    EXPECT_TRUE(h.engine().scenes.find("UICanvas/Home")->activeInHierarchy());
    EXPECT_EQ(d["panels"], nlohmann::ordered_json::array({"MessageInfor"}));
    EXPECT_EQ(h.node("UICanvas/MessageInfor/Body/txtContent").get<eng::Label>()->text, c.message);
    EXPECT_EQ(h.engine().prefs->getString("DataPlayerBackup"), c.stored);
    h.click("UICanvas/MessageInfor/Body/btnYes");
    h.wait(0.6);
    // An empty panel list after the button shows that the message closed and that no second one
    // was waiting behind it.
    EXPECT_TRUE(h.dump()["panels"].empty()) << "one message, shown once";
}

// The coins are readable here, yet the nesting makes the whole text unreadable. The player
// therefore gets the message about a new profile and not the one about a partial reset.
const std::string kDeep =
    R"({"coint":5,"PlayerName":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";

INSTANTIATE_TEST_SUITE_P(
    Profiles, DamagedProfileStart,
    testing::Values(
        Start{"NumberBeyondADouble", R"({"PlayerName":"Hoa","coint":1e400,"MaxLevelUnlockted":4})",
              "Part of your saved progress could not be read and was reset. A copy of the save was kept."},
        Start{"DeeplyNestedMember", kDeep,
              "Your saved progress could not be read. A copy was kept and the game starts from a new "
              "profile."}),
    [](const auto& info) { return std::string(info.param.what); });

// This plain test can share the suite's name because the parameterised runs are registered under
// Profiles/DamagedProfileStart.
TEST(DamagedProfileStart, AMemberOutOfRangeIsRepairedAndTheRestPlaysOn) {
    test::TempDir files;
    const auto file =
        files.write("profile.json", R"({"PlayerName":"Hoa","coint":1e400,"MaxLevelUnlockted":4})");
    test::Harness h({"--set-pref-file", "DataPlayer=" + file.string()});
    h.wait(5.1);
    const auto p = h.dump()["profile"];
    EXPECT_EQ(p["PlayerName"], "Hoa");
    EXPECT_EQ(p["coint"], 100);
    EXPECT_EQ(p["MaxLevelUnlockted"], 4);
}

}  // namespace
