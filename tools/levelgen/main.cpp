// levelgen: writes the level maps map_<first>.json ... map_<last>.json from a seed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "board/rules/Solver.h"
#include "lib/LevelGen.h"
#include "lib/MapFiles.h"
#include "lib/ToolArgs.h"

namespace {

// The defaults are repeated here by hand: those of --out and --levels are set in main, the others
// come with content::GenOptions.
constexpr const char* kUsage = R"(usage: levelgen [options]
Generates level maps: symmetric layered layouts with dealing groups, difficulty rising through every pack
of 60 levels. Each candidate layout is dealt and analysed like levelcheck does; the one nearest the level's
target win share that a perfect player clears in at least 90% of decided deals is written, with its
measured "WinRate" and "dificult". The same seed always writes the same bytes.

options:
  --out DIR        folder for map_<n>.json (default: assets/mapdata)
  --levels A-B     levels to make, or one level N (default: 1-600)
  --seed S         generator seed (default: 20240611)
  --attempts N     candidate layouts per level (default: 12)
  --deals N        deals analysed per candidate (default: 100)
  --deal-seed S    deal k uses the random seed S + k (default: 1)
  --budget N       search nodes per deal before it counts as undecided (default: 200000)
  --show           also print every level's layers as text
  --help           this text
)";

// Layer by layer, a card as a 2 x 2 block of its group's letter.
void Show(const MapData& map) {
    // The size of the drawing in cells. A card covers its own cell and the next one each way,
    // hence the 2: a card at x = 5 fills columns 5 and 6 and needs a width of 7. Without it the
    // block below would write past the end of a row.
    int w = 0, h = 0;
    for (const MapPosition& p : map.Positions) {
        w = std::max(w, p.x + 2);
        h = std::max(h, p.y + 2);
    }
    // Each layer is drawn on a grid of the full map's size, so the same column and row mean the
    // same place in every layer.
    for (int z = 0; z < rules::LayerCount(map); ++z) {
        // Dots are cells without a card. Group letters repeat after 26: views 1 and 27 both show
        // as 'b'.
        std::vector<std::string> rows(h, std::string(w, '.'));
        for (const MapPosition& p : map.Positions)
            if (p.z == z)
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        rows[p.y + dy][p.x + dx] = static_cast<char>('a' + p.view % 26);
        std::cout << "  layer " << z << "\n";
        for (const std::string& r : rows) std::cout << "    " << r << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    return content::RunTool("levelgen", [&] {
        content::ArgReader args(argc, argv);
        // Starts with the defaults of GenOptions; the options below replace single values.
        content::GenOptions options;
        std::string out = "assets/mapdata";
        std::pair<int, int> levels{1, content::kLevelCount};
        bool show = false;
        while (!args.done()) {
            const std::string a = args.take();
            if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--out") {
                out = args.value(a);
            } else if (a == "--levels") {
                levels = args.range(a, 1, content::kLevelCount);
            } else if (a == "--seed") {
                // Limited to the range of 32 bits, so a larger number is refused instead of being
                // cut down to another seed.
                options.seed = static_cast<std::uint32_t>(args.integer(a, 0, UINT32_MAX));
            } else if (a == "--attempts") {
                options.attempts = static_cast<int>(args.integer(a, 1, 100));
            } else if (a == "--deals") {
                options.analysis.deals = static_cast<int>(args.integer(a, 1, 100000));
            } else if (a == "--deal-seed") {
                options.analysis.seed = static_cast<std::uint32_t>(args.integer(a, 0, UINT32_MAX));
            } else if (a == "--budget") {
                options.analysis.budget = args.integer(a, 1, 1000000000);
            } else if (a == "--show") {
                show = true;
            } else {
                throw content::UsageError("unknown argument '" + a + "' (see --help)");
            }
        }
        // The folder has to exist already. Checking it here avoids analysing candidates for a
        // level that could not be saved.
        if (!std::filesystem::is_directory(out)) throw content::ToolError(out + ": no such folder");

        // Levels whose chosen layout misses the solvable floor are counted, not treated as an
        // immediate stop, so the rest of the range is still made.
        int belowFloor = 0;
        for (int level = levels.first; level <= levels.second; ++level) {
            // The result carries the map together with the report, plan and attempt number behind
            // it, so the line printed below needs no second analysis.
            const content::Generated g = content::GenerateLevel(level, options);
            const std::string path = out + "/map_" + std::to_string(level) + ".json";
            // Written whether or not the floor was met, so a level marked BELOW FLOOR also has a
            // file, which takes the place of an older one.
            content::WriteTextFile(path, content::MapText(g.map));
            const rules::MapReport& r = g.report;
            std::printf(
                "level %3d  cards %3d  layers %d  groups %d  solvable %5.1f%%  undecided %3d  "
                "human %5.1f%% (target %3d%%)  attempt %d%s\n",
                level, r.cards, r.layers, r.groups, 100 * r.solvableShare(), r.undecided,
                100 * r.humanShare(), g.plan.targetRate, g.attempt, g.meetsFloor ? "" : "  BELOW FLOOR");
            // Pushes the line out at once, so progress is visible during a long run. It also keeps
            // it ahead of the layers that Show sends through std::cout.
            std::fflush(stdout);
            if (show) Show(g.map);
            // The negated flag adds 1 for a miss and 0 otherwise.
            belowFloor += !g.meetsFloor;
        }
        // Reached after the last level, so this failure reports on a full set of files and does
        // not undo any of them.
        if (belowFloor)
            throw content::ToolError(std::to_string(belowFloor) + " level(s) below the solvable floor");
        return 0;
    });
}
