/*
 * Builds the card of one pack and fills it with that pack's picture, name and level range. build
 * makes the nodes and leaves both labels empty, so InitItem has to run before the card shows
 * anything; it can be called again for another pack, since it overwrites all three parts.
 */
#include "progression/PackUnlock.h"

#include <utility>

#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/PackCatalogue.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;

}  // namespace

void PackUnlock::InitItem(const PathInfor& pack) {
    if (eng::Node* n = imgIconBackground.get())
        if (auto* img = n->get<eng::Image>()) img->texture = PackCatalogue::Picture(pack.imgBackground);
    eng::setLabelText(txtName.get(), PackCatalogue::Name(pack));
    eng::setLabelText(txtLevel.get(), PackCatalogue::Levels(pack.pacckID));
}

PackUnlock* PackUnlock::build(eng::Node& parent, std::string name, const Layout& layout) {
    // The picture large in its frame, the name and the levels on a band along its foot.
    eng::Node* card = eng::ui::element(parent, std::move(name), layout);
    auto* item = card->add<PackUnlock>();
    eng::Image* frame = eng::ui::image(*card, "Frame", Layout::stretch(), Color::rgba255(196, 160, 110));
    frame->cornerRadius = 30;
    item->imgIconBackground =
        eng::ui::image(*frame->node(), "imgIconBackground", Layout::stretch(8), Color::white())->node();
    // The width is the frame's less 16 and the foot is raised by 8, so the band keeps to the
    // picture's own inset of 8 at both sides and below.
    eng::Image* band =
        eng::ui::image(*frame->node(), "Band", {{0, 1}, {1, 1}, {0.5f, 1}, {-16, 130}, {0, -8}},
                       Color::rgba255(46, 30, 92, 200));
    item->txtName = Text(*band->node(), "txtName", Layout::top(74, 6), "", 50, Look::kInk, true)->node();
    item->txtLevel =
        Text(*band->node(), "txtLevel", Layout::bottom(50, 6), "", 36, Look::kGold, true)->node();
    return item;
}
