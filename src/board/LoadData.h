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

    // A tap, and the tank.
    void OnCardClick(int cardId);
    void ChooseCard(int viewID);
    void ProcessListSelected(int viewID);
    void SortTank();
    eng::Routine CrtMatchAndMove(int viewID, int generation);
    void CheckMatchAndRemove(int viewID);
    void CheckFinish(int viewID);
    void UpdateViewTiles();

    // Game start, clock and stars.
    void InitPlaygame();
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
    bool BuildGame(const std::string& mapText, int level, const PlayerUser& player);
    // The map read from mapText and checked, or null when it is refused (logged). The last map accepted is
    // kept with its text, so a replay or a retry of the level does not read and check it again.
    const MapData* ReadMap(const std::string& mapText, const std::string& name);
    void BuildViews();
    void WinSequence();
    void LoseSequence();
    void ShowGameLoose();
    void DeveloperKeys();
    // The profile, or null without a profile owner: every use checks it.
    PlayerUser* Player() const;

    std::string lastMapText_;
    MapData lastMap_;
};
