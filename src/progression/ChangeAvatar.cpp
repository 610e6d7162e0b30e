/*
 * Builds the avatar chooser and lets a tap change the profile at once. build creates the panel
 * with an empty rootItems, start fills it with one item per avatar, and ShowChangeAvatar opens it;
 * a tap travels from the item's button through OnItemClick to OnSelectItem, which writes the
 * profile. The choice lives in the profile's avartarID, and the marks follow it. leaving_ spans
 * the closing, from OnCloseClick to the next ShowChangeAvatar, and no choice is taken in that
 * time.
 */
#include "progression/ChangeAvatar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "profile/ControlPlayerUser.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using eng::Vec2;
using namespace PanelKit;
using PanelPress::On;

constexpr int kColumns = 4;
constexpr float kAvatar = 170;
constexpr float kGap = 34;

int Chosen() {
    return ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.avartarID : 0;
}

// Avatar i of `count` in rows of kColumns, each row centred across the grid.
Layout Place(int i, int count) {
    const int row = i / kColumns;
    // The last row may be short and is centred by its own length: with 10 avatars, number 9 is in
    // row 2 with inRow 2, so x = (1 - 0.5) * 204 = 102 and y = 408, while number 8 sits at x =
    // -102.
    const int inRow = std::min(kColumns, count - row * kColumns);
    const float step = kAvatar + kGap;
    const float x = (static_cast<float>(i % kColumns) - static_cast<float>(inRow - 1) / 2) * step;
    return Layout::at({0.5f, 0}, {kAvatar, kAvatar}, {x, static_cast<float>(row) * step});
}

AvatarItem* Item(eng::Node& parent, int i, int count) {
    eng::Node* n = eng::ui::element(parent, "Avatar" + std::to_string(i), Place(i, count));
    auto* item = n->add<AvatarItem>();
    n->add<eng::Button>()->onClick.add(On(*item, &AvatarItem::OnItemClick));
    // The selection: a golden disc behind the avatar's ring, and a check over its corner.
    eng::Node* select = eng::ui::element(*n, "objSelect", Layout::stretch());
    // Reaches 12 past the avatar on each side; the corner radius grows with it, to 97, half of
    // 194, so the plate stays a circle.
    Plate(*select, "Ring", Layout::stretch(-12), Look::kGold, Color::rgba255(243, 166, 38),
          Color::rgba255(255, 240, 190), kAvatar / 2 + 12);
    item->objSelect = select;
    Plate(*n, "Ring", Layout::stretch(), Color::rgba255(236, 228, 255), Color::rgba255(200, 184, 240),
          Color::rgba255(176, 150, 230), kAvatar / 2);
    eng::Image* img = eng::ui::image(*n, "img", Layout::stretch(24), Color::white());
    img->preserveAspect = true;
    item->img = img->node();
    item->objCheck = Picture(*n, "objCheck", Layout::at({1, 0}, {62, 62}, {4, -4}), Glyph::kCheck)->node();
    return item;
}

}  // namespace

void AvatarItem::InitItem(int index, std::function<void(int)> onClick, bool selected) {
    id = index;
    OnClick = std::move(onClick);
    if (eng::Node* n = img.get())
        if (auto* picture = n->get<eng::Image>())
            picture->texture = ImageManager::Instance ? ImageManager::Instance->Avatar(index) : nullptr;
    ShowSelect(selected);
    isInit = true;
}

void AvatarItem::ShowSelect(bool selected) {
    objSelect.setActive(selected);
    objCheck.setActive(selected);
}

void AvatarItem::OnItemClick() {
    PanelPress::Click();
    if (OnClick) OnClick(id);
}

void ChangeAvatar::start() {
    eng::Node* root = rootItems.get();
    if (!root) return;
    constexpr int count = static_cast<int>(ImageManager::kAvatarGlyphs.size());
    const int chosen = Chosen();
    for (int a = 0; a < count; ++a) {
        AvatarItem* item = Item(*root, a, count);
        // The index serves both as avatar id and as place in listAvatar, and MarkSelection relies
        // on the two being equal.
        item->InitItem(
            a, [this](int index) { OnSelectItem(index); }, a == chosen);
        listAvatar.push_back(item);
    }
}

void ChangeAvatar::onEnable() {
    // The profile's avatar may have come from elsewhere (a cloud copy) since the chooser was last open.
    MarkSelection(Chosen());
    // The handle is kept for onDisable, so the back key closes the chooser only while it is
    // enabled.
    back_ = PanelChain::OnBackClick.add(On(*this, &ChangeAvatar::OnCloseClick));
    PanelChain::RegisterPanelState(*node(), "ChangeAvatar", [this] {
        // Read from the marks on show, not from the profile; -1 means that none is marked, as
        // before start has made the items.
        int marked = -1;
        for (const AvatarItem* item : listAvatar)
            if (const eng::Node* select = item->objSelect.get(); select && select->activeSelf())
                marked = item->id;
        return nlohmann::ordered_json{{"avartarID", Chosen()}, {"selected", marked}, {"leaving", leaving_}};
    });
}

void ChangeAvatar::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void ChangeAvatar::ShowChangeAvatar() {
    // OnCloseClick leaves this set, and without the reset the reopened chooser would ignore both
    // choices and closing.
    leaving_ = false;
    node()->setActive(true);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
}

void ChangeAvatar::MarkSelection(int id) {
    for (std::size_t i = 0; i < listAvatar.size(); ++i) listAvatar[i]->ShowSelect(static_cast<int>(i) == id);
}

void ChangeAvatar::OnSelectItem(int id) {
    // A tap can still arrive while the popup moves out.
    if (leaving_) return;
    eng::log().info(std::to_string(id));
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    owner->player.avartarID = id;
    MarkSelection(id);
    owner->SaveData();
    // Raised last, so that listeners find the new id in the profile.
    GameEvent::Instance()->OnAvatarChange.raise();
}

void ChangeAvatar::OnCloseClick() {
    if (leaving_) return;
    leaving_ = true;
    PanelPress::Click();
    // Hiding is left to this callback, because switching the node off at once would hide the popup
    // before it has moved out.
    const auto done = [this] { node()->setActive(false); };
    GameUtils::MoveOutPopup(tranAnim, done, GameUtils::kOutSeconds);
}

ChangeAvatar* ChangeAvatar::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "ChangeAvatar", {900, 940});
    auto* chooser = panel->add<ChangeAvatar>();
    chooser->tranAnim = &body;
    eng::place(*Headline(body, "PI_ChangeAvatar", "Change avatar", 72)->node(),
               Layout::at({0.5f, 0}, {700, 110}, {0, 60}));
    eng::Node& close = *Plate(body, "btnClose", Layout::at({1, 0}, {120, 120}, {30, -30}), Look::kCream,
                              Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 30)
                            ->node();
    close.add<eng::Button>()->onClick.add(On(*chooser, &ChangeAvatar::OnCloseClick));
    Picture(close, "Icon", Layout::centred({66, 66}), Glyph::kClose);
    // Left empty here; start needs it set before it runs, or it makes no items.
    chooser->rootItems = eng::ui::element(body, "rootItems", Layout::stretch(40, 220, 40, 60));
    return chooser;
}
