// mjimport: turns a Mahjongg solitaire layout (KDE or GNOME format) into a level map.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "board/rules/MapValidation.h"
#include "lib/MapFiles.h"
#include "lib/MjImport.h"
#include "lib/ToolArgs.h"

namespace {

// The defaults named here are the initial values of the variables in main, so the two must change
// together.
constexpr const char* kUsage = R"(usage: mjimport [options] LAYOUT
Imports a Mahjongg solitaire layout as a level map: a KDE layout (first line kmahjongg-layout-v1.0 or
kmahjongg-layout-v1.1) or a GNOME layout (<map name=...> elements, one tile unit = two grid units). The
layout is moved to the grid origin and its layers are renumbered from 0 without gaps; when its tile count
is not a multiple of three, the top-layer tiles nearest the middle are left out, and the summary on stderr
names them. Every card goes into dealing group 0.

options:
  --out FILE   write the map there (default: standard output)
  --id N       the map's "MapId", the level it is meant for (default: 0)
  --map NAME   the map of a GNOME file that holds several
  --list       list the map names of a GNOME file and stop
  --rotate     turn the layout a quarter clockwise (landscape layouts become portrait)
  --help       this text
)";

}  // namespace

// Options are read first, then the layout is imported, validated, summarised and written. Standard
// output carries only the result (the map, the name list or the help), while warnings and the
// summary go to stderr, so the map can be piped.
int main(int argc, char** argv) {
    return content::RunTool("mjimport", [&] {
        content::ArgReader args(argc, argv);
        std::string input, out, mapName;
        int id = 0;
        bool list = false, rotate = false;
        // Options and the layout path may come in any order; a repeated option overrides the
        // earlier one, but a second path is refused.
        while (!args.done()) {
            if (!args.isOption()) {
                if (!input.empty()) throw content::UsageError("one layout at a time (see --help)");
                input = args.take();
                continue;
            }
            const std::string a = args.take();
            // Returns from inside the loop, so help works without a layout.
            if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--out") {
                out = args.value(a);
            } else if (a == "--id") {
                // The upper bound keeps the value well within int, so the cast loses nothing.
                id = static_cast<int>(args.integer(a, 0, 1000000));
            } else if (a == "--map") {
                mapName = args.value(a);
            } else if (a == "--list") {
                list = true;
            } else if (a == "--rotate") {
                rotate = true;
            } else {
                throw content::UsageError("unknown option '" + a + "' (see --help)");
            }
        }
        if (input.empty()) throw content::UsageError("no layout given (see --help)");
        const std::string text = content::ReadTextFile(input);
        const bool kde = content::IsKdeLayout(text);
        try {
            if (list) {
                if (kde) throw content::ToolError("--list reads GNOME layouts; a KDE layout holds one map");
                for (const std::string& name : content::GnomeMapNames(text)) std::cout << name << "\n";
                return 0;
            }
            const content::ImportResult r =
                kde ? content::ImportKde(text, id, rotate) : content::ImportGnome(text, mapName, id, rotate);
            // Printed before validation, so the warnings are seen even when the map is then
            // refused.
            for (const std::string& w : r.warnings)
                std::fprintf(stderr, "%s: warning: %s\n", input.c_str(), w.c_str());
            // Validation comes before any output: a faulty map ends the run with its first fault,
            // and a file named by --out is not touched.
            const std::vector<rules::MapFault> faults =
                rules::ValidateMap(r.map, content::kLayerCount, content::kGrid);
            if (!faults.empty()) throw content::ToolError(content::FaultText(r.map, faults.front()));

            // The layer count is the z of the last position plus one, as layers start at 0: a last
            // z of 4 gives 5 layers. This relies on the positions being ordered with the top layer
            // last.
            std::fprintf(stderr, "%s: %zu cards on %d layers, %d x %d grid units", input.c_str(),
                         r.map.Positions.size(), r.map.Positions.back().z + 1, r.width, r.height);
            if (r.duplicates) std::fprintf(stderr, "; %d repeated tile(s) kept once", r.duplicates);
            if (!r.trimmed.empty()) {
                std::fprintf(stderr, "; trimmed %zu to a multiple of 3:", r.trimmed.size());
                // Only the first tile follows a plain space; later ones follow a semicolon, as in
                // "trimmed 2 to a multiple of 3: A; B".
                const char* separator = " ";
                for (const std::string& tile : r.trimmed) {
                    std::fprintf(stderr, "%s%s", separator, tile.c_str());
                    separator = "; ";
                }
            }
            std::fprintf(stderr, "\n");
            if (out.empty())
                std::cout << content::MapText(r.map);
            else
                content::WriteTextFile(out, content::MapText(r.map));
        } catch (const content::ToolError& e) {
            // Puts the layout's path in front of a ToolError raised anywhere in the block. Reading
            // the file happens outside it, so those errors pass unchanged.
            throw content::ToolError(input + ": " + e.what());
        }
        return 0;
    });
}
