#include "lib/LevelGen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/rules/MapValidation.h"
#include "board/rules/Random.h"
#include "lib/MapFiles.h"

namespace content {

namespace {

enum class Family {
    Block,
    Disc,
    Diamond,
    Ring,
    Cross,
    Pyramid,
    Hourglass,
    XShape,
    Bridge,
    Frame,
    Columns,
    Arrow,
    Twins,
    Stripes
};
constexpr std::array kFamilies{Family::Block,  Family::Disc,    Family::Diamond,   Family::Ring,
                               Family::Cross,  Family::Pyramid, Family::Hourglass, Family::XShape,
                               Family::Bridge, Family::Frame,   Family::Columns,   Family::Arrow,
                               Family::Twins,  Family::Stripes};

// Whether a card centre at (u, v) lies in the shape; u runs -1..1 left to right, v -1..1 top to bottom.
bool InShape(Family f, double u, double v) {
    const double au = std::abs(u), av = std::abs(v), m = std::max(au, av);
    switch (f) {
        case Family::Block:
            return m <= 1.0;
        case Family::Disc:
            return u * u + v * v <= 1.05;
        case Family::Diamond:
            return au + av <= 1.1;
        case Family::Ring:
            return m <= 1.0 && m >= 0.45;
        case Family::Cross:
            return m <= 1.0 && (au <= 0.36 || av <= 0.3);
        case Family::Pyramid:
            return av <= 1.0 && au <= (v + 1.0) / 2.0 + 0.12;
        case Family::Hourglass:
            return av <= 1.0 && au <= av + 0.2;
        case Family::XShape:
            return m <= 1.0 && std::abs(au - av) <= 0.4;
        case Family::Bridge:
            return m <= 1.0 && (v <= -0.25 || au >= 0.5);
        case Family::Frame:
            return m <= 1.0 && (m >= 0.62 || m <= 0.3);
        case Family::Columns:
            return m <= 1.0 && (au <= 0.2 || au >= 0.62);
        case Family::Arrow:
            return m <= 1.0 && ((v >= 1.4 * au - 1.0 && v <= 1.4 * au - 0.15) || (au <= 0.2));
        case Family::Twins:
            return (au - 0.5) * (au - 0.5) / 0.25 + v * v / 0.9 <= 1.0;
        case Family::Stripes:
            return m <= 1.0 && (av <= 0.2 || av >= 0.6);
    }
    return false;
}

// Some shapes read well mirrored top to bottom too; those get four-fold symmetry.
bool MirrorsVertically(Family f) {
    return f != Family::Pyramid && f != Family::Bridge && f != Family::Arrow;
}

// How a layer sits on the one below: straight up (a tower: each card covers one card, so stacks run deep),
// offset by one unit across (each covers two), or by one unit both ways (a pyramid brick: covers four).
enum class Stacking { Tower, ShiftX, Brick };

namespace gen {

struct Cell {
    int x, y, z;
    bool operator<(const Cell& o) const { return std::tie(z, y, x) < std::tie(o.z, o.y, o.x); }
};

// A set of cells that map onto each other under the layout's mirrors; chosen or dropped together.
using Orbit = std::vector<Cell>;

struct Shape {
    Family family = Family::Block;
    double scale = 1;
    bool vertical = true;            // mirrored top to bottom as well
    std::vector<Stacking> stacking;  // for layers 1 and up
};

std::array<int, 2> Offset(const std::vector<Stacking>& stacking, int layer) {
    int ox = 0, oy = 0;
    for (int l = 1; l <= layer; ++l) {
        if (stacking[l - 1] == Stacking::ShiftX) ox ^= 1;
        if (stacking[l - 1] == Stacking::Brick) {
            ox ^= 1;
            oy ^= 1;
        }
    }
    return {ox, oy};
}

Cell MirrorX(const Cell& c) {
    return {kMaxWidth - 2 - c.x, c.y, c.z};
}
Cell MirrorY(const Cell& c) {
    return {c.x, kMaxHeight - 2 - c.y, c.z};
}

Orbit OrbitOf(const Cell& c, bool vertical) {
    std::vector<Cell> cells{c, MirrorX(c)};
    if (vertical) {
        cells.push_back(MirrorY(c));
        cells.push_back(MirrorY(MirrorX(c)));
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end(),
                            [](const Cell& a, const Cell& b) { return !(a < b) && !(b < a); }),
                cells.end());
    return cells;
}

// Whether the 2 x 2 area of a card at (x, y) lies wholly on cards of the layer below.
bool Supported(const std::vector<std::vector<bool>>& below, int x, int y) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            if (!below[y + dy][x + dx]) return false;
    return true;
}

// Builds the layers of a shape bottom up: on each layer, the orbits of its lattice that lie in the shape
// (and wholly on the layer below), each kept with the given density.
std::vector<Cell> BuildLayers(const Shape& shape, int layers, double density, std::uint32_t seed) {
    rules::SeededRandom random(seed);
    std::vector<Cell> cells;
    std::vector<std::vector<bool>> below(kMaxHeight, std::vector<bool>(kMaxWidth, true));
    for (int z = 0; z < layers; ++z) {
        const auto [ox, oy] = Offset(shape.stacking, z);
        std::vector<std::vector<bool>> here(kMaxHeight, std::vector<bool>(kMaxWidth, false));
        bool any = false;
        for (int y = oy; y <= kMaxHeight - 2; y += 2) {
            for (int x = ox; x <= kMaxWidth - 2; x += 2) {
                const Cell c{x, y, z};
                const Orbit orbit = OrbitOf(c, shape.vertical);
                if (orbit.front().x != x || orbit.front().y != y) continue;  // visit each orbit once
                bool fits = true;
                for (const Cell& o : orbit) {
                    const double u = (o.x + 1 - kMaxWidth / 2.0) / (kMaxWidth / 2.0) / shape.scale;
                    const double v = (o.y + 1 - kMaxHeight / 2.0) / (kMaxHeight / 2.0) / shape.scale;
                    fits = fits && InShape(shape.family, u, v) && Supported(below, o.x, o.y);
                }
                // Draw for every orbit, kept or not, so the draws do not depend on what came before.
                const bool keep = random.Range(0, 1000) < static_cast<int>(1000 * (z == 0 ? 1.0 : density));
                if (!fits || !keep) continue;
                for (const Cell& o : orbit) {
                    cells.push_back(o);
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) here[o.y + dy][o.x + dx] = true;
                }
                any = true;
            }
        }
        if (!any) break;
        below = std::move(here);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

bool Overlaps(const Cell& a, const Cell& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Drops whole orbits of cards that nothing lies on until exactly `target` cards are left; false when no
// choice of such orbits reaches it.
bool TrimTo(std::vector<Cell>& cells, int target, bool vertical, rules::RandomSource& random) {
    while (static_cast<int>(cells.size()) > target) {
        const int need = static_cast<int>(cells.size()) - target;
        std::vector<Orbit> open;
        std::vector<bool> seen(cells.size(), false);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (seen[i]) continue;
            Orbit orbit = OrbitOf(cells[i], vertical);
            bool exposed = static_cast<int>(orbit.size()) <= need;
            for (const Cell& o : orbit) {
                for (std::size_t j = 0; j < cells.size(); ++j) {
                    const Cell& c = cells[j];
                    if (c.x == o.x && c.y == o.y && c.z == o.z) seen[j] = true;
                    if (c.z > o.z && Overlaps(c, o)) exposed = false;
                }
            }
            if (exposed) open.push_back(std::move(orbit));
        }
        if (open.empty()) return false;
        // Prefer the highest layer, so the shape of the lower layers stays whole.
        int top = 0;
        for (const Orbit& o : open) top = std::max(top, o.front().z);
        std::vector<Orbit> highest;
        for (Orbit& o : open)
            if (o.front().z == top) highest.push_back(std::move(o));
        const Orbit& drop = highest[random.Range(0, static_cast<int>(highest.size()))];
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](const Cell& c) {
                                       return std::any_of(drop.begin(), drop.end(), [&](const Cell& d) {
                                           return c.x == d.x && c.y == d.y && c.z == d.z;
                                       });
                                   }),
                    cells.end());
    }
    return true;
}

// Moves the layout to the grid origin.
void Normalise(std::vector<Cell>& cells) {
    int minX = kMaxWidth, minY = kMaxHeight;
    for (const Cell& c : cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
    }
    for (Cell& c : cells) {
        c.x -= minX;
        c.y -= minY;
    }
}

// How deep each card lies: 0 when nothing covers it, else one more than the deepest card covering it.
std::vector<int> Depths(const std::vector<Cell>& cells) {
    const int n = static_cast<int>(cells.size());
    std::vector<int> order(n), depth(n, 0);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cells[a].z > cells[b].z; });
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < k; ++j) {
            const Cell &d = cells[order[k]], &c = cells[order[j]];
            if (c.z > d.z && Overlaps(c, d)) depth[order[k]] = std::max(depth[order[k]], depth[order[j]] + 1);
        }
    return depth;
}

// Dealing groups. A share of the triples become groups of their own, each made of one card near the top,
// one from the middle depth and one from the bottom, so its faces cannot be matched without digging; the
// other cards are cut into `groups` groups, top layer first, so their triples lie near each other.
std::vector<int> AssignGroups(const std::vector<Cell>& cells, int groups, double spanning,
                              rules::RandomSource& random) {
    const int n = static_cast<int>(cells.size());
    const int triples = n / 3;
    const int spans = std::clamp(static_cast<int>(std::lround(spanning * triples)), 0, triples);
    const std::vector<int> depth = Depths(cells);
    std::vector<int> byDepth(n), tie(n);
    for (int i = 0; i < n; ++i) {
        byDepth[i] = i;
        tie[i] = random.Range(0, 1 << 30);
    }
    std::sort(byDepth.begin(), byDepth.end(),
              [&](int a, int b) { return std::tie(depth[a], tie[a]) < std::tie(depth[b], tie[b]); });

    // byDepth holds `triples` cards per depth band: shallow, middle, deep, each band in random order.
    std::vector<int> view(n, -1);
    for (int t = 0; t < spans; ++t)
        view[byDepth[t]] = view[byDepth[triples + t]] = view[byDepth[2 * triples + t]] = groups + t;

    std::vector<int> rest;
    for (int i = 0; i < n; ++i)
        if (view[i] < 0) rest.push_back(i);
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
        return std::tie(cells[b].z, cells[a].y, cells[a].x) < std::tie(cells[a].z, cells[b].y, cells[b].x);
    });
    const int restTriples = static_cast<int>(rest.size()) / 3;
    int k = 0;
    for (int g = 0; g < groups; ++g) {
        const int take = 3 * (restTriples * (g + 1) / groups - restTriples * g / groups);
        for (int j = 0; j < take; ++j) view[rest[k++]] = g;
    }
    return view;
}

}  // namespace gen

}  // namespace

void SetStructure(LevelPlan& p, double s) {
    s = std::clamp(s, 0.0, 1.0);
    p.layers = std::clamp(2 + static_cast<int>(std::lround(6 * s)), 2, kLayerCount);
    p.density = 0.8 + 0.2 * s;
    p.towers = 0.15 + 0.8 * s;
    p.breadth = 0.95 - 0.55 * s;
    p.groups = 1 + static_cast<int>(std::lround(3 * (1 - s) * (1 - s)));
    p.spanning = std::clamp((s - 0.2) / 0.8, 0.0, 1.0);
}

LevelPlan PlanFor(int level) {
    LevelPlan p;
    p.level = level;
    const int pack = (level - 1) / kPackSize;
    const int inPack = (level - 1) % kPackSize;
    const double packShare = pack / 9.0;
    const double ramp = inPack / double(kPackSize - 1);
    const double wave = (inPack % 10) / 9.0;
    const double d = std::clamp(0.30 * packShare + 0.55 * ramp + 0.15 * wave * (0.4 + 0.6 * ramp), 0.0, 1.0);
    p.difficulty = d;

    const double size =
        std::clamp(0.35 * packShare + 0.65 * ramp * (0.55 + 0.45 * packShare) + 0.05 * wave, 0.0, 1.0);
    p.cards = std::max(30, 3 * static_cast<int>(std::lround((30 + 150 * size) / 3.0)));
    p.targetRate = static_cast<int>(std::lround(100 - 70 * d));
    SetStructure(p, d);
    return p;
}

std::uint32_t MixSeed(std::uint32_t seed, int level, int attempt) {
    std::uint64_t z = (std::uint64_t{seed} << 32) ^ (std::uint64_t(level) << 12) ^ std::uint64_t(attempt);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

MapData TutorialMap() {
    MapData map;
    map.MapId = 1;
    map.ViewUnlockPercents.assign(100, 100);
    for (int row = 0; row < 3; ++row)
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k < 3; ++k) map.Positions.push_back({6 * half + 2 * k, 2 * row, 0, 0});
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k) map.Positions.push_back({3 + 2 * k, 1 + 2 * row, 1, 1});
    for (int k = 2; k >= 0; --k) map.Positions.push_back({3 + 2 * k, 2, 2, 2});
    return map;
}

MapData BuildCandidate(const LevelPlan& plan, std::uint32_t seed) {
    rules::SeededRandom random(seed);
    gen::Shape shape;
    for (int l = 1; l < kLayerCount; ++l) {
        const bool tower = random.Range(0, 1000) < static_cast<int>(1000 * plan.towers);
        const bool brick = random.Range(0, 2) == 0;
        shape.stacking.push_back(tower || l >= plan.layers ? Stacking::Tower
                                 : brick                   ? Stacking::Brick
                                                           : Stacking::ShiftX);
    }
    const std::uint32_t layerSeed = static_cast<std::uint32_t>(random.Range(0, 1 << 30));

    // A family drawn at random; when its full shape cannot hold the cards, the next one that can.
    const int first = random.Range(0, static_cast<int>(kFamilies.size()));
    int layers = plan.layers;
    std::size_t bestCapacity = 0;
    for (; layers <= kLayerCount; ++layers) {
        for (std::size_t k = 0; k < kFamilies.size(); ++k) {
            gen::Shape tried = shape;
            tried.family = kFamilies[(first + k) % kFamilies.size()];
            tried.vertical = MirrorsVertically(tried.family);
            const std::size_t capacity = gen::BuildLayers(tried, layers, plan.density, layerSeed).size();
            if (capacity > bestCapacity) {
                bestCapacity = capacity;
                shape = tried;
            }
            if (static_cast<int>(capacity) >= plan.cards) break;
        }
        if (static_cast<int>(bestCapacity) >= plan.cards || layers == kLayerCount) break;
    }

    // The smallest scale whose full shape holds the cards, but not below the plan's breadth (give or take
    // a tenth); the surplus is trimmed off the top.
    const int minStep = static_cast<int>(std::lround(100 * plan.breadth)) + random.Range(-10, 11);
    std::vector<gen::Cell> cells;
    for (int step = 30; step <= 100; step += 2) {
        shape.scale = step / 100.0;
        cells = gen::BuildLayers(shape, layers, plan.density, layerSeed);
        if (static_cast<int>(cells.size()) >= plan.cards && step >= minStep) break;
    }
    int target = std::min(plan.cards, static_cast<int>(cells.size()) / 3 * 3);
    while (target >= 3 && !gen::TrimTo(cells, target, shape.vertical, random)) target -= 3;
    gen::Normalise(cells);

    MapData map;
    map.MapId = plan.level;
    map.ViewUnlockPercents.assign(100, 100);
    const std::vector<int> view =
        gen::AssignGroups(cells, std::max(1, std::min(plan.groups, target / 3)), plan.spanning, random);
    for (std::size_t i = 0; i < cells.size(); ++i)
        map.Positions.push_back({cells[i].x, cells[i].y, cells[i].z, view[i]});
    return map;
}

bool MeetsFloor(const rules::MapReport& r) {
    return r.solvableShare() >= kMinSolvableShare && r.undecided <= kMaxUndecidedShare * r.deals;
}

Generated GenerateLevel(int level, const GenOptions& options) {
    Generated best;
    best.plan = PlanFor(level);
    std::array<int, 3> bestRank{};
    bool have = false;
    const int attempts = level == 1 ? 1 : options.attempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Candidates alternate around the plan's structure, a little easier and a little harder each time.
        LevelPlan plan = best.plan;
        const double step = 0.08 * ((attempt + 1) / 2) * (attempt % 2 ? 1 : -1);
        SetStructure(plan, plan.difficulty + step);
        MapData map =
            level == 1 ? TutorialMap() : BuildCandidate(plan, MixSeed(options.seed, level, attempt));
        if (!rules::ValidateMap(map, kLayerCount, kGrid).empty()) continue;
        const rules::MapReport report = rules::AnalyseMap(map, options.analysis);
        const bool floor = MeetsFloor(report);
        const bool shape = level == 1 || (report.layers >= 2 && 10 * report.cards >= 9 * best.plan.cards);
        const std::array<int, 3> rank{shape, floor,
                                      floor ? -std::abs(rules::WinRateOf(report) - best.plan.targetRate)
                                            : static_cast<int>(std::lround(1000 * report.solvableShare()))};
        if (!have || rank > bestRank) {
            best.map = std::move(map);
            best.report = report;
            best.attempt = attempt;
            best.meetsFloor = floor;
            bestRank = rank;
            have = true;
        }
    }
    if (!have) throw std::logic_error("no valid candidate for level " + std::to_string(level));
    best.map.WinRate = rules::WinRateOf(best.report);
    best.map.dificult = rules::GradeOf(best.report);
    return best;
}

}  // namespace content
