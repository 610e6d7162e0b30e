/*
 * Drives the settings panel: language, sound, reminders and social login. start fills the language
 * list and subscribes to the login events once; onEnable runs at every showing and reads the
 * settings again. A click changes the settings or calls a service, and the icons and switches are
 * then drawn from the stored state. The arrows and the language label share idDropDown, a position
 * in MultiLang::Languages. The login buttons change when the hub reports a login or logout, not at
 * the click itself.
 */
#include "shell/GameSetting.h"

#include <string>
#include <vector>

#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "profile/ControlPlayerUser.h"
#include "services/Analytics.h"
#include "services/FaceBookScripts.h"
#include "services/LocalPushManager.h"
#include "services/PlayFabsManager.h"
#include "shell/UICanvas.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace Look;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

// A square cream button with an emoji, no caption.
eng::Node* SmallButton(eng::Node& parent, std::string name, const Layout& layout, const char* glyph,
                       std::function<void()> onClick) {
    // Corner and icon follow the height of the button: at 120 the radius is 32.4 and the icon 72
    // by 72.
    eng::Node& n = *Plate(parent, std::move(name), layout, kCream, Color::rgba255(238, 222, 196),
                          Color::rgba255(180, 140, 90), layout.size.y * 0.27f)
                        ->node();
    n.add<eng::Button>()->onClick.add(std::move(onClick));
    Picture(n, "Icon", Layout::centred({layout.size.y * 0.6f, layout.size.y * 0.6f}), glyph);
    return &n;
}

}  // namespace

void GameSetting::start() {
    // Fetched first, because ShowLoginFacebookButton at the end of this method and the login
    // handlers read it.
    fb = FaceBookScripts::Instance();
    LoadLanguage();
    // Kept to shutdown. The hub outlives the panel: a handler does nothing once its panel is gone, so the
    // panel that lives is the one that answers.
    GameEvent* hub = GameEvent::Instance();
    // Login and logout share one handler; it asks for the access token to tell which of the two
    // happened.
    hub->FacebookLoginSuccess.add(On(*this, &GameSetting::LoginSuccess));
    hub->FacebookLogoutuccess.add(On(*this, &GameSetting::LoginSuccess));
    // A login remembered from an earlier run shows the logout button from the first opening on.
    ShowLoginFacebookButton();
}

void GameSetting::onEnable() {
    // Closing only hides the node, so the same object is shown again; without this reset its close
    // button would stay dead after the first use.
    closing_ = false;
    InitValue();
    UpdateNOtiState();
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    // Added at each showing and removed in onDisable by its handle, so the chain holds the handler
    // once at most.
    back_ = PanelChain::OnBackClick.add(On(*this, &GameSetting::OnCloseClick));
    PanelChain::RegisterPanelState(*node(), "GameSetting", [this] { return State(); });
}

void GameSetting::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void GameSetting::LoadLanguage() {
    std::vector<std::string> names;
    const std::string code =
        ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.languageCode : "";
    // The loop goes on after a match, because names needs every language. Names are added in list
    // order, so one index serves both the drop-down and MultiLang::Languages.
    for (d = 0; d < static_cast<int>(MultiLang::Languages.size()); ++d) {
        const LangInfo& lang = MultiLang::Languages[static_cast<std::size_t>(d)];
        names.push_back(lang.Name);
        if (lang.Code == code) {
            // Set before ShowLanguage, which takes the name to show from this index. With no match
            // the index and the label stay as they were.
            idDropDown = d;
            ShowLanguage();
        }
    }
    if (eng::Node* n = dropLanguage.get())
        if (auto* drop = n->get<eng::Dropdown>()) {
            // The options go in before the value, since the value is a position among them.
            drop->setOptions(std::move(names));
            drop->setValue(idDropDown, false);
        }
}

void GameSetting::ShowLanguage() {
    // Guards the lookup below; an index outside the list leaves the label unchanged.
    if (idDropDown < 0 || idDropDown >= static_cast<int>(MultiLang::Languages.size())) return;
    eng::setLabelText(txtLanguage.get(), MultiLang::Languages[static_cast<std::size_t>(idDropDown)].Name);
}

void GameSetting::OnMuteFxClick() {
    PlayerSetting* s = Settings();
    if (!s) return;
    // Before the change: the click sounds only when effects were on.
    Click();
    s->isMuteFx = !s->isMuteFx;
    SetFxIcon();
}

void GameSetting::OnMuteMusicClick() {
    PlayerSetting* s = Settings();
    if (!s) return;
    Click();
    s->isMuteSound = !s->isMuteSound;
    SetMusicIcon();
    // Comes after the flag has changed. This panel asks for the menu sound, where the pause panel
    // calls OnPlayMusic.
    if (AudioManager::Instance) AudioManager::Instance->PlayMenuSoundStopMusic();
}

void GameSetting::OnCloseClick() {
    // A second tap or the back key during the slide would start the slide again, so only the first
    // one counts.
    if (closing_) return;
    closing_ = true;
    Click();
    eng::Node* body = tranAnim.get();
    // Without a body there is nothing to slide, and the panel closes at once.
    if (!body) {
        Close();
        return;
    }
    GameUtils::MoveOutPopup(*body, On(*this, &GameSetting::Close));
}

void GameSetting::Close() {
    node()->setActive(false);
}

void GameSetting::LoginFaceBook() {
    Click();
    // The buttons are not switched here: the result comes later, through the hub, to LoginSuccess.
    if (fb) fb->FBLogin();
}

void GameSetting::LogOutFaceBook() {
    Click();
    if (fb) fb->CallLogout();
}

void GameSetting::LoginSuccess() {
    // Reached after a logout too, in spite of the name. With a token the cloud login starts and
    // the logout button is shown; without one the login button comes back.
    if (fb && fb->HasAccessToken()) {
        if (UICanvas::Instance) UICanvas::Instance->ShowLoading(true);
        PlayFabsManager::Instance()->LoginWithFacebook();
        eng::log().info("login succes rồi");
        ShowLoginButtons(true);
    } else {
        eng::log().info("current accesstoken = null");
        ShowLoginButtons(false);
    }
}

void GameSetting::ShowLoginFacebookButton() {
    // Before the service is ready nothing is changed, and the buttons stay as build left them,
    // with the login shown.
    if (fb && fb->IsInitialized()) ShowLoginButtons(fb->HasAccessToken());
}

void GameSetting::ShowLoginButtons(bool loggedIn) {
    // The names mislead: objFBLogin is the button that logs in, shown while logged out, and
    // objFBNotLogin is the one that logs out, shown while logged in.
    objFBLogin.setActive(!loggedIn);
    objFBNotLogin.setActive(loggedIn);
}

void GameSetting::OnPreviousLanguage() {
    eng::log().info("on pre laneg");
    const int count = static_cast<int>(MultiLang::Languages.size());
    // With an empty list the step below would give -1, which is no valid index.
    if (count == 0) return;
    // Steps back and wraps at the start: with 5 languages 3 becomes 2 and 0 becomes 4.
    idDropDown = idDropDown - 1 < 0 ? count - 1 : idDropDown - 1;
    Click();
    MultiLang::SetLanguage(MultiLang::Languages[static_cast<std::size_t>(idDropDown)].Code);
    ShowLanguage();
}

void GameSetting::OnNextlanguage() {
    const int count = static_cast<int>(MultiLang::Languages.size());
    // An empty list has no entry 0 to wrap to, so nothing happens, not even the click sound.
    if (count == 0) return;
    // Steps forward and wraps at the end: with 5 languages 3 becomes 4 and 4 becomes 0.
    idDropDown = idDropDown + 1 >= count ? 0 : idDropDown + 1;
    eng::log().info("on next laneg");
    Click();
    MultiLang::SetLanguage(MultiLang::Languages[static_cast<std::size_t>(idDropDown)].Code);
    ShowLanguage();
}

void GameSetting::OnChooseLanguage(int opID) {
    Click();
    // The index comes from the drop-down and is checked before the lookup; outside the list the
    // click sounds but the language stays.
    if (opID < 0 || opID >= static_cast<int>(MultiLang::Languages.size())) return;
    const std::string code = MultiLang::Languages[static_cast<std::size_t>(opID)].Code;
    MultiLang::SetLanguage(code);
    Analytics::SendEvent("current_select_language", {"languageID", code});
}

void GameSetting::OnNotificationClick() {
    PlayerSetting* s = Settings();
    if (!s) return;
    Click();
    // The old value is kept because the flag is turned over before the service is called; a
    // reminder that was on leads to the cancel.
    const bool wasOn = s->isNoti;
    s->isNoti = !wasOn;
    if (wasOn)
        LocalPushManager::Instance()->CancleNotification();
    else
        LocalPushManager::Instance()->EnableNotificationAgain();
    UpdateNOtiState();
    // Sends the new state: switching from on to off reports "0".
    Analytics::SendEvent("current_notification_stage", {"stage", s->isNoti ? "1" : "0"});
}

void GameSetting::UpdateNOtiState() {
    const PlayerSetting* s = Settings();
    // Without settings the switch shows off. Exactly one of the two plates is visible after this
    // method.
    const bool on = s && s->isNoti;
    notiOn.setActive(on);
    notiOff.setActive(!on);
}

nlohmann::ordered_json GameSetting::State() const {
    // An empty reference counts as not shown, so the state can be read from a panel that is only
    // partly wired.
    auto shown = [](const eng::NodeRef& ref) { return ref.get() && ref.get()->activeSelf(); };
    const eng::Node* label = txtLanguage.get();
    const auto* text = label ? label->get<eng::Label>() : nullptr;
    return {{"idDropDown", idDropDown},
            {"txtLanguage", text ? text->text : ""},
            {"notiOn", shown(notiOn)},
            {"objFBLogin", shown(objFBLogin)},
            {"objFBNotLogin", shown(objFBNotLogin)}};
}

GameSetting* GameSetting::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameSetting", {900, 1320});
    auto* s = panel->add<GameSetting>();
    s->tranAnim = &body;
    Headline(body, "ST_Settings", "Settings", 84);
    SmallButton(body, "btnClose", Layout::at({1, 0}, {120, 120}, {30, -30}), Glyph::kClose,
                On(*s, &GameSetting::OnCloseClick));

    // The language: the arrows step through the list; the drop-down picks from it.
    Localised(body, "txtLanguageCaption", Layout::at({0.5f, 0}, {760, 60}, {0, 200}), "ST_Language",
              "Language", 46, kDeep, true);
    eng::Node* row = eng::ui::element(body, "Language", Layout::at({0.5f, 0}, {760, 120}, {0, 270}));
    SmallButton(*row, "btnPrevious", Layout::at({0, 0.5f}, {120, 120}), Glyph::kPrevious,
                On(*s, &GameSetting::OnPreviousLanguage));
    // The margins of 140 leave room for an arrow of 120 and a gap of 20 at each end. The text is
    // empty until ShowLanguage fills it.
    s->txtLanguage = Text(*row, "txtLanguage", Layout::stretch(140, 0, 140, 0), "", 52, kDeep, true)->node();
    SmallButton(*row, "btnNext", Layout::at({1, 0.5f}, {120, 120}), Glyph::kNext,
                On(*s, &GameSetting::OnNextlanguage));
    eng::Dropdown* drop =
        eng::ui::dropdown(body, "dropLanguage", Layout::at({0.5f, 0}, {600, 96}, {0, 410}), {});
    drop->itemHeight = 84;
    drop->fontSize = 40;
    // The handler holds a plain pointer to the panel, so the watch is tested before the pointer is
    // used.
    drop->onValueChanged.add([s, life = panel->watch()](int id) {
        if (!eng::expired(life)) s->OnChooseLanguage(id);
    });
    s->dropLanguage = drop->node();

    BuildSoundRows(body, 570, *s, On(*s, &GameSetting::OnMuteFxClick),
                   On(*s, &GameSetting::OnMuteMusicClick));

    // The reminders: one switch showing its state.
    eng::Node* noti = eng::ui::element(body, "Notification", Layout::at({0.5f, 0}, {760, 120}, {0, 940}));
    Localised(*noti, "Caption", Layout::stretch(0, 0, 240, 0), "ST_Notifications", "Notifications", 46, kDeep,
              true)
        ->hAlign = eng::HAlign::Left;
    eng::Node* toggle = eng::ui::element(*noti, "btnNotification", Layout::at({1, 0.5f}, {200, 100}));
    // The button sits on the parent of the two plates, so it stays active while they take turns
    // being hidden.
    toggle->add<eng::Button>()->onClick.add(On(*s, &GameSetting::OnNotificationClick));
    s->notiOn = Plate(*toggle, "notiOn", Layout::centred({200, 100}), Color::rgba255(120, 210, 130),
                      Color::rgba255(70, 170, 90), Color::rgba255(40, 120, 60), 50)
                    ->node();
    Localised(*s->notiOn.get(), "Text", Layout::stretch(10, 0, 10, 6), "ST_On", "ON", 40, kInk, true);
    s->notiOff = Plate(*toggle, "notiOff", Layout::centred({200, 100}), Color::rgba255(200, 190, 210),
                       Color::rgba255(160, 150, 175), Color::rgba255(120, 110, 135), 50)
                     ->node();
    Localised(*s->notiOff.get(), "Text", Layout::stretch(10, 0, 10, 6), "ST_Off", "OFF", 40, kInk, true);

    // The social login: one of the two buttons, for the login state. Logged out until a login says otherwise.
    const Layout login = Layout::at({0.5f, 1}, {760, 130}, {0, -70});
    s->objFBLogin = PillButton(body, "objFBLogin", login, "ST_LoginFacebook", "Log in with Facebook", true,
                               On(*s, &GameSetting::LoginFaceBook))
                        ->node();
    s->objFBNotLogin = PillButton(body, "objFBNotLogin", login, "ST_Logout", "Log out", false,
                                  On(*s, &GameSetting::LogOutFaceBook))
                           ->node();
    // A smaller caption than a pill's own: the long languages keep the login on one line.
    for (const eng::NodeRef& button : {s->objFBLogin, s->objFBNotLogin})
        button->find("Text")->get<eng::Label>()->fontSize = 46;
    s->objFBNotLogin->setActive(false);
    return s;
}
