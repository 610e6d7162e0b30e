// The level list: a pack's sixty levels under its name with their locks, stars and pictures; an open level
// plays, a locked one does nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "board/LevelIcon.h"
#include "board/LoadData.h"
#include "platform/render/Renderer.h"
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

// The browser's data package holds no level pictures: the list draws each level's board from its map, one a
// frame, the picture the desktop's file holds.
TEST(LevelList, ALevelWithoutAPictureHasItsBoardDrawnFromItsMap) {
    namespace fs = std::filesystem;
    boardtest::Assets assets;
    const fs::path real = LARKSPIRE_SOURCE_ASSETS, dir = assets.path();
    for (const char* sub : {"catalogue", "pack", "background", "preview", "avatar"})
        fs::create_directory_symlink(real / sub, dir / sub);
    fs::create_directories(dir / "IconMap/1");
    fs::copy_file(real / "IconMap/1/2.png", dir / "IconMap/1/2.png");
    for (const char* map : {"map_1.json", "map_3.json"})
        fs::copy_file(real / "mapdata" / map, dir / "mapdata" / map);
    Player run(Progress(3), {"--assets", assets.path()});
    const auto icon = [&](int tile) {
        return run.h->node(run.Tile(tile, "imgIconBackground")).get<eng::Image>()->texture;
    };
    run.OpenLevels(0);
    EXPECT_FALSE(run.Shown(run.Tile(59, "imgIconBackground"))) << "one icon a frame: the last one waits";
    run.h->wait(1.5);

    ASSERT_TRUE(run.Shown(run.Tile(1, "imgIconBackground")));
    EXPECT_EQ(icon(1), eng::textures().asset("IconMap/1/2")) << "the assets' picture";
    for (int level : {1, 3}) {
        const eng::TexturePtr drawn = icon(level - 1);
        ASSERT_NE(drawn, nullptr) << level;
        EXPECT_TRUE(run.Shown(run.Tile(level - 1, "imgIconBackground"))) << level;
        const LevelIcon::Image mine = LevelIcon::FromTexture(*drawn),
                               file = LevelIcon::FromTexture(*eng::textures().image(
                                   real / ("IconMap/1/" + std::to_string(level) + ".png")));
        ASSERT_EQ(mine.width, file.width);
        ASSERT_EQ(mine.height, file.height);
        // The file's colours are a palette of the drawing's: close, not equal. Compared premultiplied, so
        // the colour of a clear pixel does not count.
        double difference = 0;
        for (std::size_t i = 0; i < mine.rgba.size(); i += 4)
            for (int c = 0; c < 4; ++c) {
                const auto premultiplied = [&](const LevelIcon::Image& im) {
                    return c == 3 ? im.rgba[i + 3] : im.rgba[i + c] * im.rgba[i + 3] / 255.0;
                };
                difference += std::abs(premultiplied(mine) - premultiplied(file));
            }
        EXPECT_LT(difference / static_cast<double>(mine.rgba.size()), 2.0) << level;
    }
    EXPECT_FALSE(run.Shown(run.Tile(3, "imgIconBackground")));
    EXPECT_TRUE(run.h->logged("level 4's icon cannot be drawn: mapdata/map_4.json: cannot open the file"));

    // Shown again: the pictures drawn are kept, not drawn again.
    const eng::TexturePtr first = icon(0);
    UICanvas::Instance->MoveToHomeNoSound();
    run.OpenLevels(0);
    EXPECT_EQ(icon(0), first);
    EXPECT_TRUE(run.Shown(run.Tile(0, "imgIconBackground")));
}

// The list scrolls to the highest open level: the pictures around it are drawn first.
TEST(LevelList, PicturesNearTheLevelScrolledToAreDrawnFirst) {
    boardtest::Assets assets;
    const std::filesystem::path real = LARKSPIRE_SOURCE_ASSETS;
    for (const char* sub : {"catalogue", "pack", "background", "preview", "avatar"})
        std::filesystem::create_directory_symlink(real / sub, std::filesystem::path(assets.path()) / sub);
    Player run(Progress(50), {"--assets", assets.path()});
    run.OpenPacks();
    run.h->click(run.Card(0));
    run.h->frames(8);
    const auto tried = [&](int level) {
        return run.h->logged("level " + std::to_string(level) + "'s icon cannot be drawn");
    };
    EXPECT_TRUE(tried(50));
    EXPECT_TRUE(tried(49) || tried(51));
    EXPECT_FALSE(tried(1));
    EXPECT_FALSE(tried(10));
}
