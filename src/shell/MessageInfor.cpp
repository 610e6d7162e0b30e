#include "shell/MessageInfor.h"

#include "shell/PanelKit.h"
#include "shell/UICanvas.h"

namespace MessageInfor {

using eng::Layout;
using namespace PanelKit;

eng::Node* build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "MessageInfor", {820, 520});
    Text(body, "txtContent", Layout::stretch(60, 60, 60, 200), "", UICanvas::kMessageFontSize, kDeep, true);
    PillButton(body, "btnYes", Layout::at({0.5f, 1}, {320, 140}, {0, -50}), "", "OK", true,
               OnCanvas(&UICanvas::OnMessageYesClick));
    return panel;
}

}  // namespace MessageInfor
