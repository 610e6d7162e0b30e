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
#include "platform/storage/Prefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "shell/Tutorial.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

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

// Long enough for a panel's slide in (0.5 s) or out (0.25 s) to end.
constexpr double kSettle = 0.6;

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
    UICanvas& ui = *UICanvas::Instance;
    const eng::Node& canvas = *ui.node();
    ASSERT_FALSE(MultiLang::Languages.empty());
    for (const LangInfo& language : MultiLang::Languages) {
        MultiLang::SetLanguage(language.Code);
        const std::string where = language.Name + ", " + screen.size;
        checked = 0;

        ui.MoveToHomeNoSound();
        h.wait(kSettle);
        checkShown(canvas, where + ", home page");
        // The pack list with every pack open, the last pack's levels, and back home.
        ControlPlayerUser::Instance->player.MaxLevelUnlockted = 600;
        h.click("UICanvas/Home/rootParrent/homeUI/Level");
        h.wait(kSettle);
        checkShown(*ui.pnPack.get(), where + ", pack list");
        h.click("UICanvas/PackSelection/Body/Scroll/Content/PackItem9");
        h.wait(kSettle);
        checkShown(*ui.pnMap.get(), where + ", level list");
        h.key("escape");
        h.key("escape");
        h.wait(kSettle);
        // The unlock notice of each kind, the pack of the longest name on its card.
        for (int kind : {0, 1, 2}) {
            ui.ShowPopupReceive(nullptr, kind, 4);
            h.wait(kSettle);
            checkShown(*ui.popupReceive.get(), where + ", unlock notice of kind " + std::to_string(kind));
            ui.popupReceive.setActive(false);
        }
        // The inventory tab, its tile sets and its backgrounds, locked and open.
        const std::string inventory = "UICanvas/Home/rootParrent/InvenUI/Inventory/Tabs/";
        h.click("UICanvas/Home/rootParrent/btnButtonFunctions/btnInventory");
        checkShown(canvas, where + ", inventory tile sets");
        h.click(inventory + "btnThemes");
        checkShown(canvas, where + ", inventory backgrounds");
        h.click(inventory + "btnTiles");
        h.click("UICanvas/Home/rootParrent/btnButtonFunctions/btnHome");
        h.click("UICanvas/Home/btnPlay");
        h.wait(kSettle);
        checkShown(canvas, where + ", play screen");
        // A new player's first level shows the tutorial; its second step adds the tank's tip and the button.
        ui.TutorialNextStep(1);
        h.wait(Tutorial::kTypeSeconds + 0.1);
        checkShown(canvas, where + ", tutorial step 1");

        ui.ShowMessage(MultiLang::GetString("G_StoreDamaged", ""), {});
        h.wait(kSettle);
        checkShown(canvas, where + ", message");
        h.click("UICanvas/MessageInfor/Body/btnYes");
        h.wait(kSettle);

        // Each panel of the canvas in turn, over the play screen.
        for (const auto& child : canvas.children()) {
            eng::Node& panel = *child;
            if (panel.activeSelf() || &panel == ui.objHomepage.get()) continue;
            panel.setActive(true);
            h.wait(kSettle);
            checkShown(panel, where + ", " + panel.name());
            panel.setActive(false);
            h.wait(kSettle);
        }
        // The win panel filled in, its stars revealed and its coins landed.
        ui.ShowGameWin({7, 3, 9, 9});
        h.wait(4);
        checkShown(*ui.gameWin.get(), where + ", win panel filled in");
        ui.gameWin.setActive(false);

        // The panels filled in as they open, at their longest: the lose panel with the largest balance and
        // a seven-figure price, the booster offer with each booster's name.
        PlayerUser& player = ControlPlayerUser::Instance->player;
        player.coint = PlayerUser::kCountMax;
        player.reviveMoneyCount = 99'999;
        ui.ShowGameLoose({}, {}, {}, 0);
        h.wait(kSettle);
        checkShown(*ui.gameloose.get(), where + ", lose panel filled in");
        ui.gameloose.setActive(false);
        for (int booster : {1, 2, 3}) {
            ui.ShowUIBuyItem(booster, {}, {}, 0);
            h.wait(kSettle);
            checkShown(*ui.uiShuffle.get(), where + ", booster offer " + std::to_string(booster));
            ui.uiShuffle.setActive(false);
        }
        // The reward popup with seven-figure amounts: a chest, doubled, and a single reward; the daily
        // reward on the chest's day.
        RewardGame chest(RewardType::Chest, 9'999'999);
        for (int kind = 0; kind < 4; ++kind)
            chest.chest.listChest.emplace_back(static_cast<RewardType>(kind), 9'999'999);
        for (const RewardGame& r : {chest, RewardGame(RewardType::Shuffle, 9'999'999)}) {
            ui.ShowReward(r, {}, true);
            h.wait(kSettle);
            checkShown(*ui.showReward.get(),
                       where + ", reward popup of kind " + std::to_string(static_cast<int>(r.rewardType)));
            ui.showReward.setActive(false);
        }
        // The popup credits what it shows: the next language's play screen starts from the same counts.
        player.hintCount = player.undoCount = player.shufflecount = 99;
        h.engine().prefs->setInt("CurrentReward", 7);
        ui.Showdaily();
        h.wait(kSettle);
        checkShown(*ui.dailyreward.get(), where + ", daily reward on day 7");
        ui.dailyreward.setActive(false);
        // The lucky wheel resting, with its countdown.
        ControlPlayerUser::Instance->player.timeCountDownLuckywheel = 3725;
        ui.OnLuckyWheelClick({});
        h.wait(kSettle);
        checkShown(*ui.luckyWheel.get(), where + ", lucky wheel");
        ui.luckyWheel.setActive(false);
        EXPECT_GT(checked, 10) << where << ": the walk reached the labels";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LabelFit, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
