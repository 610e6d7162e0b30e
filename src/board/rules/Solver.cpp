/*
 * Estimates how hard a map is by playing many seeded deals of it. The cover graph depends on
 * positions alone, so it is built once and shared by all deals, while the faces change with each
 * seed. A deal goes first to the greedy player and, if that loses, to a depth-first search that
 * remembers failed boards. Cards, faces and graph entries share one index, the card's place in the
 * map, and must come from the same map.
 */
#include "board/rules/Solver.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "board/rules/GameBroad.h"
#include "board/rules/GameModel.h"
#include "board/rules/Random.h"
#include "board/rules/Tank.h"

namespace rules {

CoverGraph::CoverGraph(const std::vector<CardData>& cards) : count(static_cast<int>(cards.size())) {
    if (count > kMaxCards)
        throw std::invalid_argument("the map holds " + std::to_string(count) + " cards, the analyser takes " +
                                    std::to_string(kMaxCards) + " at most");
    coveredBy.resize(count);
    covers.resize(count);
    // Each card in turn is the only one on a one-card board, so a positive cover test for d can
    // come from c alone. Clearing isRemoved makes c count whatever state the input was in.
    std::vector<CardData> one(1);
    for (int c = 0; c < count; ++c) {
        one[0] = cards[c];
        one[0].isRemoved = false;
        for (int d = 0; d < count; ++d) {
            if (d == c || !GameBroad::checkCannotActive(one, cards[d])) continue;
            coveredBy[d].set(c);
            covers[c].push_back(d);
        }
    }
}

PlayState::PlayState(const CoverGraph& g) {
    for (int i = 0; i < g.count; ++i) onBoard.set(i);
    for (int i = 0; i < g.count; ++i)
        if (g.coveredBy[i].none()) free.set(i);
}

bool PlayState::canTake(int face) const {
    // The third of a face needs no spare slot, because the triple leaves. Any other card must
    // leave at least one slot open after it lands.
    return tank[face] == 2 || tankTotal + 1 < Tank::SlotCount;
}

int PlayState::uncovers(const CoverGraph& g, int c) const {
    int n = 0;
    // Counts the cards for which c is the last cover left, so c itself must still be on the board.
    // A card covered by c and one other does not count.
    for (int d : g.covers[c])
        if (onBoard.test(d) && (g.coveredBy[d] & onBoard).count() == 1) ++n;
    return n;
}

bool PlayState::blocksNothing(const CoverGraph& g, int c) const {
    for (int d : g.covers[c])
        if (onBoard.test(d)) return false;
    return true;
}

bool PlayState::take(const CoverGraph& g, int c, int face) {
    onBoard.reset(c);
    free.reset(c);
    // Runs after c has left onBoard; otherwise c would still count as a cover and nothing would be
    // freed.
    for (int d : g.covers[c])
        if (onBoard.test(d) && !g.coveredBy[d].intersects(onBoard)) free.set(d);
    // The third card was not yet added to tankTotal, so a triple removes only the two that waited:
    // a total of 5 becomes 3.
    if (++tank[face] == 3) {
        tank[face] = 0;
        tankTotal -= 2;
        return true;
    }
    return ++tankTotal < Tank::SlotCount;
}

std::vector<int> DealFaces(const MapData& map, std::uint32_t seed) {
    GameModel model;
    SeededRandom random(seed);
    const DealMode mode{true, std::max(1, map.MapId)};
    std::vector<int> faces;
    // The returned list lives inside model, so it stays valid for this loop but must not outlive
    // the function.
    for (const CardData& card : model.RandomMapData(map, mode, random)) faces.push_back(card.index);
    return faces;
}

std::vector<int> TutorialFaces(const MapData& map) {
    GameModel model;
    SeededRandom unused(0);
    std::vector<int> faces;
    for (const CardData& card : model.RandomMapData(map, DealMode{false, 1}, unused))
        faces.push_back(card.index);
    return faces;
}

HumanGame PlayHumanLike(const CoverGraph& g, const std::vector<CardData>& cards,
                        const std::vector<int>& faces) {
    HumanGame game;
    PlayState s(g);
    while (!s.empty()) {
        int best = -1;
        std::array<int, 4> bestKey{};
        s.free.forEach([&](int c) {
            // Arrays compare element by element, smallest first, so larger counts and layers are
            // negated to win. A card completing a triple, (0, 0, ...), beats one that pairs and
            // uncovers three, (1, -3, ...). The id at the end makes each key unique, so the
            // visiting order cannot change the choice.
            const int waiting = s.tank[faces[c]];
            const std::array<int, 4> key{waiting == 2   ? 0
                                         : waiting == 1 ? 1
                                                        : 2,
                                         -s.uncovers(g, c), -cards[c].layer, c};
            if (best < 0 || key < bestKey) {
                best = c;
                bestKey = key;
            }
        });
        if (best < 0) break;  // nothing free on a non-empty board: only a broken map does this
        ++game.taps;
        game.line.push_back(best);
        // The tap that fills the tank is already counted and recorded when the game ends as lost.
        if (!s.take(g, best, faces[best])) return game;
    }
    game.won = s.empty();
    return game;
}

void StateTable::clear() {
    // Raising the generation empties the table without touching its slots, since a slot with
    // another stamp counts as free. When the counter wraps to 0, old stamps could match again, so
    // they are all reset to 0 and counting restarts at 1.
    if (++generation_ == 0) {
        for (Slot& s : slots_) s.generation = 0;
        generation_ = 1;
    }
    used_ = 0;
}

bool StateTable::contains(const CardMask& key) const {
    if (slots_.empty()) return false;
    // Linear probing: the first slot not of this generation ends the chain. The loop ends because
    // insert keeps the table at most half full.
    for (std::size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (s.generation != generation_) return false;
        if (s.key == key) return true;
    }
}

// Does not look for duplicates; the search asks contains first, and deeper boards have fewer
// cards, so they cannot add the same key in between. An empty table grows here before its first
// use, and 1024 slots double at the 513th key.
void StateTable::insert(const CardMask& key) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    place(key);
    ++used_;
}

void StateTable::place(const CardMask& key) {
    for (std::size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.generation != generation_) {
            s.key = key;
            s.generation = generation_;
            return;
        }
    }
}

void StateTable::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
    // Sizes start at 1024 and double, so they stay powers of two and the mask replaces a modulo.
    mask_ = slots_.size() - 1;
    const std::uint32_t live = generation_;
    generation_ = 1;
    // Only keys of the current search move over, and their number is unchanged, so used_ stays as
    // it is.
    for (const Slot& s : old)
        if (s.generation == live) place(s.key);
}

SearchResult Solver::solve(const std::vector<int>& faces) {
    faces_ = &faces;
    failed_.clear();
    nodes_ = 0;
    overBudget_ = false;
    line_.clear();
    SearchResult r;
    const bool won = search(PlayState(g_));
    r.nodes = nodes_;
    r.verdict = won ? Verdict::Solvable : overBudget_ ? Verdict::Undecided : Verdict::Unsolvable;
    // The search records cards while unwinding, last tap first, so the line is reversed into
    // playing order.
    if (won) r.line.assign(line_.rbegin(), line_.rend());
    return r;
}

namespace {

struct Move {
    int card;
    std::array<int, 4> key;
};

}  // namespace

bool Solver::search(const PlayState& s) {
    if (s.empty()) return true;
    // With a budget of 200000 the 200001st node stops the search, and the flag keeps that stop
    // apart from a real dead end.
    if (++nodes_ > budget_) {
        overBudget_ = true;
        return false;
    }
    if (failed_.contains(s.onBoard)) return false;

    const std::vector<int>& faces = *faces_;
    std::array<bool, kMaxFaces> leafTried{};
    Move moves[kMaxCards];
    int n = 0;
    s.free.forEach([&](int c) {
        const int face = faces[c];
        // Losing moves are dropped here, which is why the result of take below needs no check.
        if (!s.canTake(face)) return;
        if (s.blocksNothing(g_, c)) {
            if (leafTried[face]) return;
            leafTried[face] = true;
        }
        const int waiting = s.tank[face];
        moves[n++] = {c, {waiting == 2 ? 0 : waiting == 1 ? 1 : 2, -s.uncovers(g_, c), -cards_[c].layer, c}};
    });
    std::sort(moves, moves + n, [](const Move& a, const Move& b) { return a.key < b.key; });

    for (int i = 0; i < n; ++i) {
        // Each move works on its own copy, so there is nothing to undo when it fails.
        PlayState next = s;
        next.take(g_, moves[i].card, faces[moves[i].card]);
        if (search(next)) {
            line_.push_back(moves[i].card);
            return true;
        }
        // Must come before the insert: a board cut off by the budget was not proved lost.
        if (overBudget_) return false;
    }
    failed_.insert(s.onBoard);
    return false;
}

int LayerCount(const MapData& map) {
    // Starting at -1 gives 0 layers for an empty map. Gaps are counted too: cards on layers 0 and
    // 2 give 3.
    int top = -1;
    for (const MapPosition& p : map.Positions) top = std::max(top, p.z);
    return top + 1;
}

int GroupCount(const MapData& map) {
    std::set<int> views;
    for (const MapPosition& p : map.Positions) views.insert(p.view);
    return static_cast<int>(views.size());
}

MapReport AnalyseMap(const MapData& map, const AnalysisOptions& options) {
    MapReport r;
    r.cards = static_cast<int>(map.Positions.size());
    r.layers = LayerCount(map);
    r.groups = GroupCount(map);
    r.deals = options.deals;
    const std::vector<CardData> cards = CardsFromMap(map);
    const CoverGraph g(cards);
    // One solver serves all deals, so its table keeps the memory it has grown; solve clears the
    // rest.
    Solver solver(g, cards, options.budget);
    for (int k = 0; k < options.deals; ++k) {
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(k);
        const std::vector<int> faces = DealFaces(map, seed);
        const HumanGame human = PlayHumanLike(g, cards, faces);
        r.humanTaps += human.taps;
        // A win by the greedy player already proves the deal solvable, so the costly search is
        // skipped and adds no nodes.
        if (human.won) {
            ++r.humanWins;
            ++r.solvable;
            continue;
        }
        const SearchResult s = solver.solve(faces);
        r.nodes += s.nodes;
        if (s.verdict == Verdict::Solvable)
            ++r.solvable;
        else if (s.verdict == Verdict::Unsolvable) {
            ++r.unsolvable;
            r.unsolvableSeeds.push_back(seed);
        } else
            ++r.undecided;
    }
    return r;
}

int WinRateOf(const MapReport& r) {
    // Rounds to the nearest whole percent: 7 wins in 8 deals are 87.5 and give 88.
    return static_cast<int>(std::lround(100.0 * r.humanShare()));
}

int GradeOf(const MapReport& r) {
    // Grades use the rounded rate, so a share of 84.75 percent counts as 85 and gets grade 1.
    const int rate = WinRateOf(r);
    if (rate >= 85) return 1;
    if (rate >= 65) return 2;
    if (rate >= 45) return 3;
    if (rate >= 25) return 4;
    return 5;
}

}  // namespace rules
