#include "shell/GameLoose.h"

#include "shell/PanelKit.h"
#include "shell/UICanvas.h"

namespace GameLoose {

using eng::Layout;
using namespace PanelKit;

eng::Node* build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameLoose", {860, 700});
    Headline(body, "GL_TankFull", "Tank full", 92);
    Picture(body, "Icon", Layout::centred({220, 220}, {0, -20}), "😵");
    PillButton(body, "btnReplay", Layout::at({0.5f, 1}, {420, 150}, {0, -60}), "G_Replay", "Replay", true,
               OnCanvas(&UICanvas::OnLooseReplayClick));
    return panel;
}

}  // namespace GameLoose
