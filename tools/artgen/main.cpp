// artgen: makes the game's generated pictures (backgrounds, tile-set and background previews, pack pictures,
// avatars) and the contact sheets that show them, from the catalogues, the tile sets and its own recipes.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "artgen/Jobs.h"
#include "lib/ToolArgs.h"

namespace {

// Plain text that nothing ties to the parsing: an option or default changed in main has to be
// changed here by hand too.
constexpr const char* kUsage = R"(usage: artgen [options]
Makes the pictures the catalogues ask for, each from its recipe:
  background/BG_<id>.png      every background of catalogue/themes.json (bgPreview)
  <previewSprite>.png         every tile-set and background preview of catalogue/themes.json
  <imgBackground>.png         every pack picture of catalogue/packs.json
  avatar/<n>.png              the avatars, 0 to 11
Tile-set previews draw faces 0-4 of tileset/<id>.json on the set's own card body, placed as the card
template of layout/GameViewAsset.json places them. The same inputs always give the same bytes.

options:
  --assets DIR     the asset folder to read (default: assets)
  --out DIR        where the pictures go (default: the asset folder)
  --sheets DIR     also write the contact sheets (tilesets.png, art_*.png) there
  --only PATH      make only this picture, named by its path under --out or --sheets, with or without
                   .png (background/BG_3, tilesets.png); may be given more than once
  --list           print the pictures it would make, and stop
  --help           this text
)";

}  // namespace

// Builds the full job list from the assets, narrows it by the options, then either prints it or
// runs it. All the work sits in the lambda, so its errors are thrown through RunTool.
int main(int argc, char** argv) {
    return content::RunTool("artgen", [&] {
        content::ArgReader args(argc, argv);
        // An empty out later becomes the asset folder; an empty sheets means no contact sheets are
        // made.
        std::filesystem::path assets = "assets", out, sheets;
        std::set<std::string> only;
        bool list = false;
        while (!args.done()) {
            const std::string a = args.take();
            // Returns at once, so help needs no asset folder and later arguments are not looked
            // at.
            if (a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a == "--assets") {
                assets = args.value(a);
            } else if (a == "--out") {
                out = args.value(a);
            } else if (a == "--sheets") {
                sheets = args.value(a);
            } else if (a == "--only") {
                std::string name = args.value(a);
                // Job paths are compared with their extension: background/BG_3 becomes
                // background/BG_3.png, while tilesets.png stays as it is.
                if (!name.ends_with(".png")) name += ".png";
                only.insert(name);
            } else if (a == "--list") {
                list = true;
            } else {
                throw content::UsageError("unknown argument '" + a + "' (see --help)");
            }
        }
        // Done after the loop so the order of options does not matter: with only --assets data,
        // the pictures go to data.
        if (out.empty()) out = assets;
        if (!std::filesystem::is_directory(assets))
            throw content::ToolError(assets.string() + ": not a folder of assets");

        const artgen::Inputs inputs = artgen::LoadInputs(assets);
        std::vector<artgen::Job> jobs = artgen::MakeJobs(inputs);
        // Checked against the full list, before the filter below removes jobs, so a mistyped name
        // stops the run instead of quietly making nothing.
        for (const std::string& name : only)
            if (std::none_of(jobs.begin(), jobs.end(), [&](const artgen::Job& j) { return j.path == name; }))
                throw content::UsageError("--only " + name + ": artgen makes no such picture (see --list)");
        // An empty set of names keeps every picture, not none.
        std::erase_if(jobs, [&](const artgen::Job& j) {
            return (j.sheet && sheets.empty()) || (!only.empty() && !only.count(j.path));
        });
        // Comes after the filter, so it prints the same paths a real run would, without drawing.
        if (list) {
            for (const artgen::Job& j : jobs)
                std::cout << (j.sheet ? (sheets / j.path) : (out / j.path)).string() << "\n";
            return 0;
        }
        // Shared by all jobs, so glyphs, texts and card bodies cached for one picture are reused
        // by the next.
        artgen::Studio studio(inputs.card);
        for (const artgen::Job& j : jobs) {
            const std::filesystem::path folder = j.sheet ? sheets : out;
            artgen::RunJob(j, studio, folder);
            // Printed only once RunJob has returned, so a job that throws leaves its path out.
            std::cout << (folder / j.path).string() << "\n";
        }
        return 0;
    });
}
