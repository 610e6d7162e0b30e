// Every label the game shows fits, in every language and on every screen shape: on the home page and its
// inventory tab, on the play screen with a level, in a message, in each panel of the canvas in turn and in
// the panels filled in as they open (the lose panel, the booster offer for each booster), the lines of each
// shown label lie inside the label's rectangle, and the label inside the plate or control it sits on (the
// screen for a label that sits on nothing). Text is measured with the labels' own layout, nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "localisation/MultiLang.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"
#include "support/ScreenWalk.h"

namespace {

struct Screen {
    const char* name;
    const char* size;
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.size;
}

const Screen kScreens[] = {{"9x16", "1080x1920"}, {"9x20", "1080x2400"}, {"3x4", "1440x1920"}};

// A rectangle of a node's own units on the canvas (its bounding box there).
eng::Rect onCanvas(const eng::Node& node, const eng::Rect& r) {
    const eng::Affine2 m = eng::placementOf(node).toCanvas;
    const eng::Vec2 corners[] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                                 m.apply({r.x + r.w, r.y + r.h})};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

eng::Rect ownRect(const eng::Node& node) {
    return onCanvas(node, eng::placementOf(node).rect);
}

// Inside, give or take the rounding of a layout.
bool inside(const eng::Rect& r, const eng::Rect& area) {
    constexpr float kSlack = 0.5f;
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.w <= area.x + area.w + kSlack &&
           r.y + r.h <= area.y + area.h + kSlack;
}

std::string show(const eng::Rect& r) {
    const auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    // Appended piece by piece: GCC 12 warns of a false overlapping copy on "(" + ...
    std::string s = "(";
    s.append(n(r.x)).append(", ").append(n(r.y)).append(", ").append(n(r.w)).append(" x ").append(n(r.h));
    return s.append(")");
}

// What a label is drawn on: the nearest node above it with a picture or a control of its own.
const eng::Node* base(const eng::Node& label) {
    for (const eng::Node* n = label.parent(); n; n = n->parent())
        if (n->get<eng::Image>() || n->get<eng::Control>()) return n;
    return nullptr;
}

class LabelFit : public testing::TestWithParam<Screen> {
protected:
    // Checks every shown label under `root`; `where` names the language, the screen and the state.
    void checkShown(const eng::Node& root, const std::string& where) {
        const eng::Rect screen{0, 0, eng::canvasSize().x, eng::canvasSize().y};
        std::vector<const eng::Node*> todo{&root};
        while (!todo.empty()) {
            const eng::Node* n = todo.back();
            todo.pop_back();
            if (!n->activeSelf()) continue;
            for (const auto& c : n->children()) todo.push_back(c.get());
            const auto* label = n->get<eng::Label>();
            if (!label || label->plainText().empty()) continue;
            ++checked;
            const std::string what = where + ", " + n->path() + " \"" + label->plainText() + "\"";
            const eng::Rect own = ownRect(*n);
            const eng::Rect lines = onCanvas(*n, label->textRect());
            EXPECT_TRUE(inside(lines, own))
                << what << ": its lines " << show(lines) << " leave its rectangle " << show(own)
                << " at font size " << label->fittedSize();
            const eng::Node* under = base(*n);
            const eng::Rect area = under ? ownRect(*under) : screen;
            EXPECT_TRUE(inside(own, area)) << what << ": its rectangle " << show(own) << " leaves "
                                           << (under ? under->path() : "the screen") << " " << show(area);
        }
    }

    int checked = 0;
};

TEST_P(LabelFit, EveryShownLabelFitsItsRectangleAndWhatItSitsOnInEveryLanguage) {
    const Screen& screen = GetParam();
    test::Harness h({"--size", screen.size});
    h.wait(5.1);
    ASSERT_NE(UICanvas::Instance, nullptr);
    ASSERT_FALSE(MultiLang::Languages.empty());
    for (const LangInfo& language : MultiLang::Languages) {
        MultiLang::SetLanguage(language.Code);
        const std::string where = language.Name + ", " + screen.size;
        checked = 0;

        test::WalkTheScreens(h, [&](const eng::Node& node, const std::string& stop) {
            checkShown(node, where + ", " + stop);
        });
        EXPECT_GT(checked, 10) << where << ": the walk reached the labels";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LabelFit, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
