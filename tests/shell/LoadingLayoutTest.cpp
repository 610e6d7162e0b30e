// The loading screen on the screen shapes players have, in a short language and in long ones: the title,
// each tile and each text keep a place of their own inside the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "support/Harness.h"

namespace {

// Pixels the system keeps for itself along each edge of the screen.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct Screen {
    const char* name;
    const char* size;
    Insets insets;
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.size;
    if (s.insets.any())
        *out << " less " << s.insets.left << ", " << s.insets.top << ", " << s.insets.right << ", "
             << s.insets.bottom;
}

const Screen kScreens[] = {
    {"9x16", "1080x1920", {}},
    {"9x20", "1080x2400", {}},
    {"3x4", "1536x2048", {}},
    {"1x2", "1080x2160", {}},
    {"9x20Notch", "1080x2400", {0, 140, 0, 90}},  // a notch above, a gesture bar below
    {"9x20Bars", "1080x2400", {0, 300, 0, 300}},  // bars that leave less than the reference height
    {"3x4Frame", "1536x2048", {120, 48, 120, 40}},
};

struct Piece {
    std::string name;
    eng::Rect rect;  // canvas units
};

// Where a label's lines are drawn: their laid-out size, placed in the label's rectangle by its alignment
// (a text too tall for its rectangle spills over its edges, so the rectangle alone would not tell).
eng::Rect textRect(const eng::Label& label) {
    const eng::Rect box = label.node()->get<eng::RectTransform>()->canvasRect();
    const eng::Vec2 size = label.preferredSize(box.w);
    const auto at = [](float start, float room, float used, int where) {
        return where == 0 ? start : where == 1 ? start + (room - used) / 2 : start + room - used;
    };
    return {at(box.x, box.w, size.x, static_cast<int>(label.hAlign)),
            at(box.y, box.h, size.y, static_cast<int>(label.vAlign)), size.x, size.y};
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const eng::Rect& r, const eng::Rect& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}

std::string show(const Piece& p) {
    const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return p.name + " (" + n(p.rect.x) + ", " + n(p.rect.y) + ", " + n(p.rect.w) + " x " + n(p.rect.h) + ")";
}

class LoadingLayout : public testing::TestWithParam<std::tuple<Screen, const char*>> {
protected:
    // Every element of the page on the screen: a text where its lines are, an image by the bounding box of
    // its (tilted) rectangle, a group that draws nothing itself (the spinner) by the box around its parts.
    static std::vector<Piece> pieces(test::Harness& h) {
        std::vector<Piece> out;
        for (const auto& child : h.node("LoadingCanvas/Safe").children()) {
            if (!child->activeSelf()) continue;
            if (const auto* label = child->get<eng::Label>())
                out.push_back({child->name(), textRect(*label)});
            else if (child->get<eng::Graphic>())
                out.push_back({child->name(), child->get<eng::RectTransform>()->canvasRect()});
            else
                out.push_back({child->name(), partsRect(*child)});
        }
        return out;
    }
    static eng::Rect partsRect(const eng::Node& group) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& part : group.children()) {
            const eng::Rect r = part->get<eng::RectTransform>()->canvasRect();
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_P(LoadingLayout, TitleTilesAndTextsEachKeepTheirOwnPlaceInsideTheSafeArea) {
    const auto& [screen, language] = GetParam();
    test::Harness h({"--size", screen.size, "--language", language});
    eng::Renderer& renderer = *h.engine().renderer;
    const eng::Vec2 pixels = renderer.screenSize();
    const Insets& in = screen.insets;
    renderer.setSafeArea({in.left, in.top, pixels.x - in.left - in.right, pixels.y - in.top - in.bottom});
    h.wait(2.5);  // the spinner turning, the bar half full

    const float scale = eng::canvasScale();
    const eng::Rect safe = eng::safeArea();
    const eng::Rect area{safe.x / scale, safe.y / scale, safe.w / scale, safe.h / scale};
    const std::vector<Piece> all = pieces(h);
    std::vector<std::string> names;
    for (const Piece& p : all) names.push_back(p.name);
    for (const char* expected :
         {"Title", "Subtitle", "objRotate", "txtLoading", "Progress", "txtTip", "Tile0", "Tile5"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is laid out";

    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(inside(all[i].rect, area)) << show(all[i]) << " leaves the safe area";
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(overlap(all[i].rect, all[j].rect)) << show(all[i]) << " overlaps " << show(all[j]);
    }
}

std::string caseName(const testing::TestParamInfo<LoadingLayout::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoadingLayout,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::Values("English", "German", "Vietnamese")),
                         caseName);

}  // namespace
