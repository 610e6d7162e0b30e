/*
 * Carries hint, undo and shuffle from the button press to their effect on tank and board, and
 * takes cards back out of the tank on a revive. A press passes BoosterGate, then spends a stored
 * use or, with none left, opens the offer. An answer of 0 there asks for a rewarded ad, whose
 * finish callback runs the same effect without a charge. The hint search and the steps of the
 * shuffle run later, so they compare the gameGeneration they captured and do nothing once another
 * game has started.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/PlayScreen.h"
#include "board/ResourceHelper.h"
#include "board/rules/Hint.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "profile/ControlPlayerUser.h"
#include "services/AppLovinAdsManager.h"

namespace {

// Booster identifiers of the offer.
constexpr int kBuyHint = 1;
constexpr int kBuyUndo = 2;
constexpr int kBuyShuffle = 3;
// A card goes back to its board place in 0.7 s from 5 world units away or more, quicker when nearer.
constexpr float kUndoSeconds = 0.7f;
constexpr float kUndoFullDistance = 5;

float Now() {
    return static_cast<float>(eng::Engine::current().clock.time());
}

}  // namespace

// Passing the gate also proves that Player() is not null, which the click handlers rely on when
// they dereference it. The gate reads lastTimefunction but does not set it: the hint and shuffle
// handlers do, and undo does not. After a hint at 10.0 s a press at 11.5 s is refused and one at
// 12.0 s passes, while undos may follow each other freely.
bool LoadData::BoosterGate() {
    const PlayerUser* player = Player();
    if (!player || !player->IsFinishTutorial) return false;
    if (Now() - lastTimefunction < kBoosterPause) return false;
    // The game is decided: the win or lose panel is on its way and nothing on the board changes any more.
    if (isGameWon || isLoose) return false;
    if (PlaySounds::current) PlaySounds::current->PlaySoundSelect();
    return true;
}

// Takes the counter as a member pointer, so one function serves all three boosters. It does not
// test for zero: the caller must have seen a positive count. For a hint that test lies 0.2 s back,
// in OnHintClick, and kBoosterPause keeps a second press out of the gap.
void LoadData::Charge(int PlayerUser::*count) {
    PlayerUser* player = Player();
    if (!player) return;
    player->*count -= 1;
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->SaveData();
}

void LoadData::OnHintClick() {
    if (!BoosterGate()) return;
    if (Player()->hintCount > 0)
        PlayHint();
    else if (PlayScreen::current)
        PlayScreen::current->ShowUIBuyItem(kBuyHint, Bound(&LoadData::OnBuyPackHint),
                                           Bound(&LoadData::OnCloseBuy), numberWatchHint);
    // The pause starts here even when the press only opened the offer.
    lastTimefunction = Now();
    UPdateHintText();
}

void LoadData::PlayHint(bool charge) {
    const int generation = gameGeneration;
    Later(kHintDelay, [this, generation, charge] {
        if (generation != gameGeneration) return;
        FindPairInCollectionTank(charge);
        // The hint is charged inside the search, so the text set at the press still showed the old
        // count and is refreshed here.
        UPdateHintText();
    });
}

// A stored hint is spent only when both the plan and the caller ask for it, so a paid hint stays
// free and a plan without a charge costs nothing. The plan is complete before the first card
// moves; its cards then enter the tank in the plan's order.
void LoadData::FindPairInCollectionTank(bool charge) {
    if (isGameWon) return;
    const rules::HintPlan plan = rules::FindHint(collectionTank, gameModel.gameBroad);
    if (plan.charge && charge) Charge(&PlayerUser::hintCount);
    for (int id : plan.cards) {
        if (CardData* card = gameModel.gameBroad.GetCardData(id)) card->isRemoved = true;
        InsertToCollectionTank(id);
    }
    // Tested once, after the last planned card is in, because the board may only then be empty.
    if (!plan.cards.empty()) ShowGameEnd();
}

void LoadData::OnUnDoClick() {
    if (!BoosterGate()) return;
    if (Player()->undoCount <= 0) {
        if (PlayScreen::current)
            PlayScreen::current->ShowUIBuyItem(kBuyUndo, Bound(&LoadData::OnBuyPackUndo),
                                               Bound(&LoadData::OnCloseBuy), numberWatchUndo);
        return;
    }
    // Tested before the charge, so a press with an empty tank costs no stored undo.
    if (collectionTank.listSeleted.empty()) return;
    Charge(&PlayerUser::undoCount);
    Undo();
    UpdateUndoText();
}

void LoadData::Undo() {
    if (collectionTank.listSeleted.empty()) return;
    // The view is looked up before the tank gives the card up: with no view the method leaves with
    // the tank unchanged.
    const auto it = cardViews.find(collectionTank.listSeleted.back());
    if (it == cardViews.end()) return;
    CardView& view = *it->second;
    const std::optional<int> back = collectionTank.Undo(gameModel.gameBroad);
    const CardData* card = back ? gameModel.gameBroad.GetCardData(*back) : nullptr;
    if (!card) return;
    SortTank();
    if (PlaySounds::current) PlaySounds::current->PlayFly();
    ResetCardView(view, *card);
    UpdateViewTiles();
}

void LoadData::ResetCardView(CardView& view, const CardData& data) {
    eng::Node& n = *view.node();
    // Its glide to the tank and its scale there stop where they stand: the card goes home from there.
    eng::tweens().kill(&n);
    const eng::Vec3 target = GetCardPos(data, asset.offset.vec(), asset.layerOffset);
    n.setLocalScale({1, 1, 1});
    // The tween moves in the parent's space but its time depends on the distance in world units,
    // so the target is converted first. A card 2.5 units away takes 0.7 * 0.5 = 0.35 s; one 10
    // units away is capped at 0.7 s.
    const eng::Vec3 gap = (n.parent() ? n.parent()->transformPoint(target) : target) - n.worldPosition();
    const float d = std::hypot(gap.x, gap.y, gap.z);
    eng::tweens().moveLocal(n, target, kUndoSeconds * std::min(d / kUndoFullDistance, 1.0f));
    view.ResetLayer(data.layer, {static_cast<float>(data.position.x), static_cast<float>(data.position.y)});
    view.ShowHint(false, 0, 0);
}

void LoadData::OnShuffleClick() {
    if (!BoosterGate()) return;
    lastTimefunction = Now();
    if (Player()->shufflecount > 0) {
        Charge(&PlayerUser::shufflecount);
        CleanShuffleMap();
        UpdateShuffleText();
        return;
    }
    eng::log().info("Show quang cao cho shuffle");
    if (PlayScreen::current)
        PlayScreen::current->ShowUIBuyItem(kBuyShuffle, Bound(&LoadData::OnBuyPackShuffle),
                                           Bound(&LoadData::OnCloseBuy), numberWatchShuffle);
}

// First step of a chain: slide out, 0.3 s pause, new faces, slide in, view refresh. Each step
// starts the next one from its completion, so the faces change only while the cards are out.
void LoadData::CleanShuffleMap() {
    if (PlaySounds::current) PlaySounds::current->PlayShuffle();
    const int generation = gameGeneration;
    startRoutine(StartSort(
        SlideDatas(false),
        [this, generation] {
            if (generation == gameGeneration) NotifyRandomShuffle();
        },
        true));
}

void LoadData::NotifyRandomShuffle() {
    if (PlaySounds::current) PlaySounds::current->PlayShuffle();
    const int generation = gameGeneration;
    Later(kShufflePause, [this, generation] {
        if (generation == gameGeneration) RandomShuffleCard();
    });
}

void LoadData::RandomShuffleCard() {
    // The faces are dealt before the slots are refreshed and the views repainted, since both work
    // on the new deal.
    gameModel.gameBroad.ShuffleBoardView(dealRandom);
    gameModel.gameBroad.RefreshSlot();
    ResetupMapShuffle();
}

void LoadData::ResetupMapShuffle() {
    const bool whole = ForEachBoardView([this](CardView& view, const CardData& card) {
        view.SetData(card, currentTileSet->Face(card.index), currentTileSet->Base);
        view.ShowHint(false, 0, 0);
        view.setClick(false);
    });
    if (!whole) return;
    SortNewMap([this, generation = gameGeneration] {
        if (generation == gameGeneration) RefeshView(true);
    });
}

void LoadData::OnBuyPackHint(int packID) {
    if (packID == 0) {
        // Counts the ads asked for, before it is known whether one can be shown; the next offer
        // receives this number.
        ++numberWatchHint;
        AppLovinAdsManager::Instance()->ShowRewardedAd(Bound(&LoadData::ShowHintRewardFinish),
                                                       Bound(&LoadData::OnAdsNotLoading));
    } else if (packID == -1) {
        eng::log().info("Close binh thuong");
    }
    UPdateHintText();
}

void LoadData::OnBuyPackUndo(int packID) {
    if (packID == 0) {
        ++numberWatchUndo;
        AppLovinAdsManager::Instance()->ShowRewardedAd(Bound(&LoadData::OnShowUndoRewardFinish),
                                                       Bound(&LoadData::OnAdsNotLoading));
    }
    UpdateUndoText();
}

void LoadData::OnBuyPackShuffle(int packID) {
    if (packID == 0) {
        ++numberWatchShuffle;
        AppLovinAdsManager::Instance()->ShowRewardedAd(Bound(&LoadData::ShowShuffleRewardFinish),
                                                       Bound(&LoadData::OnAdsNotLoading));
    }
    UpdateShuffleText();
}

void LoadData::OnCloseBuy() {}

// PlayHint brings its own 0.2 s delay, so no kRewardDelay is added here.
void LoadData::ShowHintRewardFinish() {
    PlayHint(false);
}

void LoadData::OnShowUndoRewardFinish() {
    // Calls Undo directly, past the gate and the charge; an empty tank makes it do nothing.
    Later(kRewardDelay, [this] {
        Undo();
        UpdateUndoText();
    });
}

void LoadData::ShowShuffleRewardFinish() {
    Later(kRewardDelay, [this] {
        CleanShuffleMap();
        UpdateShuffleText();
    });
}

void LoadData::OnAdsNotLoading() {
    Later(kRewardDelay, [] {
        if (PlayScreen::current)
            PlayScreen::current->ShowMessage(
                MultiLang::GetString("PU_Ad_is_not_Available", "Ads is not available yet!"), {});
    });
}

void LoadData::OnReviveByAds() {
    ++numberReviveWatchAds;
    OnRevive();
}

// Clearing isLoose lets ChooseCard and BoosterGate accept input again. Undo returns at once on an
// empty tank, so with two cards left the third pass changes nothing.
void LoadData::OnRevive() {
    isPauseRuntime = false;
    isLoose = false;
    for (int i = 0; i < 3; ++i) Undo();
}
