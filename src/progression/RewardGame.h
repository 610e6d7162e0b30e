#pragma once
#include <vector>

#include "platform/storage/Json.h"

// What the game gives away outside the win panel: a kind and an amount. The kind's value is also its icon's
// index and, for the boosters, the booster's identifier (1 hint, 2 undo, 3 shuffle).
enum class RewardType : int { Coin = 0, Hint = 1, Undo = 2, Shuffle = 3, Chest = 4 };

struct RewardGame;

// A chest's contents: coins, hints, undos and shuffles, in that order (the reward popup shows entry i on its
// line i). A chest inside a chest gives nothing.
struct Chest {
    std::vector<RewardGame> listChest;
};

struct RewardGame {
    RewardType rewardType = RewardType::Coin;
    int rewardAmount = 0;  // for a chest, only the number its popup shows
    Chest chest;           // the contents of a chest; ignored for other kinds

    RewardGame() = default;
    RewardGame(RewardType type, int amount) : rewardType(type), rewardAmount(amount) {}
};

// An authored list of rewards: the seven days of the daily reward (entry 0 is day 1).
struct RewardData {
    std::vector<RewardGame> rewards;
};

ENG_JSON_RECORD(Chest, listChest)
ENG_JSON_RECORD(RewardGame, rewardType, rewardAmount, chest)
ENG_JSON_RECORD(RewardData, rewards)
