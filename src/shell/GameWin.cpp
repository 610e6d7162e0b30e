/*
 * Builds the win panel and pays out a won game. InitReward credits the coins and the result to the
 * player, saves, then writes the title, amount and stars into nodes that build has made, finding
 * them by path. Each call pays out again, so it must run once per win. Both buttons hide the panel
 * first, then pass control to the canvas or to the board's loader.
 */
#include "shell/GameWin.h"

#include <string>

#include "board/LoadData.h"
#include "localisation/MultiLang.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "profile/ControlPlayerUser.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/PanelKit.h"
#include "shell/PanelPress.h"
#include "shell/ReviewGame.h"
#include "shell/UICanvas.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

// The paths follow the node names given in build, so a node renamed there must be renamed in the
// callers here too.
void SetText(eng::Node& panel, const char* path, const std::string& text) {
    eng::setLabelText(panel.find(path), text);
}

}  // namespace

void GameWin::onEnable() {
    // The callback reads the fields when it is called, so registering before InitReward has filled
    // them is fine. It captures this, which is why onDisable takes it out again.
    UICanvas::RegisterPanelState(*node(), "GameWin", [this] {
        return nlohmann::ordered_json{{"level", level_}, {"star", star_}, {"coin", coin_}};
    });
}

void GameWin::onDisable() {
    UICanvas::RemovePanelState(*node());
}

void GameWin::InitReward(const ResultPlaying& r) {
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    // The reward is worked out while the profile is still as it was before this win; AddCoin and
    // AddResult change it below.
    coin_ = UICanvas::CoinsFor(owner->player, r);
    star_ = r.star;
    level_ = r.mapID;
    owner->AddCoin(coin_);
    owner->AddResult(r);
    // The selection moves on by one and stops at kMaxLevel: winning with the last level selected
    // leaves it there. It must come before SaveData to be part of the same save.
    if (owner->player.LevelSelected < LoadData::kMaxLevel) ++owner->player.LevelSelected;
    owner->SaveData();
    Analytics::SendCompleteMapEvent("Map" + std::to_string(r.mapID));
    if (ReviewGame::Instance) ReviewGame::Instance->ShowReview();
    SetText(*node(), "Body/txtTitle", MultiLang::GetString("G_Level", "Level /s/", r.mapID));
    SetText(*node(), "Body/Coin/txtCoin", std::string("+").append(std::to_string(coin_)));
    // Each star is switched both on and off, since the panel is reused: with two stars, Star0 and
    // Star1 light up and Star2 goes dark, whatever the last win showed.
    for (int i = 0; i < 3; ++i)
        if (eng::Node* s = node()->find("Body/Stars/Star" + std::to_string(i) + "/On"))
            s->setActive(i < r.star);
}

void GameWin::ButtonHomeClick() {
    Click();
    node()->setActive(false);
    if (UICanvas::Instance) UICanvas::Instance->MoveToHomeNoSound();
}

void GameWin::ButtonNextClick() {
    Click();
    node()->setActive(false);
    if (!LoadData::Instance) return;
    // The old map is cleared before the next one is loaded.
    LoadData::Instance->CleanMap();
    LoadData::Instance->LoadMapAsset();
}

GameWin* GameWin::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameWin", {920, 820});
    auto* win = panel->add<GameWin>();
    win->tranAnim = &body;
    Headline(body, "GW_YouWin", "You win!", 96);
    Text(body, "txtTitle", Layout::at({0.5f, 0}, {800, 70}, {0, 180}), "Level 1", 52,
         Color::rgba255(120, 96, 160));
    // The three stars stand at x = -190, 0 and 190, with the middle one 30 units higher.
    eng::Node* stars = eng::ui::element(body, "Stars", Layout::at({0.5f, 0}, {600, 180}, {0, 270}));
    for (int i = 0; i < 3; ++i)
        Star(*stars, "Star" + std::to_string(i),
             Layout::centred({160, 160}, {(i - 1) * 190.0f, i == 1 ? -20.0f : 10.0f}),
             Color::rgba255(90, 70, 120, 90));
    eng::Node* coin = eng::ui::element(body, "Coin", Layout::at({0.5f, 0}, {400, 90}, {0, 480}));
    Picture(*coin, "Icon", Layout::at({0, 0.5f}, {84, 84}, {80, 0}), "🪙");
    Text(*coin, "txtCoin", Layout::stretch(170, 0, 0, 0), "+0", 64, Color::rgba255(200, 130, 20), true)
        ->hAlign = eng::HAlign::Left;
    PillButton(body, "btnHome", Layout::at({0.5f, 1}, {400, 140}, {-215, -50}), "G_Home", "Home", false,
               On(*win, &GameWin::ButtonHomeClick));
    PillButton(body, "btnNext", Layout::at({0.5f, 1}, {400, 140}, {215, -50}), "G_Next", "Next", true,
               On(*win, &GameWin::ButtonNextClick));
    return win;
}
