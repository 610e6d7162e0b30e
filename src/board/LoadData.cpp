/*
 * Runs a round of the game: it loads and deals the level's map, counts the time down and keeps
 * stars and booster labels current. Starting or replaying goes through InitPlaygame, which clears
 * the old cards before LoadMapAsset fetches the map text; BuildGame then reads it, deals the cards
 * and makes the views. update does nothing to the clock while the round is paused or has no time
 * set, and a failed load leaves it in that state. Delayed work is guarded twice, by a watch on the
 * controller's node and by gameGeneration, which changes with each load.
 */
#include "board/LoadData.h"

#include <string>

#include "board/CardView.h"
#include "board/PlayScreen.h"
#include "board/ResourceHelper.h"
#include "board/rules/Log.h"
#include "board/rules/MapValidation.h"
#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"

namespace {

// A label that is gone or was never assigned is skipped, so callers need no checks of their own.
void SetText(const eng::NodeRef& ref, const std::string& text) {
    if (eng::Node* n = ref.get())
        if (auto* label = n->get<eng::Label>()) label->text = text;
}

// An empty booster shows "+" in place of a number: 0 gives "+", 3 gives "3".
std::string BoosterText(int count) {
    return count <= 0 ? "+" : std::to_string(count);
}

}  // namespace

PlayerUser* LoadData::Player() const {
    return ControlPlayerUser::Instance ? &ControlPlayerUser::Instance->player : nullptr;
}

void LoadData::awake() {
    dealRandom = rules::SeededRandom(eng::Engine::current().dealSeed);
    // If the claim fails the rest of the setup is skipped, so the log sink and the tutorial
    // handler are left to the controller that holds Instance.
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Ignored, false)) return;
    // The rules write their diagnostics ("cnull nè", "count =3 nè") to the game's log.
    rules::SetLogSink([](rules::LogLevel level, const std::string& text) {
        // The sink captures nothing and looks up the engine for each message, so it can outlive
        // this controller; with no engine the message is dropped.
        if (eng::Engine* engine = eng::Engine::instance())
            engine->log.write(level == rules::LogLevel::Error     ? eng::LogLevel::Error
                              : level == rules::LogLevel::Warning ? eng::LogLevel::Warning
                                                                  : eng::LogLevel::Info,
                              text);
    });
    curAspect = [] {
        const eng::Vec2 screen = eng::screenSize();
        // A screen height of 0 would divide by zero; 0.5625 is a 9:16 portrait screen.
        return screen.y > 0 ? screen.x / screen.y : 0.5625f;
    }();
    // When the layout cannot be loaded, asset keeps the values it had.
    if (std::optional<GameViewAsset> loaded = GameViewAsset::Load()) asset = std::move(*loaded);
    InitMargin();
    // The hub outlives the controller: the handler checks that the controller still exists.
    GameEvent::Instance()->OnFinishTutorial.add(Bound(&LoadData::OnFinishTutorial));
}

std::function<void()> LoadData::Bound(void (LoadData::*fn)()) {
    // The raw this is used only after the watch shows that the node still exists, so a late event
    // does nothing instead of reaching a destroyed controller.
    return [this, fn, life = node()->watch()] {
        if (!eng::expired(life)) (this->*fn)();
    };
}

std::function<void(int)> LoadData::Bound(void (LoadData::*fn)(int)) {
    return [this, fn, life = node()->watch()](int value) {
        if (!eng::expired(life)) (this->*fn)(value);
    };
}

void LoadData::Later(double seconds, std::function<void()> fn) {
    eng::after(seconds, std::move(fn), {node()->watch()});
}

void LoadData::onDestroy() {
    eng::releaseInstance(Instance, this);
}

void LoadData::update(float dt) {
    // The keys are read before the pause check and so work in a paused round too.
    DeveloperKeys();
    // The second test also protects the division below from a round time of 0.
    if (isPauseRuntime || timeForThisRound <= 0) return;
    currentPlaytime += dt;
    // The share of time left: 30 of 120 seconds played gives 0.75. Past the end it falls below 0,
    // which means no stars; nothing here ends the round.
    const float value = 1 - currentPlaytime / timeForThisRound;
    if (eng::Node* n = sliderTime.get())
        if (auto* slider = n->get<eng::Slider>()) slider->setValue(value, false);
    UpdateSliderStart(value);
}

void LoadData::DeveloperKeys() {
    if (!developerKeys) return;
    eng::Input* input = eng::Engine::current().input.get();
    if (!input) return;
    if (input->keyPressed("w")) OnCheatWin();
    if (input->keyPressed("m")) currentPlaytime += 10;
}

void LoadData::InitPlaygame() {
    CleanMap();
    LoadMapAsset();
}

void LoadData::PlayNewGame() {
    InitPlaygame();
}

void LoadData::ReplayGame() {
    InitPlaygame();
}

void LoadData::CleanMap() {
    // Last made first: each card then leaves from the end of its parent's children.
    for (auto it = cardViews.rbegin(); it != cardViews.rend(); ++it) it->second->node()->destroy();
    // The map holds plain pointers to views whose nodes were just destroyed, so it must be emptied
    // before anyone looks a card up.
    cardViews.clear();
    collectionTank = Tank{};
}

void LoadData::LoadMapAsset() {
    // Counted up first, so that a delayed win from the previous game sees another number and gives
    // up.
    ++gameGeneration;
    isGameWon = false;
    if (!Player()) {
        isPauseRuntime = true;
        eng::log().error("no ControlPlayerUser: no level can be loaded");
        return;
    }
    PlayerUser& player = *Player();
    if (!player.IsFinishTutorial && PlayScreen::current) {
        if (player.MaxLevelUnlockted == 1)
            PlayScreen::current->ShowTutorial();
        else
            PlayScreen::current->FinishTutoNoaction();
    }

    const int level = player.LevelSelected;
    bool built = false;
    if (ResourceHelper::Instance) {
        // The callback writes to locals by reference and built is read right after, so GetMapData
        // has to call back before it returns. If it does not call at all, built stays false and
        // counts as a failure.
        ResourceHelper::Instance->GetMapData(
            level, [&](const std::string& text) { built = BuildGame(text, level, player); });
        // Level 1 is the last resort, so it is not tried a second time when it was the level asked
        // for.
        if (!built && level != 1) {
            eng::log().error("level " + std::to_string(level) + " falls back to level 1");
            ResourceHelper::Instance->GetMapData(
                1, [&](const std::string& text) { built = BuildGame(text, 1, player); });
        }
    } else {
        eng::log().error("no ResourceHelper: level " + std::to_string(level) + " cannot be loaded");
    }
    if (!built) {
        isPauseRuntime = true;
        // A round time of 0 keeps update idle even if something lifts the pause.
        timeForThisRound = 0;
        eng::log().error("level " + std::to_string(level) + " could not be loaded; back to the home page");
        if (PlayScreen* screen = PlayScreen::current) {
            screen->MoveToHomeNoSound();
            screen->ShowMessage(MultiLang::GetString("PU_CouldNotLoadLevel", "Could not load the level"), {});
        }
        return;
    }

    SetText(txtLevel, std::to_string(level));
    UPdateHintText();
    UpdateUndoText();
    UpdateShuffleText();
    currentPlaytime = 0;
    if (eng::Node* n = sliderTime.get())
        if (auto* slider = n->get<eng::Slider>()) slider->setValue(1, false);
    UpdateStar(currentStart);
    isLoose = false;
    isPauseRuntime = false;
    // These counters belong to a single game and start over on every successful load, replays
    // included.
    numberReviveWatchAds = 0;
    numberWatchHint = 0;
    numberWatchUndo = 0;
    numberWatchShuffle = 0;
    player.reviveMoneyCount = 1;
}

// Keeps the last accepted map with its text, so replaying a level skips parsing and validation.
// The pointer refers to lastMap_, which the next accepted map overwrites, so use it at once. A
// rejected map returns null and leaves the kept one alone.
const MapData* LoadData::ReadMap(const std::string& mapText, const std::string& name) {
    // An empty lastMapText_ means that nothing is kept yet; without this test an empty text would
    // match it.
    if (!lastMapText_.empty() && mapText == lastMapText_) return &lastMap_;
    MapData map;
    try {
        map = rules::ParseMapData(mapText);
    } catch (const rules::MapParseError& e) {
        eng::log().error(name + ": map rejected, it cannot be read: " + e.what());
        return nullptr;
    }
    const std::vector<rules::MapFault> faults = rules::ValidateMap(
        map, static_cast<int>(asset.layerOffset.size()), {asset.grid.columns, asset.grid.rows});
    if (!faults.empty()) {
        std::string reasons;
        for (const rules::MapFault& f : faults) {
            // A wrong card count gets a log line of its own besides its place in the joined list
            // of reasons.
            if (f.kind == rules::MapFault::Kind::CardCount) eng::log().error(f.message);
            reasons += (reasons.empty() ? "" : "; ") + f.message;
        }
        eng::log().error(name + ": map rejected: " + reasons);
        return nullptr;
    }
    lastMap_ = std::move(map);
    lastMapText_ = mapText;
    return &lastMap_;
}

bool LoadData::BuildGame(const std::string& mapText, int level, const PlayerUser& player) {
    const MapData* map = ReadMap(mapText, "level " + std::to_string(level));
    // A rejected map leaves before the model, the tile count or the round time change, so the
    // caller can try another text.
    if (!map) return false;
    const std::vector<CardData>& cards =
        gameModel.RandomMapData(*map, {player.IsFinishTutorial, player.MaxLevelUnlockted}, dealRandom);
    numberTiles = static_cast<int>(cards.size());
    // The time allowed grows with the number of cards dealt, so numberTiles has to be set first.
    timeForThisRound = numberTiles * kSecondsPerCard;
    BuildViews();
    return true;
}

ResultPlaying LoadData::UpdateResult() const {
    ResultPlaying r;
    if (const PlayerUser* player = Player()) r.mapID = player->LevelSelected;
    r.star = currentStart;
    r.timePlay = timeForThisRound;
    // Three stars on a board of 36 cards score 108; no stars score 0 whatever the board.
    r.score = currentStart * numberTiles;
    return r;
}

void LoadData::OnCheatWin() {
    // A second press during the delay would otherwise queue a second win.
    if (isGameWon) return;
    isGameWon = true;
    isPauseRuntime = true;
    const int generation = gameGeneration;
    eng::after(kEndDelay,
               [this, generation] {
                   // The number was copied when the win was triggered; if another level was loaded
                   // meanwhile, the result screen must not open over it.
                   if (generation != gameGeneration) return;
                   ResultPlaying r;
                   if (const PlayerUser* player = Player()) r.mapID = player->LevelSelected;
                   r.star = 3;
                   r.score = 10;
                   r.timePlay = 10;
                   if (PlayScreen::current) PlayScreen::current->ShowGameWin(r);
               },
               {node()->watch()});
}

void LoadData::UpdateSliderStart(float value) {
    // The limits themselves belong to the lower step: exactly 0.7 gives 2 stars, 0.5 also gives 2,
    // and 0.2 gives none.
    currentStart = value > 0.7f ? 3 : value > 0.45f ? 2 : value > 0.2f ? 1 : 0;
    UpdateStar(currentStart);
}

// The argument is ignored and currentStart decides, so set that first. With 2 the stars at index 0
// and 1 show and the rest hide.
void LoadData::UpdateStar(int) {
    for (std::size_t i = 0; i < objStar.size(); ++i)
        if (eng::Node* n = objStar[i].get()) n->setActive(static_cast<int>(i) < currentStart);
}

void LoadData::UPdateHintText() {
    // Without a player the label keeps its old text.
    if (const PlayerUser* player = Player()) SetText(txtHint, BoosterText(player->hintCount));
}

void LoadData::UpdateUndoText() {
    if (const PlayerUser* player = Player()) SetText(txtUndo, BoosterText(player->undoCount));
}

void LoadData::UpdateShuffleText() {
    if (const PlayerUser* player = Player()) SetText(txtShuffle, BoosterText(player->shufflecount));
}
