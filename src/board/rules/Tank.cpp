/*
 * Keeps the collected cards as two lists of the same ids, one in entry order and one in slot
 * order, which Insert, Remove and Undo change together. Matching and undo read the entry order,
 * while the slot order decides where a new card lands. The tank stores ids alone, so each question
 * about faces goes back to the board. CheckFinish combines the tank's fill with the board's state
 * to end the game.
 */
#include "board/rules/Tank.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/rules/Log.h"

namespace {

// Tank ids all come from the board; an unknown one (already logged by GetCardData) matches nothing real.
int FaceOf(int cardId, const GameBroad& board) {
    const CardData* card = board.GetCardData(cardId);
    return card ? card->index : -1;
}

void Erase(std::vector<int>& list, int cardId) {
    const auto it = std::find(list.begin(), list.end(), cardId);
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool Tank::Contains(int cardId) const {
    return std::find(listSeleted.begin(), listSeleted.end(), cardId) != listSeleted.end();
}

int Tank::InsertSlot(int face, const GameBroad& board) const {
    // Scanning from the right finds the last card of the face: with faces A B B C, a new B gets
    // slot 3.
    for (int k = static_cast<int>(listOrder.size()) - 1; k >= 0; --k)
        if (FaceOf(listOrder[k], board) == face) return k + 1;
    return static_cast<int>(listOrder.size());
}

int Tank::Insert(int cardId, const GameBroad& board) {
    const int slot = InsertSlot(FaceOf(cardId, board), board);
    listSeleted.push_back(cardId);
    listOrder.insert(listOrder.begin() + slot, cardId);
    return slot;
}

int Tank::CountInCollectionTank(int face, const GameBroad& board) const {
    return static_cast<int>(std::count_if(listSeleted.begin(), listSeleted.end(),
                                          [&](int id) { return FaceOf(id, board) == face; }));
}

bool Tank::CheckHaveTrippleIntank(const GameBroad& board) const {
    // The first card of a triple has two more after it, so with 7 cards p runs from 0 to 4. Adding
    // 3 to p, not subtracting it from the unsigned size, avoids wrapping below three cards.
    for (std::size_t p = 0; p + 3 <= listSeleted.size(); ++p) {
        if (CountInCollectionTank(FaceOf(listSeleted[p], board), board) >= 3) {
            rules::Log(rules::LogLevel::Info, "count =3 nè");
            return true;
        }
    }
    return false;
}

std::vector<int> Tank::FindMatch(int cardId, const GameBroad& board) const {
    const int face = FaceOf(cardId, board);
    std::vector<int> match;
    // Stopping at three leaves a fourth card of the face in the tank.
    for (std::size_t k = 0; k < listSeleted.size() && match.size() < 3; ++k)
        if (FaceOf(listSeleted[k], board) == face) match.push_back(listSeleted[k]);
    if (match.size() < 3) return {};
    return match;
}

void Tank::Remove(int cardId) {
    Erase(listOrder, cardId);
    Erase(listSeleted, cardId);
}

std::vector<int> Tank::CheckMatchAndRemove(int cardId, const GameBroad& board) {
    const std::vector<int> match = FindMatch(cardId, board);
    // match is a separate list of ids, so Remove can shrink both tank lists during the loop.
    for (int matched : match) Remove(matched);
    return match;
}

std::optional<int> Tank::Undo(GameBroad& board) {
    if (listSeleted.empty()) return std::nullopt;
    const int cardId = listSeleted.back();
    listSeleted.pop_back();
    Erase(listOrder, cardId);
    // The flag is cleared before RefreshSlot, so the free flags are worked out with this card back
    // on the board.
    if (CardData* card = board.GetCardData(cardId)) card->isRemoved = false;
    board.RefreshSlot();
    return cardId;
}

void to_json(nlohmann::ordered_json& j, const Tank& tank) {
    j = nlohmann::ordered_json{{"listSeleted", tank.listSeleted}, {"listOrder", tank.listOrder}};
}

namespace rules {

Finish CheckFinish(const Tank& tank, const GameModel& model) {
    // A full tank that holds a triple is not lost, because removing the triple frees three slots.
    if (static_cast<int>(tank.listSeleted.size()) < Tank::SlotCount ||
        tank.CheckHaveTrippleIntank(model.gameBroad))
        return model.IsEnd() ? Finish::Win : Finish::None;
    return Finish::Lose;
}

}  // namespace rules
