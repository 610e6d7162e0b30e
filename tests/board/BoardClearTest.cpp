// The play screen on the screens the game ships for: the board stays between the top bar and the tank, and
// the booster buttons between the tank and the banner advertisement's strip along the bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "BoardHarness.h"
#include "board/LoadData.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"

namespace {

using namespace boardtest;

// The banner's strip along the bottom of every canvas.
constexpr float kBannerStrip = 150;

// The lowest edge, on the canvas, of the drawn elements under a node.
float LowestEdge(eng::Node& node) {
    float lowest = 0;
    const std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (!n.activeInHierarchy()) return;
        if (auto* rect = n.get<eng::RectTransform>()) {
            const eng::Rect r = rect->canvasRect();
            lowest = std::max(lowest, r.y + r.h);
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) walk(*n.child(i));
    };
    walk(node);
    return lowest;
}

TEST(PlayScreenBands, TheBoardTheTankTheBoostersAndTheBannerStripDoNotOverlap) {
    // Level 61 is among the tallest boards of the game; level 1 the first one played.
    for (const char* size : {"1080x1920", "1080x2400", "1440x1920"}) {
        for (int level : {1, 61}) {
            SCOPED_TRACE(std::string(size) + " level " + std::to_string(level));
            const Profile profile = Profile::At(level);
            auto h = Start(std::vector<std::string>{"--level", std::to_string(level), "--size", size} +
                           profile.args());
            h->wait(2);  // the slide-in is over
            const float height = eng::canvasSize().y;
            const LoadData& game = *h->node("GamePlay").get<LoadData>();
            const float trayTop = height - game.asset.tank.TrayTop();
            const float trayBottom = trayTop + game.asset.tank.traySize.y;
            const float hudBottom = LowestEdge(h->node("UICanvas/GamePlayUI/Hud"));
            const Json dump = Game(*h);  // kept whole: a loop over a part of a temporary outlives it
            for (const Json& view : dump["cardViews"]) {
                const Json& r = view["rect"];
                EXPECT_GE(r["y"].get<float>(), hudBottom) << "card " << view["id"];
                EXPECT_LE(r["y"].get<float>() + r["h"].get<float>(), trayTop) << "card " << view["id"];
            }
            for (const char* button : {"btnUndo", "btnHint", "btnShuffle"}) {
                const eng::Rect r = h->node(std::string("UICanvas/GamePlayUI/Boosters/") + button)
                                        .get<eng::RectTransform>()
                                        ->canvasRect();
                EXPECT_GE(r.y, trayBottom) << button;
                EXPECT_LE(r.y + r.h, height - kBannerStrip) << button;
            }
        }
    }
}

}  // namespace
