#include "board/rules/GameBroad.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "board/rules/Log.h"
#include "board/rules/StaticsClass.h"

GameBroad::GameBroad(std::vector<CardData> cards, const rules::DealMode& mode, rules::RandomSource& random)
    : listCard(std::move(cards)) {
    if (mode.Tutorial())
        DealTutorial();
    else
        DealRandom(random);
    RefreshSlot();
}

bool GameBroad::checkCannotActive(const std::vector<CardData>& listCard, const CardData& data) {
    for (const CardData& c : listCard) {
        if (c.isRemoved || c.layer <= data.layer) continue;
        // 64-bit differences: coordinates come from map files and may be anything.
        if (std::llabs(static_cast<long long>(c.position.x) - data.position.x) <= 1 &&
            std::llabs(static_cast<long long>(c.position.y) - data.position.y) <= 1)
            return true;
    }
    return false;
}

void GameBroad::RefreshSlot() {
    for (CardData& card : listCard)
        if (!card.isRemoved) card.canClick = !checkCannotActive(listCard, card);
}

const CardData* GameBroad::GetCardData(int cardId) const {
    // Cards are built in id order, so the id is almost always the place in the list.
    if (cardId >= 0 && cardId < static_cast<int>(listCard.size()) && listCard[cardId].uniqueId == cardId)
        return &listCard[cardId];
    for (const CardData& card : listCard)
        if (card.uniqueId == cardId) return &card;
    rules::Log(rules::LogLevel::Info, "cnull nè");
    return nullptr;
}

CardData* GameBroad::GetCardData(int cardId) {
    return const_cast<CardData*>(std::as_const(*this).GetCardData(cardId));
}

void GameBroad::ShuffleBoardView(rules::RandomSource& random) {
    std::vector<int> faces;
    for (const CardData& card : listCard)
        if (!card.isRemoved) faces.push_back(card.index);
    StaticsClass::Shuffle(faces, random);
    std::size_t next = 0;
    for (CardData& card : listCard)
        if (!card.isRemoved) card.index = faces[next++];
}

void GameBroad::DealTutorial() {
    // Cards beyond the fixed list keep face 0; a valid first level has exactly 27.
    const std::size_t n = std::min(listCard.size(), InitTutorialOrder.size());
    for (std::size_t i = 0; i < n; ++i) listCard[i].index = InitTutorialOrder[i];
}

void GameBroad::DealRandom(rules::RandomSource& random) {
    // Groups in order of first appearance; inside a group, list order.
    std::vector<int> groupValues;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < listCard.size(); ++i) {
        if (listCard[i].isRemoved) continue;
        const auto it = std::find(groupValues.begin(), groupValues.end(), listCard[i].viewIndex);
        if (it == groupValues.end()) {
            groupValues.push_back(listCard[i].viewIndex);
            groups.push_back({i});
        } else {
            groups[it - groupValues.begin()].push_back(i);
        }
    }

    const int base = random.Range(0, 10);
    for (auto& group : groups) {
        while (!group.empty()) {
            // Three cards, each drawn from what is left of the group; a remainder of one or two cards
            // (a map that breaks the multiple-of-3 rule) gets a face of its own.
            std::size_t taken[3];
            int count = 0;
            for (; count < 3 && !group.empty(); ++count) {
                const int p = random.Range(0, static_cast<int>(group.size()));
                taken[count] = group[p];
                group.erase(group.begin() + p);
            }
            const int face = random.Range(base, base + 9);
            for (int k = 0; k < count; ++k) listCard[taken[k]].index = face;
        }
    }
}
