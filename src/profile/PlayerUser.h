#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/rules/Levels.h"
#include "localisation/LanguageStore.h"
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
    static constexpr int kLevelsPerPack = rules::kLevelsPerPack;
    // The most the profile keeps of coins, boosters and counters: adding stops there instead of overflowing.
    static constexpr int kCountMax = 999'999'999;

    std::string PlayerName;
    std::string PlayerID;
    int avartarID = 0;
    int tilesID = 1;
    int backGroundID = 0;
    std::string languageCode = LanguageStore::kNewProfileLanguage;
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

    void AddHint(int amount) { hintCount = AddCapped(hintCount, amount); }
    void AddUndo(int amount) { undoCount = AddCapped(undoCount, amount); }
    void AddShuffle(int amount) { shufflecount = AddCapped(shufflecount, amount); }
    void AddCoin(int amount) { coint = AddCapped(coint, amount); }
    // value + amount held within -kCountMax .. kCountMax (coins may go below zero: callers check first).
    static int AddCapped(int value, int amount);

    // Brings every member back into the range the game can play with: levels 1 to rules::kLevelCount (the
    // selected one open), counts and coins 0 to kCountMax, volumes 0 to 1, stars 0 to 3; results for levels
    // that do not exist are left out. Each change is noted in issues under the member's name.
    void ClampToRanges(eng::JsonIssues& issues);
    void AddTiles(int tileID) { listTileUnlock.push_back(tileID); }
    void AddBackGround(int bgID) { listbackgroundUnlock.push_back(bgID); }
    void SetTileID(int index) { tilesID = index; }
    void SetBackGroundID(int index) { backGroundID = index; }

    // Merges a copy read from the cloud; it only raises values and extends lists. Takes the tutorial flag,
    // the larger coin and booster counts, and the cloud's progress when it is ahead both in open level and in
    // results (its results joined with the local ones, each level at its best stars); then appends, in order,
    // the unlocked ids the local lists lack, telling the catalogues of each one. A throw from a catalogue
    // stops the merge there and passes on; what was merged before it stays.
    void MergeCloud(const PlayerUser& cloud, const std::function<void(int)>& tileUnlocked,
                    const std::function<void(int)>& backgroundUnlocked);
};
ENG_JSON_RECORD(PlayerUser, PlayerName, PlayerID, avartarID, tilesID, backGroundID, languageCode, coint,
                hintCount, shufflecount, undoCount, ads_inter_delay, Packselected, LevelSelected,
                MaxLevelUnlockted, listResult, playerSetting, statictics, NextTimeOpenReward, listTileUnlock,
                listbackgroundUnlock, timeCountDownLuckywheel, IsFinishTutorial, reviveMoneyCount,
                showadsTime)

// Reads a stored or downloaded profile: tolerant member by member (a member of the wrong type keeps its
// default), then held within the playable ranges; issues names every member replaced. Throws eng::JsonError
// only when the text as a whole is not a JSON object.
PlayerUser ReadPlayerUser(std::string_view text, eng::JsonIssues& issues);
