/*
 * Takes a tapped card from the board into the tank and on to a match, a win or a loss. The card is
 * marked as removed, inserted and laid out at once, while its match check follows 0.3 s later. The
 * outcome is decided at the tap, or after a hint, but its sequence starts 0.5 s later; isGameWon
 * and isLoose refuse further taps in between. Delayed steps compare the gameGeneration they
 * captured with the current one, so a replay is not disturbed by the game before it.
 */
#include <string>

#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/PlayScreen.h"
#include "board/ResourceHelper.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "services/AppLovinAdsManager.h"

namespace {

PlaySounds* Audio() {
    return PlaySounds::current;
}

}  // namespace

void LoadData::OnCardClick(int cardId) {
    ChooseCard(cardId);
}

// The select sound comes first and so also answers refused taps. A tap on a card already in the
// tank that passes the tests inserts nothing, but still reaches the end check.
void LoadData::ChooseCard(int viewID) {
    if (PlaySounds* audio = Audio()) audio->PlaySoundSelect();
    if (!gameModel.isCanClick(viewID)) return;
    if (!TutorialAllows(viewID)) return;
    if (isLoose) return;
    if (isGameWon) return;
    if (!collectionTank.Contains(viewID)) {
        CardData* card = gameModel.gameBroad.GetCardData(viewID);
        // A matched card still shrinking away is not taken a second time.
        if (!card || card->isRemoved) return;
        card->isRemoved = true;
        // The gate counts the cards it let into the tank: tapping one already there again opens nothing.
        if (TutorialRunning()) {
            ++count;
            ++clickTutorialStep;
        }
        ProcessListSelected(viewID);
    }
    // Runs before the delayed match check, so the tank judged here still holds any match this card
    // has just completed.
    CheckFinish(viewID);
}

void LoadData::ProcessListSelected(int viewID) {
    InsertToCollectionTank(viewID);
}

void LoadData::InsertToCollectionTank(int viewID) {
    collectionTank.Insert(viewID, gameModel.gameBroad);
    SortTank();
    // Every insertion starts its own check, so quick taps leave several pending; each searches the
    // tank as it stands when its 0.3 s are over.
    startRoutine(CrtMatchAndMove(viewID, gameGeneration));
}

// Sends the card at index i of listOrder to slot i. Cards beyond the last slot share it: with 7
// slots, index 8 also goes to child 6. A card without a view is skipped but keeps its index, so
// its slot stays empty.
void LoadData::SortTank() {
    if (collectionTank.listOrder.empty()) return;
    eng::Node* slots = listPost.get();
    if (!slots || slots->childCount() == 0) return;
    // Must come before the slot positions are read, because it places the slots for the current
    // camera.
    LayoutTank();
    const eng::Vec3 scale = GetAspect();
    eng::TweenManager& tweens = eng::tweens();
    for (std::size_t i = 0; i < collectionTank.listOrder.size(); ++i) {
        const auto it = cardViews.find(collectionTank.listOrder[i]);
        if (it == cardViews.end()) continue;
        CardView* view = it->second;
        eng::Node& card = *view->node();
        eng::Vec3 target = slots->child(std::min(i, slots->childCount() - 1))->worldPosition();
        target.z = 0;
        // Each layout starts the card's motion afresh from where it stands.
        tweens.kill(&card);
        tweens.move(card, target, kTankMove);
        tweens.scale(card, scale, kTankMove);
        view->setClick(false);
        view->SortInTank(static_cast<int>(i));
    }
}

eng::Routine LoadData::CrtMatchAndMove(int viewID, int generation) {
    co_await eng::seconds(kMatchDelay);
    if (generation != gameGeneration) co_return;  // a check of an earlier game
    CheckMatchAndRemove(viewID);
}

// With no match the loop is skipped, yet the slots and views are still refreshed, so a plain
// insertion updates the board here too.
void LoadData::CheckMatchAndRemove(int viewID) {
    const std::vector<int> match = collectionTank.FindMatch(viewID, gameModel.gameBroad);
    const PlayerUser* player = Player();
    // One card at a time, the tank closing up after each: the matched cards still in it glide on with the
    // others while they shrink (a new tween leaves the node's motion running and overrides its scale).
    for (int id : match) {
        // Each matched card takes 1 off, never below 0: three cards bring 2.4 to 1.4, 0.4 and 0.
        currentPlaytime = std::max(currentPlaytime - 1.0f, 0.0f);
        if (player && !player->IsFinishTutorial && player->MaxLevelUnlockted == 1 && PlayScreen::current)
            PlayScreen::current->TutorialNextStep(1);
        if (PlaySounds* audio = Audio()) audio->PlaySoundMatch();
        const auto it = cardViews.find(id);
        if (it != cardViews.end()) {
            eng::Node& card = *it->second->node();
            eng::tweens().scale(card, 0.0f, kShrink);
            if (PlayEffects::current) PlayEffects::current->ShowParticalClick(card.worldPosition());
        }
        // Removed before the layout, because SortTank kills the tweens of the cards it still finds
        // in listOrder and would stop the shrink just started.
        collectionTank.Remove(id);
        SortTank();
    }
    gameModel.gameBroad.RefreshSlot();
    UpdateViewTiles();
}

void LoadData::CheckFinish(int) {
    switch (rules::CheckFinish(collectionTank, gameModel)) {
        case rules::Finish::None:
            return;
        case rules::Finish::Win:
            ScheduleWin();
            return;
        case rules::Finish::Lose: {
            // Set at once, so taps and boosters are refused during the 0.5 s before the sequence.
            isLoose = true;
            const int generation = gameGeneration;
            eng::after(kEndDelay,
                       [this, generation] {
                           if (generation == gameGeneration)
                               LoseSequence();
                           else
                               eng::log().info("lose sequence of an earlier game dropped");
                       },
                       {node()->watch()});
            return;
        }
    }
}

void LoadData::ShowGameEnd() {
    if (gameModel.IsEnd()) ScheduleWin();
}

void LoadData::ScheduleWin() {
    // Keeps a second call from starting a second win sequence.
    if (isGameWon) return;
    isPauseRuntime = true;
    isGameWon = true;
    const int generation = gameGeneration;
    // The 0.5 s outlast the 0.3 s match check, so the last card's match is already removed when
    // WinSequence reads the result.
    Later(kEndDelay, [this, generation] {
        if (generation == gameGeneration)
            WinSequence();
        else
            eng::log().info("win sequence of an earlier game dropped");
    });
}

void LoadData::WinSequence() {
    if (PlaySounds* audio = Audio()) audio->PlaySoundWin();
    if (PlayScreen::current) PlayScreen::current->ShowGameWin(UpdateResult());
}

// With an interstitial due, a loading cover is shown for another 0.5 s, so the panel comes about 1
// s after the loss instead of 0.5 s. The panel is opened right after the ad call, not from its
// callback.
void LoadData::LoseSequence() {
    isPauseRuntime = true;
    if (PlaySounds* audio = Audio()) audio->PlaySoundLoose();
    PlayScreen* canvas = PlayScreen::current;
    if (!canvas) return;
    AppLovinAdsManager* ads = AppLovinAdsManager::Instance();
    if (ads->enoughTimeDelay()) {
        canvas->ShowLoading(true);
        const int generation = gameGeneration;
        eng::after(kEndDelay,
                   [this, generation] {
                       // Both are tested again, since the game or the screen may have changed
                       // during the wait.
                       if (generation != gameGeneration || !PlayScreen::current) return;
                       AppLovinAdsManager::Instance()->ShowInterstitial(
                           [] {
                               if (PlayScreen::current) PlayScreen::current->ShowLoading(false);
                           },
                           true);
                       PlayScreen::current->ShowLoading(false);
                       ShowGameLoose();
                   },
                   {node()->watch()});
        return;
    }
    canvas->ShowLoading(false);
    ShowGameLoose();
}

void LoadData::ShowGameLoose() {
    if (!PlayScreen::current) return;
    PlayScreen::current->ShowGameLoose(Bound(&LoadData::OnReviveByAds), Bound(&LoadData::OnRevive),
                                       Bound(&LoadData::ReplayGame), numberReviveWatchAds);
}

bool LoadData::ForEachBoardView(const std::function<void(CardView&, const CardData&)>& each) {
    if (ResourceHelper::Instance && Player())
        ResourceHelper::Instance->LoadTileSet(
            Player()->tilesID, [this](const std::shared_ptr<const TileSet>& set) { currentTileSet = set; });
    // Only a set that was never obtained stops here; otherwise the one stored earlier serves until
    // the callback replaces it.
    if (!currentTileSet) return false;
    for (auto& [id, view] : cardViews) {
        const CardData* card = gameModel.gameBroad.GetCardData(id);
        if (!card) {
            eng::log().error("null data" + std::to_string(id));
            // Views before the missing one are already handled: with ids 1, 2, 3 and no card for
            // 2, view 1 is done and view 3 is not.
            return false;
        }
        if (!card->isRemoved) each(*view, *card);
    }
    return true;
}

// Copies faces and canClick from the model to the views, so it has to run after the step that
// changed them, as it does after RefreshSlot and Undo.
void LoadData::UpdateViewTiles() {
    const bool whole = ForEachBoardView([this](CardView& view, const CardData& card) {
        view.UpdateView(currentTileSet->Face(card.index), currentTileSet->Base);
        view.setCanClick(card.canClick);
    });
    if (whole) SortTutorial();
}
