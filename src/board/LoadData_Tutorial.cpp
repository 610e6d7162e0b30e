/*
 * Runs the level 1 tutorial on the last three cards of the board. BuildViews starts CallTutorial,
 * which waits a second and lets SortTutorial mark those cards and place the arrow, while
 * TutorialAllows answers whether a view may be tapped. The arithmetic relies on ids running from 0
 * to N - 1, with an entry in cardViews for each.
 */
#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/PlayScreen.h"
#include "platform/scene/Node.h"

namespace {

// The cards of the first level's tutorial are its last three; the gate opens after that many taps.
constexpr int kTutorialCards = 3;

}  // namespace

bool LoadData::TutorialRunning() const {
    const PlayerUser* player = Player();
    return player && !player->IsFinishTutorial;
}

// With 27 cards and clickTutorialStep at 2, ids 25 and 26 pass; once count reaches 3, every id
// does.
bool LoadData::TutorialAllows(int viewID) const {
    if (!TutorialRunning()) return true;
    const int N = static_cast<int>(cardViews.size());
    return viewID >= N - clickTutorialStep || count >= kTutorialCards;
}

eng::Routine LoadData::CallTutorial(int generation) {
    co_await eng::seconds(1);
    // A changed generation means the board now belongs to another game, so its cards are left
    // alone.
    if (generation != gameGeneration) co_return;
    SortTutorial();
}

void LoadData::SortTutorial() {
    if (!TutorialRunning()) return;
    PlayerUser& player = *Player();
    // Past level 1 the tutorial is marked finished, which also makes TutorialRunning false from
    // here on.
    if (player.MaxLevelUnlockted != 1) {
        player.IsFinishTutorial = true;
        return;
    }
    const int N = static_cast<int>(cardViews.size());
    for (auto& [id, view] : cardViews) view->SortByTuto(id >= N - kTutorialCards);
    MoveNextTutoPos();
}

void LoadData::MoveNextTutoPos() {
    const int N = static_cast<int>(cardViews.size());
    if (N == 0 || !PlayScreen::current) return;
    int next = N - kTutorialCards;
    // Highest id first: of 27 cards the arrow goes to 26, then 25, and to 24 once both are
    // removed.
    for (int id : {N - 1, N - 2}) {
        const CardData* card = gameModel.gameBroad.GetCardData(id);
        if (card && !card->isRemoved) {
            next = id;
            break;
        }
    }
    const auto it = cardViews.find(next);
    if (it != cardViews.end()) PlayScreen::current->ShowPosArrow(it->second->node()->worldPosition());
}

void LoadData::OnFinishTutorial() {
    for (auto& [id, view] : cardViews) {
        const CardData* card = gameModel.gameBroad.GetCardData(id);
        if (card && !card->isRemoved) view->setCanClick(card->canClick);
    }
}
