#pragma once
#include <vector>

#include "board/rules/Tank.h"

namespace rules {

// What a hint does: the board cards to take into the tank, one after the other, and whether it costs a
// stored hint. A hint that moves nothing may still cost one (a single in the tank with no pair on the
// board).
struct HintPlan {
    std::vector<int> cards;
    bool charge = false;
};

// Empty tank: the first three board cards of the face of the first board card. A face twice in the tank
// (first in slot order): the first board card of that face, or nothing and no charge (logs "c null nè").
// No pair: nothing with six cards in the tank, else two board cards of the face in the first slot.
HintPlan FindHint(const Tank& tank, const GameBroad& board);
// Its two plans for a tank without a pair: an empty tank, and a single.
HintPlan HintTankNull(const GameBroad& board);
HintPlan HintTankOne(const Tank& tank, const GameBroad& board);

}  // namespace rules
