// The level list: a pack's sixty levels under its name with their locks, stars and pictures; an open level
// plays, a locked one does nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/LoadData.h"
#include "platform/ui/Image.h"
#include "profile/ControlPlayerUser.h"
#include "progression/PackSupport.h"
#include "shell/UICanvas.h"

namespace {

using namespace packtest;

std::string PlayedLevel() {
    return LoadData::Instance->txtLevel->get<eng::Label>()->text;
}

}  // namespace

TEST(LevelList, PackTwoListsItsLevelsUnderItsNameAndAnOpenOnePlays) {
    Player run(Progress(130, {121, 122, 125}, 2));
    run.OpenLevels(2);
    const Json state = run.State("MapSelection");
    EXPECT_EQ(state["txtName"], "Coral Bay");
    EXPECT_EQ(run.Text(std::string(kLevels) + "/Body/txtName"), "Coral Bay");
    EXPECT_EQ(state["first"], 121);
    EXPECT_EQ(state["last"], 180);
    EXPECT_EQ(state["open"].get<std::vector<int>>(), Range(121, 130));
    const auto stars = state["stars"].get<std::vector<int>>();
    EXPECT_EQ(std::vector<int>(stars.begin(), stars.begin() + 6), (std::vector<int>{2, 2, 0, 0, 2, 0}));
    EXPECT_EQ(run.Text(run.Tile(9, "Tag/txtLevel")), "130");
    EXPECT_FALSE(run.Shown(run.Tile(9, "obLock")));
    EXPECT_TRUE(run.Shown(run.Tile(10, "obLock")));
    EXPECT_NE(run.h->node(run.Tile(9, "imgIconBackground")).get<eng::Image>()->texture, nullptr)
        << "IconMap/1/130";

    // Locked: no sound, nothing moves.
    const std::size_t clicks = run.Clicks();
    run.h->click(run.Tile(10));
    run.h->wait(0.5);
    EXPECT_EQ(run.Panels(), std::vector<std::string>{"MapSelection"});
    EXPECT_EQ(ControlPlayerUser::Instance->player.LevelSelected, 130);
    EXPECT_EQ(run.Clicks(), clicks);

    ControlPlayerUser::Instance->player.LevelSelected = 1;
    run.h->click(run.Tile(9));
    run.h->wait(0.5);
    const Json d = run.Dump();
    EXPECT_EQ(d["screen"], "play");
    EXPECT_EQ(PlayedLevel(), "130");
    EXPECT_EQ(d["profile"]["LevelSelected"], 130);
    EXPECT_EQ(d["profile"]["Packselected"], 2);
    EXPECT_EQ(run.Clicks(), clicks + 1) << "the Play action's click";
    EXPECT_TRUE(run.h->logged("On map item click"));
    EXPECT_FALSE(run.Shown(kLevels));

    // Home again: the list shows the pack's new stars next time.
    ControlPlayerUser::Instance->player.MaxLevelUnlockted = 131;
    run.h->run("wait 0.1");
    UICanvas::Instance->MoveToHomeNoSound();
    run.OpenLevels(2);
    EXPECT_EQ(run.State("MapSelection")["open"].get<std::vector<int>>(), Range(121, 131));
}

TEST(LevelList, ALevelWithoutAPictureShowsNone) {
    boardtest::Assets assets;
    const std::filesystem::path real = LARKSPIRE_SOURCE_ASSETS;
    for (const char* sub : {"catalogue", "pack", "background", "preview", "avatar"})
        std::filesystem::create_directory_symlink(real / sub, std::filesystem::path(assets.path()) / sub);
    std::filesystem::create_directories(std::filesystem::path(assets.path()) / "IconMap/1");
    std::filesystem::copy_file(real / "IconMap/1/2.png",
                               std::filesystem::path(assets.path()) / "IconMap/1/2.png");
    Player run(Progress(3), {"--assets", assets.path()});
    run.OpenLevels(0);
    EXPECT_EQ(run.h->node(run.Tile(0, "imgIconBackground")).get<eng::Image>()->texture, nullptr);
    EXPECT_NE(run.h->node(run.Tile(1, "imgIconBackground")).get<eng::Image>()->texture, nullptr);
}
