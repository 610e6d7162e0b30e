#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "board/GameViewAsset.h"
#include "board/TileSet.h"
#include "board/rules/GameModel.h"
#include "board/rules/Levels.h"
#include "board/rules/Random.h"
#include "board/rules/Tank.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include "profile/PlayerUser.h"

class CardView;
namespace eng {
class Camera;
}

// A card view to slide, from and to positions local to the card parent.
struct SortData {
    eng::NodeRef tf;
    int id = 0;
    eng::Vec3 startPos;
    eng::Vec3 endPos;
};

// An axis-aligned box in world units.
struct Bounds {
    eng::Vec3 center;
    eng::Vec3 size;
};

// The game controller of the play screen: one game at a time, from the level map to the win or the loss —
// the board and its views, the tank, the clock and stars, the camera fit.
class LoadData : public eng::Behaviour {
public:
    inline static LoadData* Instance = nullptr;
    // Screen width / height, taken when the run's first controller wakes.
    inline static float curAspect = -1;
    // The developer keys W and M answer only in runs started with --dev.
    inline static bool developerKeys = false;

    static constexpr int kMaxLevel = rules::kLevelCount;
    static constexpr float kSecondsPerCard = 3.0f;
    static constexpr double kEndDelay = 0.5;
    static constexpr double kTankMove = 0.3;
    static constexpr double kMatchDelay = 0.3;
    static constexpr double kShrink = 0.5;

    // Clock and stars.
    float currentPlaytime = 0;
    float timeForThisRound = 0;
    bool isPauseRuntime = true;  // no game yet
    int numberTiles = 0;
    int currentStart = 3;
    bool isLoose = false;
    int numberReviveWatchAds = 0;
    int numberWatchHint = 0;
    int numberWatchUndo = 0;
    int numberWatchShuffle = 0;
    eng::NodeRef txtLevel, txtHint, txtUndo, txtShuffle;
    eng::NodeRef sliderTime;
    std::vector<eng::NodeRef> objStar;

    // Board and tank.
    GameModel gameModel;
    Tank collectionTank;
    std::map<int, CardView*> cardViews;
    eng::NodeRef listPost;
    eng::NodeRef tankTray;

    // Layout.
    eng::Vec2 Margin{0.5f, 3.2f};
    float marginY = 0.05f;
    Bounds targetBounds;
    bool isHeight = false;
    float Size = 0;
    eng::NodeRef cardParent;
    GameViewAsset asset;
    std::shared_ptr<const TileSet> currentTileSet;
    eng::NodeRef mainCamera, camTuto;

    // The board was emptied: the win is decided and final, so later taps and boosters change nothing.
    bool isGameWon = false;
    // Counts game starts; a delayed step of an earlier game sees a newer number and does nothing.
    int gameGeneration = 0;
    // Dealing and re-dealing draw from here, seeded from the engine's dealing seed when the controller wakes:
    // one stream for every game of the run, so a seed reproduces the deals.
    rules::SeededRandom dealRandom{0};

    // Boosters: the game time of the last hint or shuffle press that passed the pause between presses.
    static constexpr float kBoosterPause = 2.0f;
    static constexpr double kHintDelay = 0.2;
    static constexpr double kRewardDelay = 0.1;
    static constexpr double kShufflePause = 0.3;
    float lastTimefunction = 0;

    // The first level's tutorial: the taps its gate let through, never reset.
    int count = 0;
    int clickTutorialStep = 1;

    // A tap, and the tank.
    void OnCardClick(int cardId);
    void ChooseCard(int viewID);
    void ProcessListSelected(int viewID);
    // Takes a card already marked as off the board into the tank: its slot, the tank layout and the match
    // check 0.3 s later. A tap and a hint both come through here; no end check follows.
    void InsertToCollectionTank(int viewID);
    void SortTank();
    eng::Routine CrtMatchAndMove(int viewID, int generation);
    void CheckMatchAndRemove(int viewID);
    void CheckFinish(int viewID);
    void UpdateViewTiles();
    // The end check after a hint: an empty board is a win, 0.5 s later the win sequence.
    void ShowGameEnd();

    // Boosters: the play screen's buttons.
    void OnHintClick();
    void OnUnDoClick();
    void OnShuffleClick();
    // The hint search 0.2 s later; charge false for a hint an advertisement paid for.
    void PlayHint(bool charge = true);
    // The hint search: the cards rules::FindHint picks go into the tank, charged when its plan says so.
    void FindPairInCollectionTank(bool charge);
    // Takes the card that entered the tank last back to its board place.
    void Undo();
    void ResetCardView(CardView& view, const CardData& data);
    // The shuffle: slide out, re-deal the board's faces, slide in; the tank is left alone.
    void CleanShuffleMap();
    void NotifyRandomShuffle();
    void RandomShuffleCard();
    void ResetupMapShuffle();
    // The booster offer's answers: 0 the advertisement, anything else closed.
    void OnBuyPackHint(int packID);
    void OnBuyPackUndo(int packID);
    void OnBuyPackShuffle(int packID);
    void OnCloseBuy();
    // A rewarded advertisement watched to its end, and one that is not there.
    void ShowHintRewardFinish();
    void OnShowUndoRewardFinish();
    void ShowShuffleRewardFinish();
    void OnAdsNotLoading();
    // The lose panel's revives: the last three cards of the tank back on the board, the clock running.
    void OnReviveByAds();
    void OnRevive();

    // The first level's tutorial.
    eng::Routine CallTutorial(int generation);
    void SortTutorial();
    void MoveNextTutoPos();
    void OnFinishTutorial();

    // Game start, clock and stars.
    void InitPlaygame();
    void PlayNewGame();
    void ReplayGame();
    void CleanMap();
    void LoadMapAsset();
    ResultPlaying UpdateResult() const;
    void OnCheatWin();
    void UpdateSliderStart(float value);
    void UpdateStar(int star);
    void UPdateHintText();
    void UpdateUndoText();
    void UpdateShuffleText();

    // Layout and the board entry.
    void InitMargin();
    static eng::Vec3 GetCardPos(const CardData& data, eng::Vec2 cardOffset,
                                const std::vector<Float2>& layerOffset);
    void RefeshView(bool showAnim);
    void RecaculaSize();
    void SortMap(const std::function<void()>& OnComplete);
    void SortNewMap(const std::function<void()>& OnComplete);
    eng::Routine StartSort(std::map<int, std::vector<SortData>> tweenDatas, std::function<void()> onComplete,
                           bool Descending);
    eng::Vec3 GetAspect() const;
    float GetCameraScale() const;
    // Puts the tank slots and tray where the screen shows them, for the camera as it stands.
    void LayoutTank();

    eng::Camera* MainCamera() const;

    // The controller as the state dump shows it: clock, counters, cards, tank, views and camera.
    nlohmann::ordered_json DumpState() const;

protected:
    void awake() override;
    void onDestroy() override;
    void update(float dt) override;

private:
    // Fetches the tile set and runs `each` on every view whose card is on the board; false, and the rest
    // left, when there is no tile set or a view has no card (logged "null data" with its identity).
    bool ForEachBoardView(const std::function<void(CardView&, const CardData&)>& each);
    bool BuildGame(const std::string& mapText, int level, const PlayerUser& player);
    // The map read from mapText and checked, or null when it is refused (logged). The last map accepted is
    // kept with its text, so a replay or a retry of the level does not read and check it again.
    const MapData* ReadMap(const std::string& mapText, const std::string& name);
    void BuildViews();
    // Stops the clock and runs the win sequence 0.5 s later, unless another game has started by then.
    void ScheduleWin();
    void WinSequence();
    void LoseSequence();
    void ShowGameLoose();
    void DeveloperKeys();
    // The slide of every card on the board between its place and 10 units to its side (odd layers right,
    // even layers left), by layer: in towards its place, or out from it; each view is put at its start.
    std::map<int, std::vector<SortData>> SlideDatas(bool in);
    // The booster buttons' shared gate: the tutorial over, the game going on, 2 s since the last hint or
    // shuffle; then the select sound.
    bool BoosterGate();
    // Takes one stored use of a booster and saves the profile at once, so a crash loses none of it.
    void Charge(int PlayerUser::*count);
    // The tutorial gate of a tap: on the first level, the last cards first.
    bool TutorialAllows(int viewID) const;
    bool TutorialRunning() const;
    // fn on this controller, later or from a panel, and nothing once the controller is gone.
    std::function<void()> Bound(void (LoadData::*fn)());
    std::function<void(int)> Bound(void (LoadData::*fn)(int));
    void Later(double seconds, std::function<void()> fn);
    // The profile, or null without a profile owner: every use checks it.
    PlayerUser* Player() const;

    std::string lastMapText_;
    MapData lastMap_;
};
