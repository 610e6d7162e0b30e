#pragma once
// Level generator: symmetric layered layouts on the half-card grid (a card covers 2 x 2 grid units),
// dealing groups, and a difficulty plan that grows through every pack of 60 levels and eases at its start.
// A level is a pure function of (seed, level number): the candidates it tries, the analysis that picks
// one, and the written text are all deterministic, so regenerating gives the same bytes.
#include <cstdint>

#include "board/rules/Levels.h"
#include "board/rules/MapData.h"
#include "board/rules/Solver.h"

namespace content {

constexpr int kLevelCount = rules::kLevelCount;
constexpr int kPackSize = rules::kLevelsPerPack;
constexpr std::uint32_t kDefaultSeed = 20240611;
// No generated level falls below this share of decided deals that a perfect player clears.
constexpr double kMinSolvableShare = 0.90;
// ...nor leaves more than this share of its deals undecided by the search.
constexpr double kMaxUndecidedShare = 0.05;

// What a level asks of the generator.
struct LevelPlan {
    int level = 0;
    double difficulty = 0;  // 0..1 along the curve
    int cards = 0;
    int layers = 0;
    double density = 1;  // share of the possible cards kept on layers above the first
    double towers = 0;   // chance that a layer stands straight on the one below
    double breadth =
        1;  // smallest scale of the shape in the board: broad boards are easy, compact deep ones hard
    int groups = 1;        // groups of the cards not in a spanning triple, cut top layer first
    double spanning = 0;   // share of the triples whose three cards are placed to span the depth
    int targetRate = 100;  // human-like win share the level aims at, in percent
};

// The build of a board for a structural difficulty s (0..1): harder boards have more layers, stand more
// often straight up (deep stacks), sit more compactly in the board, and deal more triples across the
// depth. Cutting the other cards into groups by layer keeps triples near each other, so easy boards get
// several such groups and hard ones one.
void SetStructure(LevelPlan& p, double s);

// The difficulty curve. Within a pack it climbs from easy to hard, with a small rise and fall over every
// ten levels, and it drops back at each pack's start; from pack to pack the floor rises.
LevelPlan PlanFor(int level);

// One draw source per (seed, level, attempt), so a level does not depend on which others are generated.
std::uint32_t MixSeed(std::uint32_t seed, int level, int attempt);

// The first level: the tutorial board. The fixed tutorial faces go to cards 3k, 3k+1 and 3k+2, so every
// triple is laid out as a row: six rows of the bottom layer, two on the middle layer, and the tutorial's
// own triple on top, cards 26, 25 and 24 from left to right, the order the arrow shows them.
MapData TutorialMap();

// One candidate layout for a plan: a random family and stacking, scaled so the full shape just holds the
// planned cards, then trimmed to them. When no family holds them on the planned layers, towers are added
// on top until one does.
MapData BuildCandidate(const LevelPlan& plan, std::uint32_t seed);

struct GenOptions {
    std::uint32_t seed = kDefaultSeed;
    int attempts = 12;  // candidates tried per level
    rules::AnalysisOptions analysis;
};

struct Generated {
    MapData map;
    rules::MapReport report;
    LevelPlan plan;
    int attempt = 0;
    bool meetsFloor = false;  // solvable share and decided share at or above the floor
};

// The floor every generated level is held to: the solvable share, and few deals left undecided.
bool MeetsFloor(const rules::MapReport& r);

// Generates one level: several candidates, each analysed and ranked: first those that keep the plan's
// shape (at least two layers, nine tenths of the planned cards), then those that meet the solvable floor,
// then the nearest to the plan's target win share (or, below the floor, the most solvable). The best one
// is kept, with its measured win share and grade written into the map. A candidate that fails validation
// is never kept.
Generated GenerateLevel(int level, const GenOptions& options);

}  // namespace content
