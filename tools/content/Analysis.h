#pragma once
// Level analysis: deals a map the way the game deals it, then asks whether a perfect player can clear each
// deal (exhaustive search with a node budget) and how a simple human-like player fares. Shared by the
// tools, their tests and the benchmark, so it lives in headers (every .cpp under tools/<name>/ becomes a
// program of its own).
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "CardMask.h"
#include "board/rules/GameModel.h"
#include "board/rules/MapData.h"
#include "board/rules/Random.h"
#include "board/rules/Tank.h"

namespace content {

// Faces a deal can show: random dealing uses 0 to 17, the tutorial 0 to 8.
constexpr int kMaxFaces = 32;

// Who covers whom, from positions and layers alone. Built through the board's own cover test, pair by
// pair, so the search can never disagree with the game about which card is free.
struct CoverGraph {
    int count = 0;
    std::vector<CardMask> coveredBy;       // the cards that cover card i
    std::vector<std::vector<int>> covers;  // the cards card i covers

    explicit CoverGraph(const std::vector<CardData>& cards) : count(static_cast<int>(cards.size())) {
        if (count > kMaxCards)
            throw std::invalid_argument("the map holds " + std::to_string(count) +
                                        " cards, the analyser takes " + std::to_string(kMaxCards) +
                                        " at most");
        coveredBy.resize(count);
        covers.resize(count);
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
};

// The board and tank of one deal, reduced to what decides the game: the cards on the board, the free
// ones among them, and how many cards of each face wait in the tank. A triple leaves the tank as soon as it
// forms (the player waits for the match), so the tank never holds three of a face between taps.
struct PlayState {
    CardMask onBoard;
    CardMask free;
    std::array<std::int8_t, kMaxFaces> tank{};
    int tankTotal = 0;

    PlayState() = default;
    explicit PlayState(const CoverGraph& g) {
        for (int i = 0; i < g.count; ++i) onBoard.set(i);
        for (int i = 0; i < g.count; ++i)
            if (g.coveredBy[i].none()) free.set(i);
    }

    bool empty() const { return onBoard.none(); }
    // Taking a card of this face keeps the game alive: it completes a triple or leaves a slot open.
    bool canTake(int face) const { return tank[face] == 2 || tankTotal + 1 < Tank::SlotCount; }
    // The cards that become free when card c leaves the board.
    int uncovers(const CoverGraph& g, int c) const {
        int n = 0;
        for (int d : g.covers[c])
            if (onBoard.test(d) && (g.coveredBy[d] & onBoard).count() == 1) ++n;
        return n;
    }
    bool blocksNothing(const CoverGraph& g, int c) const {
        for (int d : g.covers[c])
            if (onBoard.test(d)) return false;
        return true;
    }
    // Takes free card c into the tank. Returns false when the tank is full without a triple (a loss).
    bool take(const CoverGraph& g, int c, int face) {
        onBoard.reset(c);
        free.reset(c);
        for (int d : g.covers[c])
            if (onBoard.test(d) && !g.coveredBy[d].intersects(onBoard)) free.set(d);
        if (++tank[face] == 3) {
            tank[face] = 0;
            tankTotal -= 2;
            return true;
        }
        return ++tankTotal < Tank::SlotCount;
    }
};

// The faces of one deal, card by card, exactly as the game deals the map with this seed (the tutorial
// finished, so dealing is random).
inline std::vector<int> DealFaces(const MapData& map, std::uint32_t seed) {
    GameModel model;
    rules::SeededRandom random(seed);
    const rules::DealMode mode{true, std::max(1, map.MapId)};
    std::vector<int> faces;
    for (const CardData& card : model.RandomMapData(map, mode, random)) faces.push_back(card.index);
    return faces;
}

// The first-level tutorial's fixed faces.
inline std::vector<int> TutorialFaces(const MapData& map) {
    GameModel model;
    rules::SeededRandom unused(0);
    std::vector<int> faces;
    for (const CardData& card : model.RandomMapData(map, rules::DealMode{false, 1}, unused))
        faces.push_back(card.index);
    return faces;
}

struct HumanGame {
    bool won = false;
    int taps = 0;
    std::vector<int> line;  // the cards taken, in order
};

// A simple human-like player: take a card that completes a triple, else one that joins a card waiting in
// the tank, else the freest card (the one that uncovers most). Ties go to the card uncovering most, then
// the higher layer, then the lower id. It never looks ahead, so it can fill the tank.
inline HumanGame PlayHumanLike(const CoverGraph& g, const std::vector<CardData>& cards,
                               const std::vector<int>& faces) {
    HumanGame game;
    PlayState s(g);
    while (!s.empty()) {
        int best = -1;
        std::array<int, 4> bestKey{};
        s.free.forEach([&](int c) {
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
        if (!s.take(g, best, faces[best])) return game;
    }
    game.won = s.empty();
    return game;
}

// The failed states of one search: boards from which no win was found. The tank follows from the board
// (the cards taken of each face, modulo 3), so the board alone is the state.
class StateTable {
public:
    void clear() {
        if (++generation_ == 0) {
            for (Slot& s : slots_) s.generation = 0;
            generation_ = 1;
        }
        used_ = 0;
    }
    bool contains(const CardMask& key) const {
        if (slots_.empty()) return false;
        for (std::size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.generation != generation_) return false;
            if (s.key == key) return true;
        }
    }
    void insert(const CardMask& key) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        place(key);
        ++used_;
    }

private:
    struct Slot {
        CardMask key;
        std::uint32_t generation = 0;
    };
    void place(const CardMask& key) {
        for (std::size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.generation != generation_) {
                s.key = key;
                s.generation = generation_;
                return;
            }
        }
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        const std::uint32_t live = generation_;
        generation_ = 1;
        for (const Slot& s : old)
            if (s.generation == live) place(s.key);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::uint32_t generation_ = 1;
};

enum class Verdict { Solvable, Unsolvable, Undecided };

struct SearchResult {
    Verdict verdict = Verdict::Undecided;
    long nodes = 0;
    std::vector<int> line;  // a winning order of taps when solvable
};

// Decides by depth-first search whether a perfect player clears the deal without boosters. Moves that
// complete a triple come first, then those that pair a waiting card, then new faces; within each, the card
// that uncovers most. Free cards that block nothing are interchangeable when they show the same face, so
// only one of them is tried. A search that passes the node budget is Undecided, never guessed.
class Solver {
public:
    Solver(const CoverGraph& g, const std::vector<CardData>& cards, long budget)
        : g_(g), cards_(cards), budget_(budget) {}

    SearchResult solve(const std::vector<int>& faces) {
        faces_ = &faces;
        failed_.clear();
        nodes_ = 0;
        overBudget_ = false;
        line_.clear();
        SearchResult r;
        const bool won = search(PlayState(g_));
        r.nodes = nodes_;
        r.verdict = won ? Verdict::Solvable : overBudget_ ? Verdict::Undecided : Verdict::Unsolvable;
        if (won) r.line.assign(line_.rbegin(), line_.rend());
        return r;
    }

private:
    struct Move {
        int card;
        std::array<int, 4> key;
    };

    bool search(const PlayState& s) {
        if (s.empty()) return true;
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
            if (!s.canTake(face)) return;
            if (s.blocksNothing(g_, c)) {
                if (leafTried[face]) return;
                leafTried[face] = true;
            }
            const int waiting = s.tank[face];
            moves[n++] = {c,
                          {waiting == 2   ? 0
                           : waiting == 1 ? 1
                                          : 2,
                           -s.uncovers(g_, c), -cards_[c].layer, c}};
        });
        std::sort(moves, moves + n, [](const Move& a, const Move& b) { return a.key < b.key; });

        for (int i = 0; i < n; ++i) {
            PlayState next = s;
            next.take(g_, moves[i].card, faces[moves[i].card]);
            if (search(next)) {
                line_.push_back(moves[i].card);
                return true;
            }
            if (overBudget_) return false;
        }
        failed_.insert(s.onBoard);
        return false;
    }

    const CoverGraph& g_;
    const std::vector<CardData>& cards_;
    long budget_;
    const std::vector<int>* faces_ = nullptr;
    StateTable failed_;
    long nodes_ = 0;
    bool overBudget_ = false;
    std::vector<int> line_;  // filled backwards as the search unwinds
};

struct AnalysisOptions {
    int deals = 100;
    std::uint32_t seed = 1;  // deal k uses SeededRandom(seed + k)
    long budget = 200000;    // search nodes per deal
};

struct MapReport {
    int cards = 0;
    int layers = 0;
    int groups = 0;
    int deals = 0;
    int solvable = 0;
    int unsolvable = 0;
    int undecided = 0;
    int humanWins = 0;
    long humanTaps = 0;
    long nodes = 0;
    double seconds = 0;
    std::vector<std::uint32_t> unsolvableSeeds;

    int decided() const { return solvable + unsolvable; }
    // Share of the decided deals a perfect player clears; 1 when none was decided.
    double solvableShare() const { return decided() ? double(solvable) / decided() : 1.0; }
    double humanShare() const { return deals ? double(humanWins) / deals : 0.0; }
    double meanMoves() const { return deals ? double(humanTaps) / deals : 0.0; }
};

inline int LayerCount(const MapData& map) {
    int top = -1;
    for (const MapPosition& p : map.Positions) top = std::max(top, p.z);
    return top + 1;
}

inline int GroupCount(const MapData& map) {
    std::set<int> views;
    for (const MapPosition& p : map.Positions) views.insert(p.view);
    return static_cast<int>(views.size());
}

inline MapReport AnalyseMap(const MapData& map, const AnalysisOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    MapReport r;
    r.cards = static_cast<int>(map.Positions.size());
    r.layers = LayerCount(map);
    r.groups = GroupCount(map);
    r.deals = options.deals;
    const std::vector<CardData> cards = rules::CardsFromMap(map);
    const CoverGraph g(cards);
    Solver solver(g, cards, options.budget);
    for (int k = 0; k < options.deals; ++k) {
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(k);
        const std::vector<int> faces = DealFaces(map, seed);
        const HumanGame human = PlayHumanLike(g, cards, faces);
        r.humanTaps += human.taps;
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
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

// The map's "WinRate": the human-like player's win share in percent.
inline int WinRateOf(const MapReport& r) {
    return static_cast<int>(std::lround(100.0 * r.humanShare()));
}

// The map's "dificult" grade, 1 (easy) to 5 (expert), from the human-like win share.
inline int GradeOf(const MapReport& r) {
    const int rate = WinRateOf(r);
    if (rate >= 85) return 1;
    if (rate >= 65) return 2;
    if (rate >= 45) return 3;
    if (rate >= 25) return 4;
    return 5;
}

}  // namespace content
