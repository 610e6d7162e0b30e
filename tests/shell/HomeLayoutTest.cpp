// The home page on the screen shapes players have, with and without the edges the system keeps for itself,
// in a short language and in long ones: every control keeps a place of its own inside the safe area, the
// background covers the whole screen and the tab bar reaches its bottom edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "support/Harness.h"

namespace {

struct Screen {
    const char* name;
    const char* size;
    eng::Rect insets;  // pixels kept by the system: left, top, right, bottom
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.size << " less " << s.insets.x << ", " << s.insets.y << ", " << s.insets.w << ", "
         << s.insets.h;
}

const Screen kScreens[] = {
    {"9x16", "1080x1920", {}},
    {"9x20", "1080x2400", {}},
    {"3x4", "1440x1920", {}},
    {"9x20Notch", "1080x2400", {0, 132, 0, 102}},  // a notch above, a gesture bar below
    {"3x4Frame", "1440x1920", {90, 48, 90, 40}},
};

// A control as the player sees it: the box around its node and the parts that stand out of it (a caption
// tag, a badge, the avatar's ring).
struct Piece {
    std::string path;
    std::vector<std::string> parts;
};
const Piece kPieces[] = {
    {"rootParrent/TopBar/btnProfile", {"Ring"}},
    {"rootParrent/TopBar/Coins", {}},
    {"rootParrent/homeUI/Title/Title", {}},
    {"rootParrent/homeUI/btnDaily", {"Tag"}},
    {"rootParrent/homeUI/btnSpin", {"Tag", "objTime", "iConred"}},
    {"rootParrent/homeUI/objAds", {"Tag", "Badge"}},
    {"rootParrent/homeUI/Stack", {"Tile0/Body", "Tile1/Body", "Tile2/Body"}},
    {"rootParrent/homeUI/Level", {}},
    {"btnPlay", {}},
    {"rootParrent/btnButtonFunctions/btnInventory", {}},
    {"rootParrent/btnButtonFunctions/btnHome", {}},
};

eng::Rect box(const eng::Node& n) {
    return n.get<eng::RectTransform>()->canvasRect();
}

eng::Rect join(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Inside, give or take the rounding of a layout.
bool inside(const eng::Rect& r, const eng::Rect& area) {
    constexpr float kSlack = 0.5f;
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.w <= area.x + area.w + kSlack &&
           r.y + r.h <= area.y + area.h + kSlack;
}

std::string show(const std::string& name, const eng::Rect& r) {
    const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return name + " (" + n(r.x) + ", " + n(r.y) + ", " + n(r.w) + " x " + n(r.h) + ")";
}

class HomeLayout : public testing::TestWithParam<std::tuple<Screen, const char*>> {};

TEST_P(HomeLayout, EveryControlHasItsOwnPlaceInsideTheSafeAreaOverABackgroundThatFillsTheScreen) {
    const auto& [screen, language] = GetParam();
    // A resting wheel, so that its countdown is laid out too.
    test::Harness h({"--size", screen.size, "--language", language, "--set-pref",
                     R"(DataPlayer="{\"PlayerName\":\"Lan\",\"timeCountDownLuckywheel\":3725}")"});
    eng::Renderer& renderer = *h.engine().renderer;
    const eng::Vec2 pixels = renderer.screenSize();
    const eng::Rect& in = screen.insets;
    renderer.setSafeArea({in.x, in.y, pixels.x - in.x - in.w, pixels.y - in.y - in.h});
    h.wait(5.5);
    ASSERT_EQ(h.dump()["screen"], "home");

    const float scale = eng::canvasScale();
    const eng::Rect safe = eng::safeArea();
    const eng::Rect area{safe.x / scale, safe.y / scale, safe.w / scale, safe.h / scale};
    const eng::Vec2 canvas = eng::canvasSize();

    const eng::Rect background = box(h.node("UICanvas/Home/Background"));
    EXPECT_TRUE(inside({0, 0, canvas.x, canvas.y}, background)) << show("Background", background);
    const eng::Rect bar = box(h.node("UICanvas/Home/rootParrent/btnButtonFunctions"));
    EXPECT_GE(bar.y + bar.h, canvas.y) << "the tab bar reaches the screen's bottom edge";

    std::vector<std::pair<std::string, eng::Rect>> placed;
    for (const Piece& p : kPieces) {
        eng::Node& n = h.node("UICanvas/Home/" + p.path);
        ASSERT_TRUE(n.activeInHierarchy()) << p.path;
        eng::Rect r = box(n);
        for (const std::string& part : p.parts)
            r = join(r, box(h.node("UICanvas/Home/" + p.path + "/" + part)));
        EXPECT_TRUE(inside(r, area)) << show(p.path, r) << " leaves the safe area " << show("", area);
        for (const auto& [other, o] : placed)
            EXPECT_FALSE(overlap(r, o)) << show(p.path, r) << " overlaps " << show(other, o);
        placed.emplace_back(p.path, r);
    }
}

std::string caseName(const testing::TestParamInfo<HomeLayout::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeLayout,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::Values("English", "German", "Vietnamese")),
                         caseName);

}  // namespace
