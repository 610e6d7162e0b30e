/*
 * Makes a level tile once and refills it for whichever level it has to show. build lays out the
 * picture, number tag, star row and lock and keeps their nodes in the item; InitItem writes one
 * level's data from the profile into those nodes; a tap goes through OnMapClick, which relies on
 * the level and isUnlock that InitItem left. The picture comes separately, through the callback
 * handed to LevelIcons.
 */
#include "progression/MapItem.h"

#include <utility>

#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/LevelIcons.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;

}  // namespace

void MapItem::InitItem(int mapID, std::function<void()> onSelect, LevelIcons& icons) {
    OnselectMap = std::move(onSelect);
    level = mapID;
    const int n = mapID + 1;
    eng::setLabelText(txtLevel.get(), std::to_string(n));
    // Hidden until its picture comes: an image without one would be a plain square.
    imgIconBackground.setActive(false);
    // The callback holds a reference to the picture's node, not the tile, and looks it up on
    // arrival, so a picture for a node that is gone is dropped. A null picture leaves the image
    // hidden.
    icons.Request(
        n,
        [icon = imgIconBackground](eng::TexturePtr picture) {
            eng::Node* node = icon.get();
            auto* img = node ? node->get<eng::Image>() : nullptr;
            if (!img) return;
            img->texture = std::move(picture);
            node->setActive(img->texture != nullptr);
        },
        node()->watch());
    const ControlPlayerUser* owner = ControlPlayerUser::Instance;
    // MaxLevelUnlockted counts levels from 1 and mapID from 0, so with 5 the indices 0 to 4 are
    // open, which are levels 1 to 5. Without a profile the tile stays locked.
    isUnlock = owner && mapID < owner->player.MaxLevelUnlockted;
    obLock.setActive(!isUnlock);
    const int s = owner ? owner->GetStartByLevel(n) : 0;
    // Each star is set either way, so a refilled tile loses the stars of its former level: with s
    // = 2, stars 0 and 1 show and star 2 is hidden.
    for (std::size_t j = 0; j < stars.size(); ++j) stars[j].setActive(static_cast<int>(j) < s);
}

void MapItem::OnMapClick(int) {
    if (!isUnlock) return;
    // Stored before the callback runs, so that the callback already finds the tapped level
    // selected.
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->player.LevelSelected = level + 1;
    if (OnselectMap) OnselectMap();
}

MapItem* MapItem::build(eng::Node& parent, std::string name, const Layout& layout) {
    eng::Node& tile = *Plate(parent, std::move(name), layout, Look::kCream, Color::rgba255(238, 222, 196),
                             Color::rgba255(180, 140, 90), 34)
                           ->node();
    auto* item = tile.add<MapItem>();
    // The handler captures item as a raw pointer, so it checks the tile's watch first and does
    // nothing once the tile is gone.
    tile.add<eng::Button>()->onClick.add([item, life = tile.watch()] {
        if (!eng::expired(life)) item->OnMapClick(0);
    });
    const float w = layout.size.x;
    eng::Image* icon = eng::ui::image(tile, "imgIconBackground",
                                      Layout::at({0.5f, 0}, {w - 40, w - 40}, {0, 14}), Color::white());
    icon->preserveAspect = true;
    item->imgIconBackground = icon->node();

    // The number on a violet tag across the picture's foot, the stars beneath it.
    eng::Node& tag =
        *Plate(tile, "Tag", Layout::at({0.5f, 0}, {w * 0.62f, 64}, {0, w - 62}),
               Color::rgba255(150, 118, 230), Color::rgba255(104, 72, 190), Color::rgba255(62, 40, 130), 32)
             ->node();
    eng::Label* number = Text(tag, "txtLevel", Layout::stretch(6, 0, 6, 4), "1", 44, Look::kInk, true);
    number->wordWrap = false;
    item->txtLevel = number->node();
    eng::Node* row = eng::ui::element(tile, "Stars", Layout::at({0.5f, 1}, {3 * 54.0f, 54}, {0, -12}));
    for (int j = 0; j < 3; ++j) {
        eng::Image* on =
            Star(*row, "Star" + std::to_string(j), Layout::at({0, 0.5f}, {50, 50}, {j * 54.0f, 0}),
                 Color::rgba255(120, 96, 160, 90));
        item->stars.emplace_back(on->node());
    }

    // Closed: the tile dimmed, a lock over its picture.
    eng::Node* lock = eng::ui::element(tile, "obLock", Layout::stretch());
    eng::ui::image(*lock, "Veil", Layout::stretch(4), Color::rgba255(60, 44, 100, 130))->cornerRadius = 30;
    // Centres the lock on the picture, which starts 14 below the top and is w - 40 high: for w =
    // 220 the middle is at 90 + 14 = 104, and taking off half the lock's 96 gives 56.
    Picture(*lock, "Icon", Layout::at({0.5f, 0}, {96, 96}, {0, (w - 40) / 2 + 14 - 48}), Glyph::kLock);
    item->obLock = lock;
    return item;
}
