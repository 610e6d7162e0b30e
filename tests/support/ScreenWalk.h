#pragma once
// A walk through the game's screens and panels, each shown long enough for its slide to end and its pictures
// to be made, and filled in at its longest: the home page, the pack and level lists, the unlock notices, the
// inventory's tabs, the first level with its tutorial, a message, every panel of the canvas in turn, the win
// and lose panels, the booster offers, the reward popups with seven-figure amounts, the daily reward on the
// chest's day, the lucky wheel with its countdown. The walk starts from wherever the run is, once its
// start is over (the canvas is up), and can be walked again on the same run, in another language say.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "localisation/MultiLang.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "shell/Tutorial.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace test {

// `atStop` is called at each stop with the node to look at (the canvas, or the panel that just opened) and
// what the stop shows ("home page", "booster offer 2", ...).
inline void WalkTheScreens(Harness& h,
                           const std::function<void(const eng::Node&, const std::string&)>& atStop) {
    // Long enough for a panel's slide in (0.5 s) or out (0.25 s) to end.
    constexpr double kSettle = 0.6;
    ASSERT_NE(UICanvas::Instance, nullptr) << "the canvas is not up";
    UICanvas& ui = *UICanvas::Instance;
    const eng::Node& canvas = *ui.node();
    PlayerUser& player = ControlPlayerUser::Instance->player;

    ui.MoveToHomeNoSound();
    h.wait(kSettle);
    atStop(canvas, "home page");
    // The pack list with every pack open, the last pack's levels, and back home.
    player.MaxLevelUnlockted = 600;
    h.click("UICanvas/Home/rootParrent/homeUI/Level");
    h.wait(kSettle);
    atStop(*ui.pnPack.get(), "pack list");
    h.click("UICanvas/PackSelection/Body/Scroll/Content/PackItem9");
    h.wait(kSettle);
    atStop(*ui.pnMap.get(), "level list");
    h.key("escape");
    h.key("escape");
    h.wait(kSettle);
    // The unlock notice of each kind, the pack of the longest name on its card.
    for (int kind : {0, 1, 2}) {
        ui.ShowPopupReceive(nullptr, kind, 4);
        h.wait(kSettle);
        atStop(*ui.popupReceive.get(), "unlock notice of kind " + std::to_string(kind));
        ui.popupReceive.setActive(false);
    }
    // The inventory tab, its tile sets and its backgrounds, locked and open, each looked at as the tab
    // opens and then left up for a while, so that its pictures are drawn.
    const std::string inventory = "UICanvas/Home/rootParrent/InvenUI/Inventory/Tabs/";
    h.click("UICanvas/Home/rootParrent/btnButtonFunctions/btnInventory");
    atStop(canvas, "inventory tile sets");
    h.wait(kSettle);
    h.click(inventory + "btnThemes");
    atStop(canvas, "inventory backgrounds");
    h.wait(kSettle);
    h.click(inventory + "btnTiles");
    h.click("UICanvas/Home/rootParrent/btnButtonFunctions/btnHome");
    h.click("UICanvas/Home/btnPlay");
    h.wait(kSettle);
    atStop(canvas, "play screen");
    // A new player's first level shows the tutorial; its second step adds the tank's tip and the button.
    ui.TutorialNextStep(1);
    h.wait(Tutorial::kTypeSeconds + 0.1);
    atStop(canvas, "tutorial step 1");

    ui.ShowMessage(MultiLang::GetString("G_StoreDamaged", ""), {});
    h.wait(kSettle);
    atStop(canvas, "message");
    h.click("UICanvas/MessageInfor/Body/btnYes");
    h.wait(kSettle);

    // Each panel of the canvas in turn, over the play screen.
    for (const auto& child : canvas.children()) {
        eng::Node& panel = *child;
        if (panel.activeSelf() || &panel == ui.objHomepage.get()) continue;
        panel.setActive(true);
        h.wait(kSettle);
        atStop(panel, panel.name());
        panel.setActive(false);
        h.wait(kSettle);
    }
    // The win panel filled in, its stars revealed and its coins landed.
    ui.ShowGameWin({7, 3, 9, 9});
    h.wait(4);
    atStop(*ui.gameWin.get(), "win panel filled in");
    ui.gameWin.setActive(false);

    // The panels filled in as they open, at their longest: the lose panel with the largest balance and a
    // seven-figure price, the booster offer with each booster's name.
    player.coint = PlayerUser::kCountMax;
    player.reviveMoneyCount = 99'999;
    ui.ShowGameLoose({}, {}, {}, 0);
    h.wait(kSettle);
    atStop(*ui.gameloose.get(), "lose panel filled in");
    ui.gameloose.setActive(false);
    for (int booster : {1, 2, 3}) {
        ui.ShowUIBuyItem(booster, {}, {}, 0);
        h.wait(kSettle);
        atStop(*ui.uiShuffle.get(), "booster offer " + std::to_string(booster));
        ui.uiShuffle.setActive(false);
    }
    // The reward popup with seven-figure amounts: a chest, doubled, and a single reward; the daily reward on
    // the chest's day.
    RewardGame chest(RewardType::Chest, 9'999'999);
    for (int kind = 0; kind < 4; ++kind)
        chest.chest.listChest.emplace_back(static_cast<RewardType>(kind), 9'999'999);
    for (const RewardGame& r : {chest, RewardGame(RewardType::Shuffle, 9'999'999)}) {
        ui.ShowReward(r, {}, true);
        h.wait(kSettle);
        atStop(*ui.showReward.get(),
               "reward popup of kind " + std::to_string(static_cast<int>(r.rewardType)));
        ui.showReward.setActive(false);
    }
    // The popup credits what it shows: a walk after this one finds the play screen's badges at the same
    // counts.
    player.hintCount = player.undoCount = player.shufflecount = 99;
    h.engine().prefs->setInt("CurrentReward", 7);
    ui.Showdaily();
    h.wait(kSettle);
    atStop(*ui.dailyreward.get(), "daily reward on day 7");
    ui.dailyreward.setActive(false);
    // The lucky wheel resting, with its countdown.
    player.timeCountDownLuckywheel = 3725;
    ui.OnLuckyWheelClick({});
    h.wait(kSettle);
    atStop(*ui.luckyWheel.get(), "lucky wheel");
    ui.luckyWheel.setActive(false);
}

}  // namespace test
