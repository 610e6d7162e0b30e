#include <gtest/gtest.h>

#include <cmath>

#include "BoardHarness.h"
#include "board/LoadData.h"
#include "platform/render/Renderer.h"
#include "profile/ControlPlayerUser.h"

namespace {

using namespace boardtest;

Json View(test::Harness& h, int id) {
    return Game(h)["cardViews"][id];
}

int Tint(const Json& view) {
    return view["tint"]["r"];
}

TEST(CardViews, NotFreeCardsAreGreyAndTakeTheBoardOrderOfTheirLayerTankCardsAreWhite) {
    // Past the tutorial, whose gate and tints would have a say in the taps and colours.
    const Profile done = Profile::At(1);
    auto h = Start(std::vector<std::string>{"--level", "1"} + done.args());
    h->wait(1);
    // Shipped level 1: card 1 lies under the second layer, card 0 is free, card 24 is on the top layer.
    EXPECT_EQ(Tint(View(*h, 1)), 152);
    EXPECT_EQ(Tint(View(*h, 0)), 255);
    EXPECT_EQ(View(*h, 1)["order"], 0 * 20 + 1);
    EXPECT_EQ(View(*h, 24)["order"], 2 * 20 + 1);
    h->run("tapcard 24");
    h->run("tapcard 0");
    h->wait(0.4);
    EXPECT_EQ(Tint(View(*h, 24)), 255);
    EXPECT_EQ(View(*h, 24)["order"], 20 * 0 + 1 + 50) << "slot 0";
    EXPECT_EQ(View(*h, 0)["order"], 20 * 1 + 1 + 50) << "slot 1";
}

TEST(CardViews, FreeFlagsAndTintsChangeOnlyAtTheMatchCheckButTapsUseTheLiveCoverTest) {
    // Past the tutorial, whose gate and tints would have a say in the taps and colours.
    const Profile done = Profile::At(1);
    auto h = Start(std::vector<std::string>{"--level", "1"} + done.args());
    h->wait(1);
    // Cards 18 and 21 lie under card 26 only.
    ASSERT_FALSE(Game(*h)["listCard"][18]["canClick"]);
    h->run("tapcard 26");
    Json g = Game(*h);
    EXPECT_FALSE(g["listCard"][18]["canClick"]);
    EXPECT_FALSE(g["listCard"][21]["canClick"]);
    EXPECT_EQ(Tint(g["cardViews"][21]), 152);
    h->run("tapcard 18");
    EXPECT_EQ(Ints(Game(*h)["collectionTank"]["listSeleted"]), (std::vector<int>{26, 18}));
    h->wait(0.25);
    EXPECT_FALSE(Game(*h)["listCard"][21]["canClick"]);
    h->wait(0.1);
    g = Game(*h);
    EXPECT_TRUE(g["listCard"][21]["canClick"]);
    EXPECT_EQ(Tint(g["cardViews"][21]), 255);
    EXPECT_FALSE(g["listCard"][18]["canClick"]) << "a card that left the board keeps its last flag";
}

TEST(CardViews, TheLayersSlideInOneAfterAnotherFromAlternateSides) {
    test::Harness h({"--level", "1"});
    h.wait(5);
    while (!h.engine().scenes.find("GamePlay/Cards/CardView_26")) h.frames(1);
    const auto x = [&](int id) {
        return h.node("GamePlay/Cards/CardView_" + std::to_string(id)).localPosition().x;
    };
    // Cards 0, 18 and 24 lie on layers 0, 1 and 2; the first layer has had one frame of its slide.
    const float start[3] = {x(0), x(18), x(24)};
    struct Step {
        double at;  // seconds after the game start
        bool arrived[3];
    };
    // 0.26 s for layer 0, then 0.22 s for layer 1, then 0.18 s for layer 2.
    const Step steps[] = {{0.22, {false, false, false}}, {0.31, {true, false, false}},
                          {0.44, {true, false, false}},  {0.53, {true, true, false}},
                          {0.62, {true, true, false}},   {0.71, {true, true, true}}};
    std::vector<std::array<float, 3>> seen;
    double now = 0;
    for (const Step& s : steps) {
        h.wait(s.at - now);
        now = s.at;
        seen.push_back({x(0), x(18), x(24)});
    }
    h.wait(1);
    const float end[3] = {x(0), x(18), x(24)};
    EXPECT_LT(start[0], end[0] - 5) << "layer 0 from the left";
    EXPECT_FLOAT_EQ(start[1], end[1] + 10) << "layer 1 from the right";
    EXPECT_FLOAT_EQ(start[2], end[2] - 10) << "layer 2 from the left";
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (int layer = 0; layer < 3; ++layer)
            EXPECT_EQ(std::abs(seen[i][layer] - end[layer]) < 1e-4f, steps[i].arrived[layer])
                << "layer " << layer << " at " << steps[i].at << " s";
}

TEST(CardViews, TankCardsStandOnTheSlotsAtTheSameSizeOnEveryScreen) {
    struct Case {
        const char* size;
        float slotX, slotY;  // slot 0 on the canvas
    };
    const Case cases[] = {{"1080x1920", 540 - 432, 1920 - 424},
                          {"1080x2400", 540 - 432, 2400 - 424},
                          {"1080x1440", 720 - 432, 1920 - 424}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Profile done = Profile::At(1);
        auto h = Start(std::vector<std::string>{"--level", "1", "--size", c.size} + done.args());
        h->wait(1);
        h->run("tapcard 24");
        h->wait(0.4);
        const Json rect = View(*h, 24)["rect"];
        EXPECT_NEAR(rect["x"].get<float>() + rect["w"].get<float>() / 2, c.slotX, 1);
        EXPECT_NEAR(rect["y"].get<float>() + rect["h"].get<float>() / 2, c.slotY, 1);
        EXPECT_NEAR(rect["w"].get<float>(), 127.5, 1) << "0.58 world units at the tank scale";
    }
}

TEST(CardViews, TheCameraFitsTheBoardWithinItsLimits) {
    struct Case {
        int cards, columns;
        float size;
    };
    // 27 cards across: 26 pitches of 0.6 and a body of 0.58, with the margin of 0.5, over 9:16.
    const Case cases[] = {{3, 3, 5.0f}, {81, 27, (26 * 0.6f + 0.58f + 0.5f) / (2 * 0.5625f)}};
    for (const Case& c : cases) {
        Assets assets;
        assets.map(2, FlatMap(2, c.cards, c.columns));
        const Profile profile = Profile::At(2);
        auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "2"} + profile.args());
        EXPECT_NEAR(Game(*h)["camera"]["size"].get<float>(), c.size, 1e-3);
        EXPECT_TRUE(h->logged("bound  Center: ("));
    }
}

TEST(CardViews, TheMarginsAreTakenOnceARun) {
    auto h = Start({"--level", "1"});
    LoadData* controller = h->node("GamePlay").get<LoadData>();
    EXPECT_FLOAT_EQ(controller->Margin.x, 0.5f);
    h->engine().renderer->resize(1080, 1440);
    controller->ReplayGame();
    EXPECT_FLOAT_EQ(controller->Margin.x, 0.5f);
    EXPECT_FLOAT_EQ(controller->marginY, 0.05f);
}

// A level started again reuses what was read of its map; another level, or a map that was refused, is read
// afresh: each game is the board of its own map.
TEST(CardViews, EachGameIsTheBoardOfItsOwnMap) {
    Assets assets;
    assets.map(4, FlatMap(4, 12));
    assets.map(5, FlatMap(5, 6, 3));
    MapData refused = FlatMap(6, 7);  // not a multiple of three
    assets.map(6, refused);
    const Profile profile = Profile::At(6);
    auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "4"} + profile.args());
    LoadData* controller = h->node("GamePlay").get<LoadData>();
    const struct {
        int level;
        std::size_t cards, refusals;
        int columns;
    } steps[] = {{4, 12, 0, 9}, {4, 12, 0, 9}, {5, 6, 0, 3}, {4, 12, 0, 9},
                 {6, 0, 1, 0},  {6, 0, 2, 0},  {5, 6, 2, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        ControlPlayerUser::Instance->player.LevelSelected = step.level;
        controller->ReplayGame();
        EXPECT_EQ(CountLogged(*h, "level 6: map rejected"), step.refusals);
        if (step.cards == 0) continue;  // the level-1 fallback
        const Json cards = Game(*h)["listCard"];
        ASSERT_EQ(cards.size(), step.cards);
        for (std::size_t i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i]["position"]["x"].get<int>(), static_cast<int>(i) % step.columns * 2) << i;
    }
}

}  // namespace
