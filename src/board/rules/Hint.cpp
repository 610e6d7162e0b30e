#include "board/rules/Hint.h"

#include <algorithm>

#include "board/rules/Log.h"

namespace rules {

namespace {

// The first `limit` cards on the board showing this face, in board list order.
std::vector<int> BoardCardsOfFace(const GameBroad& board, int face, std::size_t limit) {
    std::vector<int> cards;
    for (const CardData& card : board.listCard) {
        if (cards.size() == limit) break;
        if (!card.isRemoved && card.index == face) cards.push_back(card.uniqueId);
    }
    return cards;
}

}  // namespace

HintPlan HintTankNull(const GameBroad& board) {
    HintPlan plan;
    plan.charge = true;
    const auto first = std::find_if(board.listCard.begin(), board.listCard.end(),
                                    [](const CardData& c) { return !c.isRemoved; });
    if (first != board.listCard.end()) plan.cards = BoardCardsOfFace(board, first->index, 3);
    return plan;
}

HintPlan HintTankOne(const Tank& tank, const GameBroad& board) {
    // A single gets two more, and the hint is charged even when the board has fewer than two to give.
    HintPlan plan;
    plan.charge = true;
    if (tank.listOrder.empty()) return plan;
    if (const CardData* first = board.GetCardData(tank.listOrder.front())) {
        std::vector<int> cards = BoardCardsOfFace(board, first->index, 2);
        if (cards.size() == 2) plan.cards = std::move(cards);
    }
    return plan;
}

HintPlan FindHint(const Tank& tank, const GameBroad& board) {
    if (tank.listSeleted.empty()) return HintTankNull(board);
    HintPlan plan;

    const std::size_t places = std::min(tank.listSeleted.size(), tank.listOrder.size());
    for (std::size_t k = 0; k < places; ++k) {
        const CardData* card = board.GetCardData(tank.listOrder[k]);
        if (card == nullptr || tank.CountInCollectionTank(card->index, board) != 2) continue;
        plan.cards = BoardCardsOfFace(board, card->index, 1);
        if (plan.cards.empty())
            Log(LogLevel::Error, "c null nè");
        else
            plan.charge = true;
        return plan;
    }

    // No pair: a full-but-one tank would only fill up, so nothing happens.
    if (tank.listSeleted.size() == 6) return plan;
    return HintTankOne(tank, board);
}

}  // namespace rules
