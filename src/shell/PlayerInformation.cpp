/*
 * Shows the player's name, avatar, coins and totals, and lets the name be edited. The values live
 * in ControlPlayerUser::Instance; the refresh methods copy them into the controls and change
 * nothing while it does not exist. They run at each opening and, once start has subscribed, on the
 * hub's avatar and reload events. A name edit flows the other way: OnEndEdit stores an accepted
 * text, raises OnPlayerNameChange and refills the field. Closing slides the body out before the
 * node is deactivated, and the closing_ flag lets that happen once per opening.
 */
#include "shell/PlayerInformation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "hub/GameEvent.h"
#include "localisation/StringMultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/RichText.h"
#include "profile/ControlPlayerUser.h"
#include "shell/UICanvas.h"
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
using namespace Look;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

// The text on one line: a control character is written as an escape (\n, \x1b), so a typed name
// cannot start a log line of its own.
std::string OneLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would fail the test
        // against 0x20. As unsigned it passes, so accented letters are written unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            // The high four bits, then the low four: 0x1b gives 1 and 11, written as "1b".
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// A missing node or label reads as an empty text, so State can ask for each total without checking
// it first.
std::string LabelText(const eng::NodeRef& ref) {
    const eng::Node* n = ref.get();
    const auto* label = n ? n->get<eng::Label>() : nullptr;
    return label ? label->text : "";
}

// A total: its icon, its localised caption and the number under it; answers the number.
eng::NodeRef Total(eng::Node& parent, const char* name, const Layout& layout, const char* glyph,
                   const char* key, const char* english) {
    eng::Node& n = *Plate(parent, name, layout, Color::rgba255(255, 255, 255), Color::rgba255(246, 238, 226),
                          Color::rgba255(214, 190, 150), 30)
                        ->node();
    // The icon spans 20 to 104 from the left edge, so the caption and the number, which begin at
    // 118, stay clear of it.
    Picture(n, "Icon", Layout::at({0, 0.5f}, {84, 84}, {20, 0}), glyph);
    Localised(n, "Caption", Layout::stretch(118, 14, 12, 70), key, english, 34, Color::rgba255(120, 96, 160),
              true)
        ->hAlign = eng::HAlign::Left;
    eng::Label* value = Text(n, "Value", Layout::stretch(118, 60, 12, 10), "0", 52, kDeep, true);
    value->hAlign = eng::HAlign::Left;
    return value->node();
}

}  // namespace

void PlayerInformation::start() {
    InitPlayerInfor();
    // Kept to shutdown; the hub outlives the panel, so each handler checks the panel still exists.
    GameEvent* hub = GameEvent::Instance();
    // Subscribed in start, which runs once; in onEnable each opening would add another pair of
    // handlers.
    hub->OnAvatarChange.add(On(*this, &PlayerInformation::UpdatePlayerIcon));
    hub->ReloadAllUI.add(On(*this, &PlayerInformation::InitPlayerInfor));
}

void PlayerInformation::onEnable() {
    // Cleared at each opening, or a panel closed once would ignore its close button and the back
    // key from then on.
    closing_ = false;
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    InitPlayerInfor();
    UpdatePlayerIcon();
    back_ = PanelChain::OnBackClick.add([this, life = node()->watch()] {
        if (eng::expired(life)) return;
        // The avatar chooser lies over the panel: the back key is its.
        const std::vector<std::string> shown = PanelChain::VisiblePanels();
        if (std::count(shown.begin(), shown.end(), kChooser) > 0) return;
        OnCloseClick();
    });
    PanelChain::RegisterPanelState(*node(), "PlayerInformation", [this] { return State(); });
}

void PlayerInformation::onDisable() {
    // Undoes what onEnable registered, so a hidden panel does not react to the back key and
    // reopening does not leave two handlers.
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void PlayerInformation::ShowPlayerInfor() {
    node()->setActive(true);
}

void PlayerInformation::InitPlayerInfor() {
    const ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    const PlayerUser& p = owner->player;
    UpdatePlayerName();
    eng::setLabelText(txtCoin.get(), std::to_string(p.coint));
    // The star total is worked out by the owner, while the other numbers are plain fields of the
    // player.
    eng::setLabelText(txtTotalStart.get(), std::to_string(owner->GetAllStartArchieve()));
    eng::setLabelText(txtTotalHint.get(), std::to_string(p.hintCount));
    eng::setLabelText(txtTotalUndo.get(), std::to_string(p.undoCount));
    eng::setLabelText(txtTotalShuffle.get(), std::to_string(p.shufflecount));
}

void PlayerInformation::UpdatePlayerIcon() {
    // The avatar id comes from the player and the picture from the image manager; if either is
    // absent, the current picture stays.
    if (!ControlPlayerUser::Instance || !ImageManager::Instance) return;
    if (eng::Node* n = imgAvatar.get())
        if (auto* img = n->get<eng::Image>())
            img->texture = ImageManager::Instance->Avatar(ControlPlayerUser::Instance->player.avartarID);
}

void PlayerInformation::UpdatePlayerName() {
    if (!ControlPlayerUser::Instance) return;
    if (eng::Node* n = txtName.get())
        if (auto* field = n->get<eng::TextField>())
            field->setText(ControlPlayerUser::Instance->player.PlayerName);
}

void PlayerInformation::OnEndEdit(const std::string& text) {
    eng::log().info("no co vo dau ma vao" + OneLine(text));
    if (!ControlPlayerUser::Instance) return;
    // Counted in characters, not bytes: "Zoë" has length 3 although it takes 4 bytes in UTF-8. A
    // length of exactly kMaxNameLength is accepted; 0 or one more is refused.
    const std::size_t length = eng::utf8Length(text);
    if (length > 0 && length <= kMaxNameLength) {
        // Stored before the event is raised, so a listener that reads the player finds the new
        // name.
        ControlPlayerUser::Instance->player.PlayerName = text;
        GameEvent::Instance()->OnPlayerNameChange.raise();
    }
    // Runs after a refusal as well, putting the stored name back in place of the text that was not
    // accepted.
    UpdatePlayerName();
}

void PlayerInformation::OnChangeAvatarClick() {
    Click();
    if (UICanvas::Instance) UICanvas::Instance->ShowChangeAvatar();
}

void PlayerInformation::OnCloseClick() {
    // The panel stays active while it slides out, so a second tap or back key in that time must
    // not start another close.
    if (closing_) return;
    closing_ = true;
    Click();
    MoveOutPopup();
}

void PlayerInformation::MoveOutPopup() {
    eng::Node* body = tranAnim.get();
    // With no body there is nothing to slide, so the panel is hidden at once.
    if (!body) {
        node()->setActive(false);
        return;
    }
    // The callback runs after the slide, when the panel may already be destroyed, so its life is
    // checked before the node is touched.
    GameUtils::MoveOutPopup(*body, [this, life = node()->watch()] {
        if (!eng::expired(life)) node()->setActive(false);
    });
}

// Read from the controls and not from the player, so it reports what the panel displays, including
// a name still being typed.
nlohmann::ordered_json PlayerInformation::State() const {
    const eng::Node* n = txtName.get();
    const auto* field = n ? n->get<eng::TextField>() : nullptr;
    return {{"txtName", field ? field->text() : ""},     {"txtCoin", LabelText(txtCoin)},
            {"txtTotalStart", LabelText(txtTotalStart)}, {"txtTotalHint", LabelText(txtTotalHint)},
            {"txtTotalUndo", LabelText(txtTotalUndo)},   {"txtTotalShuffle", LabelText(txtTotalShuffle)}};
}

PlayerInformation* PlayerInformation::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "PlayerInformation", {900, 1400});
    auto* p = panel->add<PlayerInformation>();
    p->tranAnim = &body;
    Headline(body, "PI_Title", "Player", 84);
    eng::Node& close = *Plate(body, "btnClose", Layout::at({1, 0}, {120, 120}, {30, -30}), kCream,
                              Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 30)
                            ->node();
    close.add<eng::Button>()->onClick.add(On(*p, &PlayerInformation::OnCloseClick));
    Picture(close, "Icon", Layout::centred({66, 66}), Glyph::kClose);

    // The avatar, with its change button under it.
    eng::Node& frame =
        *Plate(body, "Avatar", Layout::at({0.5f, 0}, {260, 260}, {0, 190}), Color::rgba255(200, 184, 240),
               Color::rgba255(150, 118, 230), Color::rgba255(255, 201, 77), 130)
             ->node();
    // An inset of 30 on each side of the 260 frame leaves 200 by 200 for the picture;
    // preserveAspect keeps one of another shape from being stretched.
    eng::Image* avatar = eng::ui::image(frame, "imgAvatar", Layout::stretch(30), Color::white());
    avatar->preserveAspect = true;
    p->imgAvatar = avatar->node();
    PillButton(body, "btnChangeAvatar", Layout::at({0.5f, 0}, {420, 100}, {0, 470}), "PI_ChangeAvatar",
               "Change avatar", false, On(*p, &PlayerInformation::OnChangeAvatarClick));

    // The name.
    eng::TextField* name =
        eng::ui::textField(body, "txtName", Layout::at({0.5f, 0}, {640, 110}, {0, 610}), "", "Your name");
    name->onEndEdit.add([p, life = panel->watch()](const std::string& text) {
        if (!eng::expired(life)) p->OnEndEdit(text);
    });
    // The typed text and the placeholder get the same size, weight and alignment, so the line
    // keeps its look when typing replaces the prompt.
    for (const eng::NodeRef& ref : {name->textLabel, name->placeholder}) {
        auto* l = ref->get<eng::Label>();
        l->fontSize = 52;
        l->hAlign = eng::HAlign::Center;
        l->bold = true;
    }
    name->textLabel->get<eng::Label>()->color = kDeep;
    // While the name is empty the field asks for one, in the player's language.
    name->placeholder->add<StringMultiLang>("G_YourName");
    p->txtName = name->node();

    // The totals, two by two.
    eng::Node* totals = eng::ui::element(body, "Totals", Layout::at({0.5f, 0}, {760, 500}, {0, 760}));
    // Two cells of 370 leave 20 between the columns of the 760 wide block. Three rows of 150 in
    // its height of 500 start at 0, 175 and 350, which leaves gaps of 25. The fifth total is
    // centred alone in the last row.
    const Vec2 cell{370, 150};
    p->txtCoin = Total(*totals, "Coin", Layout::at({0, 0}, cell), Glyph::kCoin, "G_Coins", "Coins");
    p->txtTotalStart = Total(*totals, "Star", Layout::at({1, 0}, cell), Glyph::kStar, "PI_Stars", "Stars");
    p->txtTotalHint = Total(*totals, "Hint", Layout::at({0, 0.5f}, cell), Glyph::kHint, "GP_Hints", "Hints");
    p->txtTotalUndo = Total(*totals, "Undo", Layout::at({1, 0.5f}, cell), Glyph::kUndo, "GP_Undo", "Undo");
    p->txtTotalShuffle =
        Total(*totals, "Shuffle", Layout::at({0.5f, 1}, cell), Glyph::kShuffle, "GP_Shuffle", "Shuffle");
    return p;
}
