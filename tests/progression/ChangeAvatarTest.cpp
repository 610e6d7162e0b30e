// The avatar chooser, opened from the player panel: every avatar of the image list, the player's marked; a
// choice is marked alone, told to the home page and the player panel, and saved; the chooser stays open
// until its button or the back key closes it, and the back key leaves the player panel beneath it open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "profile/ControlPlayerUser.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/ImageManager.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kChooser = "UICanvas/ChangeAvatar";
constexpr double kStartUp = 5.1;
constexpr double kSlid = GameUtils::kInSeconds + 0.05;

struct Chooser : testing::Test {
    Chooser() : h() { h.wait(kStartUp); }

    void Open() {
        h.click("UICanvas/Home/rootParrent/TopBar/btnProfile");
        h.wait(kSlid);
        h.click("UICanvas/PlayerInformation/Body/btnChangeAvatar");
        h.wait(kSlid);
    }
    std::vector<std::string> Panels() { return h.dump()["panels"].get<std::vector<std::string>>(); }
    // The avatars whose selection mark shows.
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (std::size_t a = 0; a < ImageManager::kAvatarGlyphs.size(); ++a)
            if (h.node(std::string(kChooser) + "/Body/rootItems/Avatar" + std::to_string(a) + "/objSelect")
                    .activeSelf())
                marked.push_back(static_cast<int>(a));
        return marked;
    }
    eng::TexturePtr Shown(const std::string& path) { return h.node(path).get<eng::Image>()->texture; }

    test::Harness h;
};

TEST_F(Chooser, ChoosingAvatarFourMarksTheFifthEntryAloneTellsTheScreensAndSavesIt) {
    Open();
    ASSERT_EQ(Panels(), (std::vector<std::string>{"PlayerInformation", "ChangeAvatar"}));
    EXPECT_EQ(Marked(), std::vector<int>{0}) << "a new player's avatar";
    for (std::size_t a = 0; a < ImageManager::kAvatarGlyphs.size(); ++a)
        EXPECT_EQ(Shown(std::string(kChooser) + "/Body/rootItems/Avatar" + std::to_string(a) + "/img"),
                  ImageManager::Instance->Avatar(static_cast<int>(a)));

    h.click(std::string(kChooser) + "/Body/rootItems/Avatar4");
    EXPECT_EQ(ControlPlayerUser::Instance->player.avartarID, 4);
    EXPECT_EQ(Marked(), std::vector<int>{4});
    EXPECT_TRUE(h.logged("4"));
    const eng::TexturePtr four = ImageManager::Instance->Avatar(4);
    EXPECT_EQ(Shown("UICanvas/Home/rootParrent/TopBar/btnProfile/Ring/imgAvartar"), four);
    EXPECT_EQ(Shown("UICanvas/PlayerInformation/Body/Avatar/imgAvatar"), four);
    EXPECT_EQ(eng::readJson<PlayerUser>(h.engine().prefs->getString("DataPlayer")).avartarID, 4);
    h.wait(1);
    EXPECT_EQ(Panels(), (std::vector<std::string>{"PlayerInformation", "ChangeAvatar"})) << "it stays open";

    // The back key closes the chooser only; the player panel beneath it stays.
    h.key("escape");
    h.wait(GameUtils::kOutSeconds + 0.05);
    EXPECT_EQ(Panels(), std::vector<std::string>{"PlayerInformation"});

    // Opened again after a restart, the saved choice is marked.
    h.restart();
    h.wait(kStartUp);
    Open();
    EXPECT_EQ(Marked(), std::vector<int>{4});
}

TEST_F(Chooser, ItsCloseButtonSlidesItAwayAndIgnoresASecondPress) {
    Open();
    const std::string close = std::string(kChooser) + "/Body/btnClose";
    h.click(close);
    h.click(close);
    h.wait(GameUtils::kOutSeconds / 2);
    EXPECT_TRUE(h.node(kChooser).activeSelf()) << "still sliding";
    h.wait(GameUtils::kOutSeconds / 2 + 0.05);
    EXPECT_FALSE(h.node(kChooser).activeSelf());
    const Json dump = h.dump();
    const auto clips = dump["audio"]["oneShots"].get<std::vector<std::string>>();
    // The profile button, the change button and one close: three clicks.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), clips.empty() ? "" : clips.back()), 3);
}

}  // namespace
