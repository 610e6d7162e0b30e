#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/Json.h"

// The player profile, stored as JSON under "DataPlayer" and copied to the cloud. Member names and order are
// the stored format: they are never renamed or reordered.

struct PlayerSetting {
    float fxVolume = 0.5f;
    float soundMusicVolum = 0.5f;
    bool isMuteFx = false;
    bool isMuteSound = false;
    bool isNoti = true;

    bool operator==(const PlayerSetting&) const = default;
};
ENG_JSON_RECORD(PlayerSetting, fxVolume, soundMusicVolum, isMuteFx, isMuteSound, isNoti)

struct Statictic {
    int gamePlayed = 0;
    int gameWon = 0;
    int winningStreak = 0;
    int bestMoves = 0;
    float bestTimes = 0;
    int bestScore = 0;
    int cumulativeScore = 0;
    int totalScore = 0;
    int lastGamewinstreak = 0;

    bool operator==(const Statictic&) const = default;
};
ENG_JSON_RECORD(Statictic, gamePlayed, gameWon, winningStreak, bestMoves, bestTimes, bestScore,
                cumulativeScore, totalScore, lastGamewinstreak)

// One won level.
struct ResultPlaying {
    int mapID = 0;
    int star = 0;
    float timePlay = 0;
    int score = 0;

    bool operator==(const ResultPlaying&) const = default;
};
ENG_JSON_RECORD(ResultPlaying, mapID, star, timePlay, score)

struct PlayerUser {
    static constexpr int kLevelsPerPack = 60;

    std::string PlayerName;
    std::string PlayerID;
    int avartarID = 0;
    int tilesID = 1;
    int backGroundID = 0;
    std::string languageCode = "English";
    int coint = 100;
    int hintCount = 99;
    int shufflecount = 99;
    int undoCount = 99;
    int ads_inter_delay = 100;
    int Packselected = 0;
    int LevelSelected = 1;
    int MaxLevelUnlockted = 1;
    std::vector<ResultPlaying> listResult;
    PlayerSetting playerSetting;
    Statictic statictics;
    float NextTimeOpenReward = 0;
    std::vector<int> listTileUnlock;
    std::vector<int> listbackgroundUnlock;
    float timeCountDownLuckywheel = 0;
    bool IsFinishTutorial = false;
    int reviveMoneyCount = 1;
    int showadsTime = 0;

    bool operator==(const PlayerUser&) const = default;

    // Records a won level: winning the highest open level (by LevelSelected) opens the next one; a level
    // keeps its best star count, and its first time and score.
    void AddResult(const ResultPlaying& p);
    bool CheckHaveResult(int mapID) const;
    int GetStartByLevel(int level) const;       // 0 when the level was never won
    int GetTotalStartInpack(int packID) const;  // stars over levels packID*60+1 .. packID*60+60
    bool FinishPack(int packID) const;          // all 60 levels of the pack won
    int GetAllStartArchieve() const;

    void AddHint(int amount) { hintCount += amount; }
    void AddUndo(int amount) { undoCount += amount; }
    void AddShuffle(int amount) { shufflecount += amount; }
    void AddTiles(int tileID) { listTileUnlock.push_back(tileID); }
    void AddBackGround(int bgID) { listbackgroundUnlock.push_back(bgID); }
    void SetTileID(int index) { tilesID = index; }
    void SetBackGroundID(int index) { backGroundID = index; }

    // Merges a copy read from the cloud; it only raises values and extends lists. Takes the tutorial flag,
    // the larger coin and booster counts, and the cloud's progress when it is ahead both in open level and in
    // results; then appends, in order, the unlocked ids the local lists lack, telling the catalogues of each
    // one. A throw from a catalogue stops the merge there and passes on; what was merged before it stays.
    void MergeCloud(const PlayerUser& cloud, const std::function<void(int)>& tileUnlocked,
                    const std::function<void(int)>& backgroundUnlocked);
};
ENG_JSON_RECORD(PlayerUser, PlayerName, PlayerID, avartarID, tilesID, backGroundID, languageCode, coint,
                hintCount, shufflecount, undoCount, ads_inter_delay, Packselected, LevelSelected,
                MaxLevelUnlockted, listResult, playerSetting, statictics, NextTimeOpenReward, listTileUnlock,
                listbackgroundUnlock, timeCountDownLuckywheel, IsFinishTutorial, reviveMoneyCount,
                showadsTime)
