/*
 * Shows one notice at a time on a single reused panel. build makes the panel with all three
 * pictures in the same place; ShowReceive then stores what was opened, slides the body in and
 * turns on the one picture that fits the kind. OnCloseClick slides the body out and hides the node
 * at the end. While enabled, the notice listens to the back key and reports its state under its
 * own name; both registrations end in onDisable.
 */
#include "progression/PopupShowReceive.h"

#include <string>
#include <utility>

#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/PackCatalogue.h"
#include "progression/PackUnlock.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/Effects.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::On;

// A text key with the English wording handed over beside it. The kind is the index into the table
// below, so its rows have to keep the order of PopupShowReceive::Kind.
struct Notice {
    const char* key;
    const char* english;
};
// By kind.
constexpr Notice kNotices[] = {{"RW_UnlockNewTitle", "Unlock new tile"},
                               {"RW_UnlockNewBackground", "Unlock new background"},
                               {"RW_UnlockNewMap", "Unlock new map"}};

// An empty reference, or a node without an image, leaves everything as it was.
void SetPicture(const eng::NodeRef& ref, eng::TexturePtr img) {
    if (eng::Node* n = ref.get())
        if (auto* image = n->get<eng::Image>()) image->texture = std::move(img);
}

}  // namespace

void PopupShowReceive::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &PopupShowReceive::OnCloseClick));
    // The callback reads the members when it is called, not now, and it holds a bare this; that is
    // why onDisable has to take it back.
    PanelChain::RegisterPanelState(*node(), "PopupShowReceive", [this] {
        // ShowReceive leaves at most one of the three active, so the order of these tests does not
        // matter. With none active the report gives a JSON null as the picture.
        const char* shown = imgTiles->activeSelf()        ? "imgTiles"
                            : imgBackground->activeSelf() ? "imgBackground"
                            : imgMap->activeSelf()        ? "imgMap"
                                                          : nullptr;
        nlohmann::ordered_json state{
            {"type", type_},
            {"txtContent", txtContent->get<eng::Label>()->text},
            {"picture", shown ? nlohmann::ordered_json(shown) : nlohmann::ordered_json()}};
        // The index means something for a pack only; for the other kinds the field is left out.
        if (type_ == Pack) state["pack"] = pack_;
        state["leaving"] = leaving_;
        return state;
    });
}

void PopupShowReceive::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void PopupShowReceive::ShowReceive(eng::TexturePtr img, int type, int pack) {
    type_ = type;
    pack_ = pack;
    // OnCloseClick leaves this set when the notice goes. Without the reset the next notice would
    // ignore both its button and the back key.
    leaving_ = false;
    node()->setActive(true);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundWin();

    // The panel is reused, so the picture of the notice before may still be on; a tile set shown
    // after a pack would otherwise appear together with the card.
    imgTiles.setActive(false);
    imgBackground.setActive(false);
    imgMap.setActive(false);
    // Keeps the index inside the table: type -1 or 3 gives an empty text here and falls to the
    // default case below, with no picture.
    const bool known = type >= 0 && type < static_cast<int>(std::size(kNotices));
    eng::setLabelText(txtContent.get(),
                      known ? MultiLang::GetString(kNotices[type].key, kNotices[type].english) : "");
    switch (type) {
        case TileSet:
            imgTiles.setActive(true);
            SetPicture(imgTiles, std::move(img));
            break;
        case Background:
            imgBackground.setActive(true);
            SetPicture(imgBackground, std::move(img));
            break;
        case Pack:
            // The card is filled only when the index is in the catalogue and the card has been
            // built. Otherwise imgMap stays off and the text stands alone.
            if (const PathInfor* entry = PackCatalogue::Find(pathMapdata, pack); entry && packUnlock) {
                imgMap.setActive(true);
                packUnlock->InitItem(*entry);
            } else {
                eng::log().info("PopupShowReceive: no pack " + std::to_string(pack) +
                                " in the catalogue, the notice shows no card");
            }
            break;
        default:
            break;
    }
}

void PopupShowReceive::OnCloseClick() {
    // The button and the back key both arrive here, and a second press during the slide-out must
    // not start another one.
    if (leaving_) return;
    leaving_ = true;
    PanelPress::Click();
    const auto done = [this] { node()->setActive(false); };
    GameUtils::MoveOutPopup(tranAnim, done, GameUtils::kOutSeconds);
}

PopupShowReceive* PopupShowReceive::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "PopupShowReceive", {860, 1000});
    auto* notice = panel->add<PopupShowReceive>();
    notice->tranAnim = &body;
    // Read once and kept with the notice; each pack shown later is looked up in this member.
    notice->pathMapdata = PackCatalogue::Read();
    notice->txtContent =
        Text(body, "txtContent", Layout::at({0.5f, 0}, {760, 150}, {0, 50}), "", 62, kDeep, true)->node();

    // The picture over a turning glow, in the middle of the body.
    eng::Node& stage = *eng::ui::element(body, "Stage", Layout::at({0.5f, 0}, {780, 560}, {0, 210}));
    eng::Node* rays = eng::ui::element(stage, "Rays", Layout::centred({560, 560}));
    rays->add<RotateObject>()->zAngle = 0.25f;
    constexpr int kRays = 8;
    for (int i = 0; i < kRays; ++i) {
        eng::Image* ray = eng::ui::image(*rays, "Ray" + std::to_string(i), Layout::centred({46, 560}),
                                         Color::rgba255(255, 206, 96, 70));
        ray->cornerRadius = 23;
        // Each bar runs through the centre and so makes two opposite rays. Half a turn is
        // therefore enough for all: 180 / 8 puts them 22.5 degrees apart, from 0 to 157.5.
        ray->node()->setLocalRotation(i * 180.0f / kRays);
    }
    eng::Image* tiles = eng::ui::image(stage, "imgTiles", Layout::centred({440, 440}), Color::white());
    tiles->preserveAspect = true;
    notice->imgTiles = tiles->node();
    eng::Image* background =
        eng::ui::image(stage, "imgBackground", Layout::centred({300, 534}), Color::white());
    background->preserveAspect = true;
    notice->imgBackground = background->node();
    // A bare node without an image of its own: switching it on or off shows or hides the whole
    // card inside it.
    eng::Node* map = eng::ui::element(stage, "imgMap", Layout::centred({760, 440}));
    notice->imgMap = map;
    notice->packUnlock = PackUnlock::build(*map, "PackUnlock", Layout::stretch());

    PillButton(body, "btnClose", Layout::at({0.5f, 1}, {360, 140}, {0, -50}), "", "OK", true,
               On(*notice, &PopupShowReceive::OnCloseClick));
    return notice;
}
