#pragma once
#include <vector>

// What the game gives away outside the win panel: a kind and an amount. The kind's value is also its icon's
// index and, for the boosters, the booster's identifier (1 hint, 2 undo, 3 shuffle).
enum class RewardType : int { Coin = 0, Hint = 1, Undo = 2, Shuffle = 3, Chest = 4 };

struct RewardGame;

// A chest's contents: coins, hints, undos and shuffles, in that order.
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
