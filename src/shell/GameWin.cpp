#include "shell/GameWin.h"

#include <string>

#include "platform/ui/Build.h"
#include "shell/PanelKit.h"
#include "shell/UICanvas.h"

namespace GameWin {

using eng::Color;
using eng::Layout;
using namespace PanelKit;

eng::Node* build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameWin", {920, 820});
    Headline(body, "GW_YouWin", "You win!", 96);
    Text(body, "txtTitle", Layout::at({0.5f, 0}, {800, 70}, {0, 180}), "Level 1", 52,
         Color::rgba255(120, 96, 160));
    eng::Node* stars = eng::ui::element(body, "Stars", Layout::at({0.5f, 0}, {600, 180}, {0, 270}));
    for (int i = 0; i < 3; ++i)
        Star(*stars, "Star" + std::to_string(i),
             Layout::centred({160, 160}, {(i - 1) * 190.0f, i == 1 ? -20.0f : 10.0f}),
             Color::rgba255(90, 70, 120, 90));
    eng::Node* coin = eng::ui::element(body, "Coin", Layout::at({0.5f, 0}, {400, 90}, {0, 480}));
    Picture(*coin, "Icon", Layout::at({0, 0.5f}, {84, 84}, {80, 0}), "🪙");
    Text(*coin, "txtCoin", Layout::stretch(170, 0, 0, 0), "+0", 64, Color::rgba255(200, 130, 20), true)
        ->hAlign = eng::HAlign::Left;
    PillButton(body, "btnReplay", Layout::at({0.5f, 1}, {400, 140}, {-215, -50}), "G_Replay", "Replay", false,
               OnCanvas(&UICanvas::OnWinReplayClick));
    PillButton(body, "btnNext", Layout::at({0.5f, 1}, {400, 140}, {215, -50}), "G_Next", "Next", true,
               OnCanvas(&UICanvas::OnWinNextClick));
    return panel;
}

}  // namespace GameWin
