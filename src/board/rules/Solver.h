#pragma once
// Level analysis: deals a map the way the game deals it, then asks whether a perfect player can clear each
// deal (exhaustive search with a node budget) and how a simple human-like player fares. Used by the content
// tools, their tests and the benchmark.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/rules/CardData.h"
#include "board/rules/CardMask.h"
#include "board/rules/MapData.h"

namespace rules {

// Faces a deal can show: random dealing uses 0 to 17, the tutorial 0 to 8.
constexpr int kMaxFaces = 32;

// Who covers whom, from positions and layers alone. Built through the board's own cover test, pair by
// pair, so the search can never disagree with the game about which card is free.
struct CoverGraph {
    int count = 0;
    std::vector<CardMask> coveredBy;       // the cards that cover card i
    std::vector<std::vector<int>> covers;  // the cards card i covers

    // Throws std::invalid_argument for more than kMaxCards cards.
    explicit CoverGraph(const std::vector<CardData>& cards);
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
    explicit PlayState(const CoverGraph& g);

    bool empty() const { return onBoard.none(); }
    // Taking a card of this face keeps the game alive: it completes a triple or leaves a slot open.
    bool canTake(int face) const;
    // The cards that become free when card c leaves the board.
    int uncovers(const CoverGraph& g, int c) const;
    bool blocksNothing(const CoverGraph& g, int c) const;
    // Takes free card c into the tank. Returns false when the tank is full without a triple (a loss).
    bool take(const CoverGraph& g, int c, int face);
};

// The faces of one deal, card by card, exactly as the game deals the map with this seed (the tutorial
// finished, so dealing is random).
std::vector<int> DealFaces(const MapData& map, std::uint32_t seed);

// The first-level tutorial's fixed faces.
std::vector<int> TutorialFaces(const MapData& map);

struct HumanGame {
    bool won = false;
    int taps = 0;
    std::vector<int> line;  // the cards taken, in order
};

// A simple human-like player: take a card that completes a triple, else one that joins a card waiting in
// the tank, else the freest card (the one that uncovers most). Ties go to the card uncovering most, then
// the higher layer, then the lower id. It never looks ahead, so it can fill the tank.
HumanGame PlayHumanLike(const CoverGraph& g, const std::vector<CardData>& cards,
                        const std::vector<int>& faces);

// The failed states of one search: boards from which no win was found. The tank follows from the board
// (the cards taken of each face, modulo 3), so the board alone is the state.
class StateTable {
public:
    void clear();
    bool contains(const CardMask& key) const;
    void insert(const CardMask& key);

private:
    struct Slot {
        CardMask key;
        std::uint32_t generation = 0;
    };
    void place(const CardMask& key);
    void grow();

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

    SearchResult solve(const std::vector<int>& faces);

private:
    bool search(const PlayState& s);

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
    std::vector<std::uint32_t> unsolvableSeeds;

    int decided() const { return solvable + unsolvable; }
    // Share of the decided deals a perfect player clears; 1 when none was decided.
    double solvableShare() const { return decided() ? double(solvable) / decided() : 1.0; }
    double humanShare() const { return deals ? double(humanWins) / deals : 0.0; }
    double meanMoves() const { return deals ? double(humanTaps) / deals : 0.0; }
};

int LayerCount(const MapData& map);
int GroupCount(const MapData& map);

// Deals the map options.deals times; each deal is played by the human-like player, and searched when that
// player loses.
MapReport AnalyseMap(const MapData& map, const AnalysisOptions& options);

// The map's "WinRate": the human-like player's win share in percent.
int WinRateOf(const MapReport& r);

// The map's "dificult" grade, 1 (easy) to 5 (expert), from the human-like win share.
int GradeOf(const MapReport& r);

}  // namespace rules
