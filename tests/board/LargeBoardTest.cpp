// Layouts far larger than the game's own levels, played on the play screen: every card stays on screen,
// clear of the top bar and the tank, and the tank keeps its card size.
#include <gtest/gtest.h>

#include <string>

#include "BoardHarness.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "platform/render/Canvas.h"

namespace {

using namespace boardtest;

struct Shape {
    const char* name;
    int cards, columns;
};
// 36 cards across (72 grid units, the widest imported layouts), and 36 cards down.
const Shape kShapes[] = {{"72 units wide", 72, 36}, {"72 units tall", 72, 2}};
const char* const kScreens[] = {"1080x1920", "1080x2400", "1080x1440"};

// The canvas width of card 0 once it has flown into the tank.
float TankCardWidth(test::Harness& h) {
    h.run("tapcard 0");
    h.wait(0.6);
    return Game(h)["cardViews"][0]["rect"]["w"].get<float>();
}

// The game on level 2, a board of that many cards in rows of `columns`, on a screen of that size.
std::unique_ptr<test::Harness> Play(const Assets& assets, int cards, int columns, const char* screen) {
    assets.map(2, FlatMap(2, cards, columns));
    const Profile profile = Profile::At(2);
    return Start(std::vector<std::string>{"--assets", assets.path(), "--level", "2", "--size", screen} +
                 profile.args());
}

TEST(LargeBoards, EveryCardLiesOnScreenBetweenTheTopBarAndTheTankAndTheTankKeepsItsCardSize) {
    for (const char* screen : kScreens) {
        Assets assets;
        const float tankCard = TankCardWidth(*Play(assets, 3, 3, screen));
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(shape.name) + " at " + screen);
            auto h = Play(assets, shape.cards, shape.columns, screen);
            h->wait(1);  // the layers have slid in
            const LoadData& controller = *h->node("GamePlay").get<LoadData>();
            ASSERT_EQ(controller.cardViews.size(), static_cast<std::size_t>(shape.cards));
            // In canvas units: the top bar's lower edge, and how far the tank's tray reaches above the
            // bottom.
            const eng::Rect bar = h->node("UICanvas/GamePlayUI/Hud").get<eng::RectTransform>()->canvasRect();
            const float barBottom = bar.y + bar.h;
            const eng::Vec2 canvas = eng::canvasSize();
            const float trayTop =
                canvas.y + controller.asset.tank.trayCentre.y - controller.asset.tank.traySize.y / 2;
            const Json views = Game(*h)["cardViews"];
            for (const Json& card : views) {
                const float x = card["rect"]["x"], y = card["rect"]["y"], w = card["rect"]["w"],
                            hgt = card["rect"]["h"];
                EXPECT_TRUE(x >= 0 && x + w <= canvas.x && y >= barBottom && y + hgt <= trayTop)
                    << "card " << card["id"] << " at (" << x << ", " << y << ") to (" << x + w << ", "
                    << y + hgt << "), the canvas " << canvas.x << " x " << canvas.y << ", the tray from "
                    << trayTop;
            }
            EXPECT_NEAR(TankCardWidth(*h) / tankCard, 1, 0.1) << "as on a small board";
        }
    }
}

}  // namespace
