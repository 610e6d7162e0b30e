#pragma once
#include <array>
#include <vector>

#include "board/rules/CardData.h"
#include "board/rules/Random.h"

namespace rules {

// The two profile fields that choose how faces are dealt. The tutorial order is used only while the
// tutorial is unfinished and the player is on level 1; every other case deals at random.
struct DealMode {
    bool IsFinishTutorial = true;
    int MaxLevelUnlockted = 1;

    bool Tutorial() const { return !IsFinishTutorial && MaxLevelUnlockted == 1; }
};

}  // namespace rules

class GameBroad {
public:
    // Fixed faces of the first level, card i gets InitTutorialOrder[i].
    static constexpr std::array<int, 27> InitTutorialOrder{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4,
                                                           4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8};

    std::vector<CardData> listCard;

    GameBroad() = default;
    // Takes the cards, deals their faces and refreshes the free flags.
    GameBroad(std::vector<CardData> cards, const rules::DealMode& mode, rules::RandomSource& random);

    // True when some card on the board of a strictly higher layer lies within one grid unit of data on both
    // axes. data's own isRemoved is not looked at.
    static bool checkCannotActive(const std::vector<CardData>& listCard, const CardData& data);
    // canClick = not covered, for every card on the board; cards off the board keep their last value.
    void RefreshSlot();
    // The first card with that uniqueId, or nullptr after logging "cnull nè".
    CardData* GetCardData(int cardId);
    const CardData* GetCardData(int cardId) const;
    // Re-deals the faces of the cards on the board among themselves (StaticsClass::Shuffle).
    void ShuffleBoardView(rules::RandomSource& random);

private:
    void DealTutorial();
    void DealRandom(rules::RandomSource& random);
};
