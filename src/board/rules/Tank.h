#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "board/rules/GameModel.h"

// The collection tank. Faces are looked up by card id through the board.
class Tank {
public:
    static constexpr int SlotCount = 7;

    std::vector<int> listSeleted;  // card ids in entry order
    std::vector<int> listOrder;    // the same ids in slot order, equal faces adjacent

    bool Contains(int cardId) const;
    // Slot a card of this face would take: 0 when empty, else right after the last card of the same face,
    // else the end.
    int InsertSlot(int face, const GameBroad& board) const;
    // Appends cardId to listSeleted and inserts it into listOrder at InsertSlot; returns the slot.
    // The caller marks the card isRemoved.
    int Insert(int cardId, const GameBroad& board);
    // Cards in the tank showing this face.
    int CountInCollectionTank(int face, const GameBroad& board) const;
    // Some face occurs three times or more; logs "count =3 nè" when so.
    bool CheckHaveTrippleIntank(const GameBroad& board) const;
    // The first three cards (entry order) showing the face of cardId, in entry order; empty when the tank
    // holds fewer than three of that face. The tank is left as it is.
    std::vector<int> FindMatch(int cardId, const GameBroad& board) const;
    // Takes the card out of both lists.
    void Remove(int cardId);
    // FindMatch, then every card found removed from both lists.
    std::vector<int> CheckMatchAndRemove(int cardId, const GameBroad& board);
    // Takes the card that entered last back to the board: clears its isRemoved, removes it from both lists
    // and refreshes the board's free flags. Empty tank: nothing, no value. A revive is three of these.
    std::optional<int> Undo(GameBroad& board);
};

void to_json(nlohmann::ordered_json& j, const Tank& tank);

namespace rules {

enum class Finish { None, Win, Lose };

// The end check after an accepted tap: Lose when the tank holds SlotCount cards or more and no triple,
// Win when the board is empty otherwise (the last triple may still be waiting for its match), else None.
Finish CheckFinish(const Tank& tank, const GameModel& model);

}  // namespace rules
