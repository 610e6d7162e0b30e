/*
 * Makes a pack's card once and fills it from the pack's catalogue entry and the profile. build
 * keeps the nodes whose content changes, and InitItem writes the picture, words, star total, lock
 * and trophy into them, so it can be run again whenever the profile has moved on. OnPackClick
 * works from what the last InitItem stored: the entry, the lock state and the callback.
 */
#include "progression/PackItem.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/PackCatalogue.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;

}  // namespace

void PackItem::InitItem(const PathInfor& pack, std::function<void()> onSelect, bool _isUnlock) {
    // A copy, so a later tap does not depend on the caller's entry still being there.
    p = pack;
    OnSelectPack = std::move(onSelect);
    isUnlock = _isUnlock;
    if (eng::Node* n = imgIconBackground.get())
        if (auto* img = n->get<eng::Image>()) img->texture = PackCatalogue::Picture(pack.imgBackground);
    const ControlPlayerUser* owner = ControlPlayerUser::Instance;
    // Without a profile the card reads 0/180, and the trophy below stays hidden too.
    const int stars = owner ? owner->GetTotalStartInpack(pack.pacckID) : 0;
    eng::setLabelText(txtTotalStart.get(), std::to_string(stars) + "/" + std::to_string(kMaxStars));
    eng::setLabelText(txtName.get(), PackCatalogue::Name(pack));
    eng::setLabelText(txtLevel.get(), PackCatalogue::Levels(pack.pacckID));
    objLock.setActive(!isUnlock);
    obComplete.setActive(owner && owner->FinishPack(pack.pacckID));
}

void PackItem::OnPackClick() {
    eng::log().info("pack click" + std::to_string(p.pacckID));
    // Comes before the lock test, so a closed card also answers the tap with a click, though
    // nothing is selected.
    PanelPress::Click();
    if (!isUnlock) return;
    // Set before the callback, because the level list it opens reads Packselected to choose its
    // tiles.
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->player.Packselected = p.pacckID;
    if (OnSelectPack) OnSelectPack();
}

PackItem* PackItem::build(eng::Node& parent, std::string name, const Layout& layout) {
    eng::Node& card = *Plate(parent, std::move(name), layout, Look::kCream, Color::rgba255(244, 232, 212),
                             Color::rgba255(196, 160, 110), 44)
                           ->node();
    auto* item = card.add<PackItem>();
    card.add<eng::Button>()->onClick.add(PanelPress::On(*item, &PackItem::OnPackClick));

    // The picture in a frame at the left, the words and the stars at the right.
    const float h = layout.size.y;
    // The picture is 16:9 and 90 shorter than the card: a card 300 high gives 210 by about 373. h
    // is a float, so the division keeps its fraction.
    const eng::Vec2 picture{(h - 90) * 16 / 9, h - 90};
    eng::Image* frame =
        eng::ui::image(card, "Frame", Layout::at({0, 0.5f}, picture + eng::Vec2{12, 12}, {22, 0}),
                       Color::rgba255(196, 160, 110));
    frame->cornerRadius = 22;
    // The frame is 12 larger than the picture each way, so an inset of 6 on each side gives the
    // image exactly the picture's size.
    eng::Image* img = eng::ui::image(*frame->node(), "imgIconBackground", Layout::stretch(6), Color::white());
    item->imgIconBackground = img->node();

    // Where the words begin: the frame's margin of 22, the picture, the frame's extra 12 and a gap
    // of 30, about 437 for a card 300 high.
    const float left = 22 + picture.x + 12 + 30;
    // The anchors span the card's width, so the negative width is what is taken off it: the text
    // starts at left and ends 30 before the right edge. On a card 940 wide that leaves about 473.
    // The level range below is laid out the same way.
    eng::Label* title =
        Text(card, "txtName", {{0, 0}, {1, 0}, {0, 0}, {-left - 30, 80}, {left, 34}}, "", 52, kDeep, true);
    title->hAlign = eng::HAlign::Left;
    item->txtName = title->node();
    eng::Label* levels = Text(card, "txtLevel", {{0, 0}, {1, 0}, {0, 0}, {-left - 30, 56}, {left, 118}}, "",
                              38, Color::rgba255(120, 96, 160));
    levels->hAlign = eng::HAlign::Left;
    item->txtLevel = levels->node();
    eng::Node& stars =
        *Plate(card, "Stars", {{0, 1}, {0, 1}, {0, 1}, {260, 76}, {left, -30}}, Color::rgba255(88, 62, 150),
               Color::rgba255(62, 40, 118), Color::rgba255(40, 24, 84), 38)
             ->node();
    Picture(stars, "Icon", Layout::at({0, 0.5f}, {58, 58}, {12, 0}), kStar);
    eng::Label* total =
        Text(stars, "txtTotalStart", Layout::stretch(78, 4, 14, 6), "0/180", 40, Look::kGold, true);
    total->wordWrap = false;
    item->txtTotalStart = total->node();

    // Every level won: a trophy on a gold disc over the picture's corner.
    eng::Node& complete =
        *Plate(card, "obComplete", Layout::at({0, 0}, {110, 110}, {-8, -8}), Color::rgba255(255, 216, 110),
               Color::rgba255(243, 166, 38), Color::rgba255(176, 104, 18), 55)
             ->node();
    Picture(complete, "Icon", Layout::centred({70, 70}), Glyph::kTrophy);
    // Hidden until InitItem finds the pack finished.
    complete.setActive(false);
    item->obComplete = &complete;

    // Closed: the card dimmed, a lock over its picture.
    eng::Node* lock = eng::ui::element(card, "objLock", Layout::stretch());
    eng::ui::image(*lock, "Veil", Layout::stretch(4), Color::rgba255(60, 44, 100, 120))->cornerRadius = 40;
    // Centres the lock on the framed picture: the frame's margin plus half of what its width
    // leaves beside a lock of 120. For a card 300 high that is 22 + (373 + 12 - 120) / 2, about
    // 155.
    Picture(*lock, "Icon", Layout::at({0, 0.5f}, {120, 120}, {22 + (picture.x + 12 - 120) / 2, 0}),
            Glyph::kLock);
    item->objLock = lock;
    return item;
}
