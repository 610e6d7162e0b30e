#include "shell/PlayControls.h"

#include <functional>
#include <string>

#include "board/BoardFit.h"
#include "board/LoadData.h"
#include "platform/ui/Build.h"
#include "shell/UICanvas.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace PlayControls {

namespace {

using eng::Color;
using eng::Layout;
using namespace Look;
using namespace PanelKit;

// The booster buttons stand on the bar's top 184 units; the bar stands this far up so that they clear the
// banner advertisement's strip along the bottom of the screen.
constexpr float kBannerClearance = 122;

// The time bar with its three stars at the thresholds of 1, 2 and 3 stars.
void TimeBar(eng::Node& hud, LoadData& controller) {
    eng::Image* fill = Track(hud, "sliderTime", Layout::at({0.5f, 0}, {800, 40}, {0, 250}),
                             Color::rgba255(255, 255, 255, 45), kGold);
    eng::Node& bar = *fill->node()->parent();
    auto* slider = bar.add<eng::Slider>();
    slider->interactable = false;
    slider->catchTaps = false;
    slider->fillRect = fill->node();
    slider->setValue(1, false);
    Picture(bar, "Clock", Layout::at({0, 0.5f}, {84, 84}, {-70, 0}), Glyph::kClock);
    const float at[3] = {0.2f, 0.45f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        eng::Image* on =
            Star(bar, "Star" + std::to_string(i), {{at[i], 0.5f}, {at[i], 0.5f}, {0.5f, 0.5f}, {86, 86}, {}},
                 Color::rgba255(40, 28, 80, 170));
        controller.objStar.push_back(on->node());
    }
    controller.sliderTime = &bar;
}

// A booster button with its icon, its caption and its count badge; answers the count.
eng::NodeRef Booster(eng::Node& bar, const char* name, float x, const char* glyph, const char* key,
                     const char* english, std::function<void()> onClick) {
    eng::Node& n = *IconButton(bar, name, Layout::at({0.5f, 0}, {220, 184}, {x, 0}), glyph, key, english,
                               std::move(onClick))
                        ->node();
    eng::Image* badge =
        eng::ui::image(n, "Badge", Layout::at({1, 0}, {64, 64}, {14, -14}), Color::rgba255(232, 72, 96));
    badge->cornerRadius = 32;
    return Text(*badge->node(), "Count", Layout::stretch(0, 0, 0, 3), "+", 32, kInk, true)->node();
}

// The pause button at the HUD's left: the pause panel over the paused game.
void PauseButton(eng::Node& hud) {
    eng::Node& n = *Plate(hud, "btnPause", Layout::at({0, 0}, {140, 140}, {50, 55}), kCream,
                          Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 40)
                        ->node();
    n.add<eng::Button>()->onClick.add(OnCanvas(&UICanvas::ShowGamePause));
    Picture(n, "Icon", Layout::centred({84, 84}), Glyph::kPause);
}

}  // namespace

eng::Node* build(eng::Node& canvas, LoadData& controller) {
    eng::Node* controls = eng::ui::element(canvas, "GamePlayUI", Layout::stretch());
    // As high as the board's fit keeps clear (BoardFit::kTopBar).
    eng::Node* hud = eng::ui::element(*controls, "Hud", Layout::top(BoardFit::kTopBar));
    eng::Node* plate = Plate(*hud, "LevelPlate", Layout::at({0.5f, 0}, {300, 150}, {0, 50}),
                             Color::rgba255(120, 92, 200, 235), Color::rgba255(86, 60, 160, 235),
                             Color::rgba255(255, 201, 77, 200), 40)
                           ->node();
    Localised(*plate, "Caption", Layout::at({0.5f, 0}, {280, 50}, {0, 16}), "G_Level", "Level", 34, kSoft);
    controller.txtLevel =
        Text(*plate, "txtLevel", Layout::at({0.5f, 0}, {280, 80}, {0, 58}), "1", 66, kInk, true)->node();
    TimeBar(*hud, controller);
    PauseButton(*hud);

    eng::Node* bar = eng::ui::element(*controls, "Boosters", Layout::bottom(214, kBannerClearance));
    controller.txtUndo = Booster(*bar, "btnUndo", -270, Glyph::kUndo, "GP_Undo", "Undo",
                                 PanelPress::On(controller, &LoadData::OnUnDoClick));
    controller.txtHint = Booster(*bar, "btnHint", 0, Glyph::kHint, "GP_Hints", "Hints",
                                 PanelPress::On(controller, &LoadData::OnHintClick));
    controller.txtShuffle = Booster(*bar, "btnShuffle", 270, Glyph::kShuffle, "GP_Shuffle", "Shuffle",
                                    PanelPress::On(controller, &LoadData::OnShuffleClick));
    return controls;
}

}  // namespace PlayControls
