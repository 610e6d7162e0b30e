/*
 * Turns the command line into one of two jobs: a PNG for each level of a range, or one contact
 * sheet of a selection from it. Main first reads all arguments into local values and rejects
 * options that do not go together, and then builds the one IconRenderer that both jobs draw with.
 * The sheet job hands its list of levels to WriteSheet and returns, while the icon job draws and
 * writes level by level. Bad usage and failures leave as exceptions thrown inside the callback
 * given to RunTool.
 */
#pragma once
// The iconmap command line: level icons into a folder, or a contact sheet of some of them.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "iconmap/IconMap.h"
#include "iconmap/Sheet.h"
#include "lib/LevelGen.h"
#include "lib/ToolArgs.h"

namespace iconmap {

// The defaults quoted here are plain text: a change to kDefaultSize, to the step in Main or to
// content::kLevelCount has to be repeated in it.
inline constexpr const char* kUsage = R"(usage: iconmap [options]
Draws each level's board as the game deals and draws it at the start of a first play, seen from above,
fitted and centred in a square PNG with a transparent background: <out>/<n>.png from mapdata/map_<n>.json.
The same inputs always give the same bytes.

options:
  --assets DIR     the asset folder to read (default: assets)
  --out DIR        where the icons go (default: <assets>/IconMap/1)
  --levels A-B     levels to draw, or one level N (default: 1-600)
  --size PX        side of an icon in pixels, 32 to 512 (default: 160)
  --sheet FILE     write a contact sheet of the icons of every Nth level of the range instead, each with
                   its level number under it
  --every N        the step of the contact sheet (default: 30)
  --help           this text
)";

inline constexpr int kDefaultSize = 160;

inline int Main(int argc, char** argv) {
    return content::RunTool("iconmap", [&] {
        content::ArgReader args(argc, argv);
        std::filesystem::path assets = "assets", out, sheet;
        std::pair<int, int> levels{1, content::kLevelCount};
        int size = kDefaultSize, every = 30;
        // Needed because a step of 30 may be the default or typed by the user, and only the typed
        // one calls for --sheet.
        bool everyGiven = false;
        while (!args.done()) {
            const std::string a = args.take();
            if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--assets") {
                assets = args.value(a);
            } else if (a == "--out") {
                out = args.value(a);
            } else if (a == "--levels") {
                levels = args.range(a, 1, content::kLevelCount);
            } else if (a == "--size") {
                size = static_cast<int>(args.integer(a, 32, 512));
            } else if (a == "--sheet") {
                sheet = args.value(a);
            } else if (a == "--every") {
                every = static_cast<int>(args.integer(a, 1, content::kLevelCount));
                everyGiven = true;
            } else {
                throw content::UsageError("unknown argument '" + a + "' (see --help)");
            }
        }
        // Checked after the loop, so the order of the options does not matter.
        if (everyGiven && sheet.empty()) throw content::UsageError("--every needs --sheet");
        if (!sheet.empty() && !out.empty()) throw content::UsageError("--sheet and --out do not go together");

        // One renderer serves the whole run. WriteSheet resizes its target and moves its camera,
        // so no icon is drawn with it after a sheet.
        IconRenderer renderer(assets, size);
        if (!sheet.empty()) {
            std::vector<int> shown;
            // Picks multiples of the step, not steps counted from the first level: 10-100 with 30
            // gives 30, 60 and 90, while 1-20 gives nothing and ends in the error below.
            for (int level = levels.first; level <= levels.second; ++level)
                if (level % every == 0) shown.push_back(level);
            if (shown.empty())
                throw content::UsageError("no level of " + std::to_string(levels.first) + "-" +
                                          std::to_string(levels.second) + " is a multiple of " +
                                          std::to_string(every));
            // The caption names the levels shown, not the range asked for: 10-100 in steps of 30
            // reads "levels 30 to 90". front() and back() need the check for an empty list above.
            WriteSheet(renderer, shown,
                       "levels " + std::to_string(shown.front()) + " to " + std::to_string(shown.back()) +
                           " in steps of " + std::to_string(every),
                       sheet);
            std::cout << sheet.string() << "\n";
            return 0;
        }
        // Filled in only now because --assets may come after other options, and because the check
        // against --sheet needs out to stay empty when not given.
        if (out.empty()) out = assets / "IconMap" / "1";
        // The folder is not made here; it must exist, and the run stops before the first icon is
        // drawn if it does not.
        if (!std::filesystem::is_directory(out)) throw content::ToolError(out.string() + ": no such folder");
        for (int level = levels.first; level <= levels.second; ++level) {
            const std::filesystem::path file = out / (std::to_string(level) + ".png");
            // Each icon is written before the next is drawn, so a level that fails leaves the
            // earlier files in place.
            WritePng(renderer.Level(level), file);
            std::cout << file.string() << "\n";
        }
        return 0;
    });
}

}  // namespace iconmap
