#include "shell/UICanvas.h"

#include <algorithm>
#include <string>

#include "board/LoadData.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "profile/PlayerNotices.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "shell/AudioManager.h"

namespace {

eng::Log& Log() {
    return eng::Engine::current().log;
}

void Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundClick();
}

void SetText(eng::Node* panel, const char* path, const std::string& text) {
    if (!panel) return;
    if (eng::Node* n = panel->find(path))
        if (auto* label = n->get<eng::Label>()) label->text = text;
}

// Steps the font down from `size` until the wrapped text fits the label's rectangle, to no less than
// three fifths of it: a long message, or a long language, stays in its box.
void FitText(eng::Node* panel, const char* path, float size) {
    eng::Node* n = panel ? panel->find(path) : nullptr;
    auto* label = n ? n->get<eng::Label>() : nullptr;
    auto* place = n ? n->get<eng::RectTransform>() : nullptr;
    if (!label || !place) return;
    const eng::Rect box = place->rect();
    label->fontSize = size;
    while (label->fontSize - 2 >= size * 0.6f && label->preferredSize(box.w).y > box.h) label->fontSize -= 2;
}

std::string MapLabel(int level) {
    return "Map" + std::to_string(level);
}

}  // namespace

void UICanvas::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    PlayScreen::current = this;
    // A new canvas starts a new run: nothing of a former one is shown.
    OnBackClick = {};
    shown_.clear();
}

void UICanvas::onDestroy() {
    if (Instance == this) {
        PlayerNotices::SetPresenter({});
        // Panels are destroyed without being hidden: their handlers go with the canvas.
        OnBackClick = {};
        shown_.clear();
    }
    eng::releaseInstance(Instance, this);
    eng::releaseInstance(PlayScreen::current, static_cast<const PlayScreen*>(this));
}

void UICanvas::start() {
    RefreshHome();
    if (AudioManager::Instance) AudioManager::Instance->PlayMenuSoundStopMusic();
    if (pendingLevel > 0 && ControlPlayerUser::Instance) {
        PlayerUser& player = ControlPlayerUser::Instance->player;
        player.LevelSelected = pendingLevel;
        // A player can only choose an open level, so the level asked for counts as open.
        if (player.MaxLevelUnlockted < pendingLevel) {
            Log().info("--level " + std::to_string(pendingLevel) + " opens the levels up to it");
            player.MaxLevelUnlockted = pendingLevel;
        }
        pendingLevel = 0;
        OnPlayClick();
    }
    // The player's notices, those of start-up first, one message at a time.
    PlayerNotices::SetPresenter([this](const PlayerNotices::Notice& notice) {
        eng::Node* box = messageInfor.get();
        if (!box || box->activeInHierarchy()) return false;
        ShowMessage(MultiLang::GetString(notice.key, notice.englishText), {});
        return true;
    });
}

void UICanvas::update(float) {
    if (const auto& input = eng::Engine::current().input; input && input->keyPressed("escape")) OnBackKey();
}

void UICanvas::OnBackKey() {
    if (!OnBackClick.empty()) {
        OnBackClick.raise();
        return;
    }
    if (!ControlPlayerUser::Instance || !ControlPlayerUser::Instance->player.IsFinishTutorial) return;
    if (IsPlayScreen())
        ShowGamePause();
    else
        SHowQuitGame();
}

void UICanvas::RegisterPanelState(eng::Node& panel, std::string name, PanelState state) {
    RemovePanelState(panel);
    shown_.push_back({eng::NodeRef(&panel), std::move(name), std::move(state)});
}

void UICanvas::RemovePanelState(const eng::Node& panel) {
    std::erase_if(shown_, [&](const ShownPanel& p) { return !p.node.get() || p.node.get() == &panel; });
}

std::vector<std::string> UICanvas::VisiblePanels() {
    std::vector<std::string> names;
    for (const ShownPanel& p : shown_)
        if (eng::Node* n = p.node.get(); n && n->activeInHierarchy()) names.push_back(p.name);
    return names;
}

nlohmann::ordered_json UICanvas::PanelStates() {
    nlohmann::ordered_json states = nlohmann::ordered_json::object();
    for (const ShownPanel& p : shown_)
        if (eng::Node* n = p.node.get(); n && n->activeInHierarchy() && p.state) states[p.name] = p.state();
    return states;
}

void UICanvas::RefreshHome() {
    if (!ControlPlayerUser::Instance) return;
    if (eng::Node* n = txtHomeLevel.get())
        if (auto* label = n->get<eng::Label>())
            label->text = MultiLang::GetString("G_Level", "Level /s/",
                                               ControlPlayerUser::Instance->player.LevelSelected);
}

bool UICanvas::IsPlayScreen() const {
    eng::Node* play = loadData.get();
    return play && play->activeSelf();
}

void UICanvas::OnPlayClick() {
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    Click();
    if (AudioManager::Instance) AudioManager::Instance->StopMenuSoundPlayMusic();
    GoToPlayScene();
}

void UICanvas::GoToPlayScene() {
    if (eng::Node* home = objHomepage.get()) home->setActive(false);
    if (eng::Node* play = loadData.get()) play->setActive(true);
    if (eng::Node* controls = gamePlayUI.get()) controls->setActive(true);
    if (LoadData::Instance) LoadData::Instance->InitPlaygame();
    if (IsPlayScreen()) AppLovinAdsManager::Instance()->ShowBanner();
}

void UICanvas::MoveToHomeNoSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayMenuSoundStopMusic();
    if (eng::Node* controls = gamePlayUI.get()) controls->setActive(false);
    if (eng::Node* play = loadData.get()) play->setActive(false);
    if (eng::Node* home = objHomepage.get()) home->setActive(true);
    AppLovinAdsManager::Instance()->HideBanner();
    RefreshHome();
}

void UICanvas::ShowGamePause() {
    if (!ControlPlayerUser::Instance || !ControlPlayerUser::Instance->player.IsFinishTutorial) return;
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    Click();
    OpenPanel(gamePause.get(), "GamePause", [this] { OnPauseResumeClick(); });
    if (LoadData::Instance) LoadData::Instance->isPauseRuntime = true;
}

void UICanvas::OnPauseResumeClick() {
    Click();
    ClosePanel(gamePause.get());
    if (LoadData::Instance) LoadData::Instance->isPauseRuntime = false;
}

void UICanvas::OnPauseHomeClick() {
    ClosePanel(gamePause.get());
    GoToHome();
}

void UICanvas::GoToHome() {
    Click();
    MoveToHomeNoSound();
}

void UICanvas::SHowQuitGame() {
    Log().info("SHowQuitGame: the quit confirmation comes later");
}

void UICanvas::OpenPanel(eng::Node* panel, const char* name, std::function<void()> onBack, PanelState state) {
    if (!panel) return;
    ClosePanel(panel);
    RegisterPanelState(*panel, name, std::move(state));
    if (onBack) backHandlers_.emplace_back(panel, OnBackClick.add(std::move(onBack)));
    panel->setActive(true);
    if (eng::Node* body = panel->find("Body")) {
        eng::tweens().kill(body);
        eng::tweens().scale(*body, 1.0f, 0.3).from(0.8f).ease(eng::Ease::OutBack);
    }
}

void UICanvas::ClosePanel(eng::Node* panel) {
    if (!panel) return;
    panel->setActive(false);
    RemovePanelState(*panel);
    std::erase_if(backHandlers_, [&](const auto& e) {
        if (e.first.get() != panel) return false;
        OnBackClick.remove(e.second);
        return true;
    });
}

int UICanvas::CoinsFor(const PlayerUser& player, const ResultPlaying& r) {
    if (player.CheckHaveResult(r.mapID)) return kRepeatCoins;
    return r.star >= 1 && r.star <= 3 ? kStarCoins[r.star - 1] : kRepeatCoins;
}

void UICanvas::ShowGameWin(const ResultPlaying& r) {
    ControlPlayerUser* owner = ControlPlayerUser::Instance;
    if (!owner) return;
    AppLovinAdsManager::Instance()->ShowInterstitial({}, true);
    // What the win panel will do: coins by stars, the result, the next level; then the save, so that a
    // process killed right after the win keeps it.
    const int coin = CoinsFor(owner->player, r);
    owner->AddCoin(coin);
    owner->AddResult(r);
    if (owner->player.LevelSelected < LoadData::kMaxLevel) ++owner->player.LevelSelected;
    owner->SaveData();
    wonLevel_ = r.mapID;
    Analytics::SendCompleteMapEvent(MapLabel(r.mapID));

    eng::Node* panel = gameWin.get();
    SetText(panel, "Body/txtTitle", MultiLang::GetString("G_Level", "Level /s/", r.mapID));
    SetText(panel, "Body/Coin/txtCoin", std::string("+").append(std::to_string(coin)));
    if (panel)
        for (int i = 0; i < 3; ++i)
            if (eng::Node* star = panel->find("Body/Stars/Star" + std::to_string(i) + "/On"))
                star->setActive(i < r.star);
    OpenPanel(panel, "GameWin", {}, [coin, star = r.star, level = r.mapID] {
        return nlohmann::ordered_json{{"level", level}, {"star", star}, {"coin", coin}};
    });
}

// The revives come with the lose panel of its own; this banner only replays.
void UICanvas::ShowGameLoose(std::function<void()>, std::function<void()>, std::function<void()> onReplay,
                             int) {
    onReplay_ = std::move(onReplay);
    if (ControlPlayerUser::Instance) {
        Analytics::SendGameLoose(MapLabel(ControlPlayerUser::Instance->player.LevelSelected));
        ControlPlayerUser::Instance->SaveData();
    }
    OpenPanel(gameloose.get(), "GameLoose", [this] {
        if (eng::Node* box = messageInfor.get(); box && box->activeInHierarchy()) return;
        ClosePanel(gameloose.get());
        GoToHome();
    });
}

void UICanvas::ShowMessage(const std::string& mess, std::function<void()> _OnYes) {
    onYes_ = std::move(_OnYes);
    SetText(messageInfor.get(), "Body/txtContent", mess);
    FitText(messageInfor.get(), "Body/txtContent", kMessageFontSize);
    OpenPanel(
        messageInfor.get(), "MessageInfor", [this] { OnMessageYesClick(); },
        [mess] {
            return nlohmann::ordered_json{{"text", mess}};
        });
}

void UICanvas::ShowLoading(bool isActive) {
    if (eng::Node* loading = obLoading.get()) loading->setActive(isActive);
}

void UICanvas::StartLevel() {
    if (!LoadData::Instance) return;
    LoadData::Instance->CleanMap();
    LoadData::Instance->LoadMapAsset();
}

void UICanvas::OnWinNextClick() {
    Click();
    ClosePanel(gameWin.get());
    StartLevel();
}

void UICanvas::OnWinReplayClick() {
    Click();
    ClosePanel(gameWin.get());
    // The win moved the selection on; a replay plays the level just won.
    if (ControlPlayerUser::Instance && wonLevel_ > 0)
        ControlPlayerUser::Instance->player.LevelSelected = wonLevel_;
    StartLevel();
}

void UICanvas::OnLooseReplayClick() {
    Click();
    ClosePanel(gameloose.get());
    if (onReplay_) onReplay_();
}

void UICanvas::OnMessageYesClick() {
    Click();
    ClosePanel(messageInfor.get());
    if (onYes_) onYes_();
    PlayerNotices::ShowNext();
}

void UICanvas::ShowTutorial() {
    Log().info("Tutorial: the tutorial panel comes later; level 1 keeps its fixed faces");
}

void UICanvas::FinishTutoNoaction() {
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->player.IsFinishTutorial = true;
    Log().info("Tutorial: marked finished without showing it");
}

void UICanvas::TutorialNextStep(int step) {
    Log().info("Tutorial: step " + std::to_string(step) + " (no tutorial panel yet)");
}

void UICanvas::ShowPosArrow(eng::Vec3 pos) {
    Log().info("Tutorial: arrow at " + std::to_string(pos.x) + ", " + std::to_string(pos.y + 1) +
               " (no tutorial panel yet)");
}
