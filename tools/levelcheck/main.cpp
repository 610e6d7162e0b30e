// levelcheck: deals level maps as the game does and measures how often they can be cleared.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "board/rules/GameBroad.h"
#include "board/rules/GameModel.h"
#include "board/rules/Solver.h"
#include "lib/MapFiles.h"
#include "lib/ToolArgs.h"

namespace {

// The defaults for --deals, --deal-seed and --budget are not set in this file but come with
// rules::AnalysisOptions, so the text has to follow changes there.
constexpr const char* kUsage = R"(usage: levelcheck [options] MAP.json...
       levelcheck [options] --levels A-B [--dir DIR]
Deals each map many times exactly as the game deals it (random faces, tutorial finished) and reports, per
map: cards, layers, dealing groups, the share of decided deals a perfect player clears without boosters
(exhaustive search; a deal that needs more search nodes than the budget counts as undecided), the win share
of a simple human-like player, its mean number of taps, and the time taken. Deal k uses the random seed
S + k; the game started with --seed N deals with the seed N ^ 0x9E3779B9.

options:
  --levels A-B      check DIR/map_A.json ... DIR/map_B.json
  --dir DIR         folder of the maps for --levels (default: assets/mapdata)
  --deals N         deals per map (default: 100)
  --deal-seed S     first deal seed (default: 1)
  --budget N        search nodes per deal (default: 200000)
  --write           store the human-like win share in "WinRate" and the grade 1-5 in "dificult"
  --tsv FILE        also write the table as tab-separated values
  --min-solvable P  exit with status 1 when a map's solvable share is below P percent
  --seeds           list the seeds of the deals found unsolvable
  --help            this text
)";

// What the command line sets apart from the maps themselves; analysis is passed on unchanged for
// each map.
struct Options {
    rules::AnalysisOptions analysis;
    bool write = false;
    bool seeds = false;
    // Negative means no floor was asked for. Zero cannot serve as that mark, since --min-solvable
    // accepts 0 to 100.
    double minSolvable = -1;
    std::string tsv;
};

}  // namespace

int main(int argc, char** argv) {
    return content::RunTool("levelcheck", [&] {
        content::ArgReader args(argc, argv);
        Options o;
        std::vector<std::string> paths;
        std::string dir = "assets/mapdata";
        // An empty range, first above last, so without --levels the loop that adds paths does not
        // run.
        std::pair<int, int> levels{0, -1};
        while (!args.done()) {
            // Anything that is not an option is a map path, so paths and options may be mixed in
            // any order.
            if (!args.isOption()) {
                paths.push_back(args.take());
                continue;
            }
            const std::string a = args.take();
            if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--levels") {
                levels = args.range(a, 1, 1000000);
            } else if (a == "--dir") {
                dir = args.value(a);
            } else if (a == "--deals") {
                o.analysis.deals = static_cast<int>(args.integer(a, 1, 1000000));
            } else if (a == "--deal-seed") {
                // The upper bound is the largest 32-bit value, so the cast loses nothing.
                o.analysis.seed = static_cast<std::uint32_t>(args.integer(a, 0, UINT32_MAX));
            } else if (a == "--budget") {
                o.analysis.budget = args.integer(a, 1, 1000000000);
            } else if (a == "--write") {
                o.write = true;
            } else if (a == "--tsv") {
                o.tsv = args.value(a);
            } else if (a == "--min-solvable") {
                o.minSolvable = static_cast<double>(args.integer(a, 0, 100));
            } else if (a == "--seeds") {
                o.seeds = true;
            } else {
                throw content::UsageError("unknown option '" + a + "' (see --help)");
            }
        }
        // Built after parsing, so --dir works before or after --levels. These maps are added
        // behind the ones named directly: with --levels 3-4 and the default folder,
        // assets/mapdata/map_3.json and then map_4.json.
        for (int level = levels.first; level <= levels.second; ++level)
            paths.push_back(dir + "/map_" + std::to_string(level) + ".json");
        if (paths.empty()) throw content::UsageError("no map given (see --help)");
        // Every map is read and checked before the first is analysed.
        std::vector<MapData> maps;
        // Keeps maps[i] in step with paths[i], which the main loop needs to name a map and to
        // write it back. A file that fails to load ends the run before --write has changed any
        // file.
        for (const std::string& path : paths) maps.push_back(content::LoadMapFile(path));

        // The tab-separated table is gathered for every run and written only if --tsv names a
        // file. Its columns must keep the order of the row format further down.
        std::string table = "level\tcards\tlayers\tgroups\tsolvable\tundecided\thuman\tmoves\tseconds\n";
        std::printf("%-28s %5s %6s %6s %9s %9s %7s %6s %8s\n", "map", "cards", "layers", "groups", "solvable",
                    "undecided", "human", "moves", "seconds");
        // Counts failed checks; anything above zero makes the run fail at the end, after all maps
        // have been reported.
        int below = 0;
        for (std::size_t m = 0; m < maps.size(); ++m) {
            const std::string& path = paths[m];
            // Not const, because --write stores the measured values in this map before turning it
            // back into text.
            MapData& map = maps[m];
            const auto start = std::chrono::steady_clock::now();
            // Only this call is timed; the extra tutorial check below is left out of the seconds.
            const rules::MapReport r = rules::AnalyseMap(map, o.analysis);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::string name = std::filesystem::path(path).filename().string();
            std::printf("%-28s %5d %6d %6d %8.1f%% %9d %6.1f%% %6.1f %8.3f\n", name.c_str(), r.cards,
                        r.layers, r.groups, 100 * r.solvableShare(), r.undecided, 100 * r.humanShare(),
                        r.meanMoves(), seconds);
            // The list is indented under the map's row on standard output and does not go into the
            // TSV table.
            if (o.seeds && !r.unsolvableSeeds.empty()) {
                std::printf("  unsolvable deal seeds:");
                for (std::uint32_t s : r.unsolvableSeeds) std::printf(" %u", s);
                std::printf("\n");
            }
            // Goes by the MapId inside the file, not by its name. The card count must match
            // InitTutorialOrder, so a first map of another size skips this check.
            if (map.MapId == 1 && map.Positions.size() == GameBroad::InitTutorialOrder.size()) {
                // The first level is first played with the tutorial's fixed faces.
                const std::vector<CardData> cards = rules::CardsFromMap(map);
                // The graph, cards and faces are shared by the solver and the human-like player,
                // so both verdicts are about the same deal.
                const rules::CoverGraph g(cards);
                const std::vector<int> faces = rules::TutorialFaces(map);
                // Uses the same node budget as the random deals, so the tutorial deal can also end
                // as undecided.
                rules::Solver solver(g, cards, o.analysis.budget);
                const rules::Verdict v = solver.solve(faces).verdict;
                std::printf("  tutorial deal: %s, human-like player %s\n",
                            v == rules::Verdict::Solvable     ? "solvable"
                            : v == rules::Verdict::Unsolvable ? "UNSOLVABLE"
                                                              : "undecided",
                            rules::PlayHumanLike(g, cards, faces).won ? "wins" : "loses");
                // Adds one unless the deal is proven solvable, so undecided fails too. This counts
                // even without --min-solvable.
                below += v != rules::Verdict::Solvable;
            }
            // Shows each map's result as soon as it is ready, also when the output goes to a pipe
            // or file, where it would otherwise sit in a buffer.
            std::fflush(stdout);
            // The row holds numbers only, with MapId in place of the file name, so a long path
            // cannot use up the buffer.
            char row[256];
            std::snprintf(row, sizeof row, "%d\t%d\t%d\t%d\t%.1f\t%d\t%.1f\t%.1f\t%.3f\n", map.MapId, r.cards,
                          r.layers, r.groups, 100 * r.solvableShare(), r.undecided, 100 * r.humanShare(),
                          r.meanMoves(), seconds);
            table += row;
            // The share is a fraction and the floor a percentage, hence the factor 100. The
            // comparison is strict: with a floor of 90, a share of 0.895 gives 89.5 and counts as
            // below, while 90 itself passes.
            if (o.minSolvable >= 0 && 100 * r.solvableShare() < o.minSolvable) ++below;
            // Replaces the whole file with the text made from the map, also for a map below the
            // floor. Files are written one by one, so a later failure leaves earlier ones updated.
            if (o.write) {
                map.WinRate = rules::WinRateOf(r);
                map.dificult = rules::GradeOf(r);
                content::WriteTextFile(path, content::MapText(map));
            }
        }
        // Comes before the floor check, which throws, so the table is on disk even for a run that
        // fails.
        if (!o.tsv.empty()) content::WriteTextFile(o.tsv, table);
        if (below) throw content::ToolError(std::to_string(below) + " map(s) below the solvable floor");
        return 0;
    });
}
