#include "shell/HomePage.h"

#include <string>

#include "board/CardArt.h"
#include "board/TileSet.h"
#include "platform/ui/Build.h"
#include "shell/Look.h"
#include "shell/PanelKit.h"
#include "shell/UICanvas.h"

namespace HomePage {

namespace {

using eng::Color;
using eng::Layout;
using eng::Vec2;
using namespace Look;
using namespace PanelKit;

// Three tiles leaning on each other, drawn with the card art of the game.
void TileStack(eng::Node& home) {
    const CardBodyStyle style;
    const eng::TexturePtr body = CardArt::Body(style, 220);
    const eng::TexturePtr shadow = CardArt::Shadow(style, 220);
    struct Tile {
        const char* face;
        Vec2 at;
        float angle;
    };
    const Tile tiles[] = {{"🍇", {-190, 40}, 12}, {"🍋", {190, 40}, -12}, {"🍎", {0, -10}, 0}};
    int i = 0;
    for (const Tile& t : tiles) {
        eng::Node* n =
            eng::ui::element(home, "Tile" + std::to_string(i++), Layout::centred({220, 220}, t.at));
        n->setLocalRotation(t.angle);
        eng::ui::image(*n, "Shadow", Layout::centred({220 * 1.24f, 220 * 1.24f}, {8, 16}), Color::white(),
                       shadow);
        eng::ui::image(*n, "Body", Layout::stretch(), Color::white(), body);
        Picture(*n, "Face", Layout::centred({150, 150}, {0, -8}), t.face);
    }
}

}  // namespace

eng::Node* build(eng::Node& canvas, UICanvas& ui) {
    eng::Node* home = eng::ui::element(canvas, "Home", Layout::stretch());
    GameTitle(*home, -560);
    eng::Node* stack = eng::ui::element(*home, "Stack", Layout::centred({700, 360}, {0, -80}));
    TileStack(*stack);
    ui.txtHomeLevel =
        Text(*home, "txtLevel", Layout::centred({900, 100}, {0, 250}), "Level 1", 68, kSoft, true)->node();
    PillButton(*home, "btnPlay", Layout::centred({560, 180}, {0, 440}), "G_Play", "Play", true,
               OnCanvas(&UICanvas::OnPlayClick));
    return home;
}

}  // namespace HomePage
