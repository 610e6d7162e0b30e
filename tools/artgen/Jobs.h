/*
 * Turns the JSON catalogues into a list of pictures and paints them one at a time. LoadInputs
 * gathers the data into one Inputs, MakeJobs checks it against the recipes and returns Jobs, and
 * RunJob paints a Job with a Studio and writes its PNG. Painting is put off: a Job carries a path
 * and a function, so a missing recipe or a bad image path throws before the first picture is
 * painted. Several of those functions hold references into the Inputs given to MakeJobs, so that
 * object must stay alive and in place until the last job has run.
 */
#pragma once
// Which pictures artgen makes and from what: the catalogues say which backgrounds, previews and pack
// pictures the game asks for (by id and by path), the recipes say how each looks. A catalogue entry without
// a recipe, a path that leaves the asset folder or an unreadable record is a ToolError naming the file.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "artgen/Raster.h"
#include "artgen/Recipes.h"
#include "artgen/Studio.h"
#include "board/GameViewAsset.h"
#include "board/PathMap.h"
#include "board/ThemePreviewAsset.h"
#include "board/TileSet.h"
#include "lib/ToolArgs.h"
#include "platform/storage/Json.h"

namespace artgen {

// Picture sizes. Backgrounds are made for the 1080 x 1920 reference canvas at two thirds and scaled up when
// drawn: they are soft gradients, so nothing is lost, and the files stay small.
constexpr int kBackgroundWidth = 720, kBackgroundHeight = 1280;
// Exactly 0.3 of the full background on both axes (720 to 216, 1280 to 384), so scaling down does
// not distort it. Changing one side alone would squash the preview.
constexpr int kBackgroundPreviewWidth = 216, kBackgroundPreviewHeight = 384;
constexpr int kTileSetPreviewWidth = 320, kTileSetPreviewHeight = 220;
constexpr int kAvatarSide = 256;
constexpr int kPackWidth = 512, kPackHeight = 288;

struct Inputs {
    ThemePreviewAsset themes;
    PathMap packs;
    CardViewTemplate card;
    // LoadInputs adds an entry for each tile set in the theme catalogue, which is why MakeJobs can
    // use at() without a check. Map elements keep their address when others are added, so a job
    // may hold a reference to one.
    std::map<int, TileSetData> tileSets;  // every tile set the catalogue lists, by id
};

// Parses a JSON file into a Record. A JsonError knows nothing of the file it came from, so it is
// rethrown as a ToolError with the path in front.
template <class Record>
Record ReadRecord(const std::filesystem::path& file) {
    const std::string text = content::ReadTextFile(file.string());
    try {
        return eng::readJson<Record>(text);
    } catch (const eng::JsonError& e) {
        throw content::ToolError(file.string() + ": " + e.what());
    }
}

inline Inputs LoadInputs(const std::filesystem::path& assets) {
    Inputs in;
    in.themes = ReadRecord<ThemePreviewAsset>(assets / "catalogue/themes.json");
    in.packs = ReadRecord<PathMap>(assets / "catalogue/packs.json");
    // Only the card template is kept from the game view layout; the rest of the record is dropped.
    in.card = ReadRecord<GameViewAsset>(assets / "layout/GameViewAsset.json").cardView;
    for (const ThemePreviewItem& item : in.themes.tileSetPreview) {
        const std::filesystem::path file = assets / ("tileset/" + std::to_string(item.id) + ".json");
        TileSetData set = ReadRecord<TileSetData>(file);
        // TileSetPreview reads cards[0] to cards[4] without checking, so a shorter set has to be
        // refused here.
        if (set.cards.size() < 5) throw content::ToolError(file.string() + ": fewer than 5 faces to show");
        // Should an id be listed twice, emplace keeps the first set and ignores the second.
        in.tileSets.emplace(item.id, std::move(set));
    }
    return in;
}

// An image path of a catalogue ("preview/tileset_2") as a file under the output folder; the path comes from
// a data file, so only plain relative names are taken.
inline std::string ImageFile(const std::string& assetPath, const std::string& where) {
    // An empty path fails first, so front() and back() are never called on an empty string. The
    // dot is not an accepted character, which rules out ".." as well as a name that already has an
    // extension. The cast matters because isalnum is undefined for negative char values.
    bool plain = !assetPath.empty() && assetPath.front() != '/' && assetPath.back() != '/';
    for (char c : assetPath)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/');
    // "preview/tileset_2" passes and becomes "preview/tileset_2.png"; "/a", "a/", "a//b" and
    // "../a" all throw, with `where` telling which catalogue entry is to blame.
    if (!plain || assetPath.find("//") != std::string::npos)
        throw content::ToolError(where + ": the image path '" + assetPath +
                                 "' is not a plain relative path (letters, digits, _ - /)");
    return assetPath + ".png";
}

struct Job {
    std::string path;    // relative to the asset folder, or to the sheet folder for a contact sheet
    bool sheet = false;  // a contact sheet for the docs, not an asset
    // Handed to savePng. MakeJobs sets it for backgrounds, their previews and pack pictures, where
    // slow gradients would show bands in 8 bits.
    bool dither = false;
    // Paints the picture when RunJob calls it. Whatever it captures by reference must outlive the
    // job.
    std::function<Raster(Studio&)> make;
};

// With a width of 320 a card is 96: faces 3 and 4 stand at x 109 and 211, y 66.8, and faces 0 to 2
// at x 60, 160 and 260, y 153.2. The pair must be drawn first, since later cards are laid over
// earlier ones.
inline Raster TileSetPreview(Studio& studio, const TileSetData& set) {
    Raster r(kTileSetPreviewWidth, kTileSetPreviewHeight);
    const float card = kTileSetPreviewWidth * 0.3f, c = kTileSetPreviewWidth / 2.0f,
                m = kTileSetPreviewHeight * 0.5f;
    // A corner of a board: faces 3 and 4 on the lower layer, just covered at their feet by faces 0 to 2, so
    // every face shows whole; the covered ones a little darker, as on the board.
    const Color covered{0.86f, 0.86f, 0.86f, 1};
    for (int i = 0; i < 2; ++i)
        studio.card(r, set.Base, set.cards[3 + i], c + (i ? 0.53f : -0.53f) * card, m - 0.45f * card, card,
                    covered);
    for (int i = 0; i < 3; ++i)
        studio.card(r, set.Base, set.cards[i], c + (i - 1) * 1.04f * card, m + 0.45f * card, card);
    return r;
}

// Each axis is stretched on its own, so the proportions survive only if the caller passes a size
// of the same ratio.
inline Raster Scaled(const Raster& src, int width, int height) {
    Raster r(width, height);
    r.draw(src, 0, 0, static_cast<float>(width), static_cast<float>(height));
    return r;
}

// Contact sheets: every tile set at two sizes (the smaller about a card on a crowded phone board).
inline Raster TileSetSheet(Studio& studio, const Inputs& in) {
    const int columns = 10, big = 96, gap = 10, small = 46, smallColumns = 20, margin = 28, header = 56;
    const int width = margin * 2 + columns * (big + gap);
    // Height of one tile set's block: header, rows of big cards, rows of small cards and three
    // gaps. The divisions round up, so 42 faces take 5 big rows and 3 small ones: 56 + 5 * 106 + 3
    // * 50 + 30 = 766.
    const auto blockHeight = [&](const TileSetData& set) {
        const int n = static_cast<int>(set.cards.size());
        return header + (n + columns - 1) / columns * (big + gap) +
               (n + smallColumns - 1) / smallColumns * (small + 4) + gap * 3;
    };
    // The canvas is measured with the same blockHeight that later moves `top` on, so a layout
    // change made there keeps both in step.
    int height = margin * 2;
    for (const auto& entry : in.tileSets) height += blockHeight(entry.second);
    Raster r(width, height, Hex(0xE4DFD6));
    int top = margin;
    for (const auto& [id, set] : in.tileSets) {
        studio.write(
            r, std::to_string(id) + "  " + set.name + "  (" + std::to_string(set.cards.size()) + " faces)",
            margin, top + header / 2.0f, 30, Hex(0x4A3F35));
        const int n = static_cast<int>(set.cards.size());
        // Small cards begin one gap under the last big row; for 42 faces that is 56 + 530 + 10 =
        // 596 below the top of the block.
        const int smallTop = top + header + (n + columns - 1) / columns * (big + gap) + gap;
        for (int i = 0; i < n; ++i) {
            studio.card(r, set.Base, set.cards[i], margin + (i % columns) * (big + gap) + big / 2.0f,
                        top + header + (i / columns) * (big + gap) + big / 2.0f, big);
            studio.card(r, set.Base, set.cards[i], margin + (i % smallColumns) * (small + 4) + small / 2.0f,
                        smallTop + (i / smallColumns) * (small + 4) + small / 2.0f,
                        static_cast<float>(small));
        }
        top += blockHeight(set);
    }
    return r;
}

// A grid of pictures with a caption under each.
inline Raster Gallery(Studio& studio, const std::vector<std::pair<std::string, Raster>>& items, int columns,
                      int cellW, int cellH, Color backdrop, Color ink = Hex(0x3C3640)) {
    const int gap = 24, caption = 40;
    // Rounded up, so a part-filled last row still gets its space: 12 items in 6 columns make 2
    // rows, 13 make 3. `columns` must be above zero.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    Raster r(gap + columns * (cellW + gap), gap + rows * (cellH + caption + gap), backdrop);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int x = gap + static_cast<int>(i % columns) * (cellW + gap);
        const int y = gap + static_cast<int>(i / columns) * (cellH + caption + gap);
        const Raster& pic = items[i].second;
        // The smaller of the two ratios makes the whole picture fit its cell without distortion;
        // the spare room is split evenly on both sides. A 256 avatar in a 160 cell gets k = 0.625,
        // and a picture smaller than its cell is enlarged.
        const float k =
            std::min(static_cast<float>(cellW) / pic.width(), static_cast<float>(cellH) / pic.height());
        const float w = pic.width() * k, h = pic.height() * k;
        r.draw(pic, x + (cellW - w) / 2, y + (cellH - h) / 2, w, h);
        studio.writeCentred(r, items[i].first, x + cellW / 2.0f, y + cellH + caption / 2.0f, 22, ink);
    }
    return r;
}

// Lists the assets first and the contact sheets last. Recipe pointers may be captured by value
// because the recipe tables are static, while `set` and `in` are references into the caller's
// Inputs.
inline std::vector<Job> MakeJobs(const Inputs& in) {
    std::vector<Job> jobs;
    for (const ThemePreviewItem& item : in.themes.tileSetPreview) {
        const TileSetData& set = in.tileSets.at(item.id);
        jobs.push_back(
            {ImageFile(item.previewSprite, "catalogue/themes.json tile set " + std::to_string(item.id)),
             false, false, [&set](Studio& s) { return TileSetPreview(s, set); }});
    }
    for (const ThemePreviewItem& item : in.themes.bgPreview) {
        const BackgroundRecipe* recipe = FindBackground(item.id);
        if (!recipe)
            throw content::ToolError("catalogue/themes.json: background " + std::to_string(item.id) +
                                     " has no recipe in artgen");
        jobs.push_back({"background/BG_" + std::to_string(item.id) + ".png", false, true, [recipe](Studio&) {
                            return PaintBackground(*recipe, kBackgroundWidth, kBackgroundHeight);
                        }});
        // The preview paints the background at full size again and shrinks it, so edges that are a
        // fixed number of pixels wide shrink along with the shapes.
        jobs.push_back(
            {ImageFile(item.previewSprite, "catalogue/themes.json background " + std::to_string(item.id)),
             false, true, [recipe](Studio&) {
                 return Scaled(PaintBackground(*recipe, kBackgroundWidth, kBackgroundHeight),
                               kBackgroundPreviewWidth, kBackgroundPreviewHeight);
             }});
    }
    for (const PathInfor& pack : in.packs.listMaps) {
        const PackRecipe* recipe = FindPack(pack.pacckID);
        if (!recipe)
            throw content::ToolError("catalogue/packs.json: pack " + std::to_string(pack.pacckID) +
                                     " has no recipe in artgen");
        jobs.push_back(
            {ImageFile(pack.imgBackground, "catalogue/packs.json pack " + std::to_string(pack.pacckID)),
             false, true, [recipe](Studio& s) { return PaintPack(s, *recipe, kPackWidth, kPackHeight); }});
    }
    // The index serves as both file name and avatar id, so the files run from avatar/0.png without
    // gaps.
    for (std::size_t n = 0; n < Avatars().size(); ++n)
        jobs.push_back({"avatar/" + std::to_string(n) + ".png", false, false,
                        [n](Studio& s) { return PaintAvatar(s, Avatars()[n], kAvatarSide); }});

    // From here on `sheet` is true and the paths are meant for the sheet folder. RunJob does not
    // look at the flag: whoever calls it has to pass the folder that fits.
    jobs.push_back({"tilesets.png", true, false, [&in](Studio& s) { return TileSetSheet(s, in); }});
    jobs.push_back({"art_previews.png", true, false, [&in](Studio& s) {
                        std::vector<std::pair<std::string, Raster>> items;
                        for (const auto& [id, set] : in.tileSets)
                            items.emplace_back(std::to_string(id) + " " + set.name, TileSetPreview(s, set));
                        return Gallery(s, items, 4, kTileSetPreviewWidth, kTileSetPreviewHeight,
                                       Hex(0xEDE8F2));
                    }});
    // Paints straight at 432 x 768, twice the cell, and lets Gallery halve it. The loop over
    // bgPreview above has already thrown for an id without a recipe, so the test for null skips
    // nothing here.
    jobs.push_back({"art_backgrounds.png", true, false, [&in](Studio& s) {
                        std::vector<std::pair<std::string, Raster>> items;
                        for (const ThemePreviewItem& item : in.themes.bgPreview)
                            if (const BackgroundRecipe* b = FindBackground(item.id))
                                items.emplace_back(std::to_string(b->id) + " " + b->name,
                                                   PaintBackground(*b, kBackgroundPreviewWidth * 2,
                                                                   kBackgroundPreviewHeight * 2));
                        return Gallery(s, items, 5, 216, 384, Hex(0x35323A), Hex(0xECE8F0));
                    }});
    jobs.push_back({"art_avatars.png", true, false, [](Studio& s) {
                        std::vector<std::pair<std::string, Raster>> items;
                        for (std::size_t n = 0; n < Avatars().size(); ++n)
                            items.emplace_back(std::to_string(n), PaintAvatar(s, Avatars()[n], kAvatarSide));
                        return Gallery(s, items, 6, 160, 160, Hex(0xF2EEE8));
                    }});
    jobs.push_back({"art_packs.png", true, false, [&in](Studio& s) {
                        std::vector<std::pair<std::string, Raster>> items;
                        for (const PathInfor& pack : in.packs.listMaps)
                            if (const PackRecipe* p = FindPack(pack.pacckID))
                                items.emplace_back(std::to_string(pack.pacckID) + " " + pack.packName,
                                                   PaintPack(s, *p, kPackWidth, kPackHeight));
                        return Gallery(s, items, 2, kPackWidth, kPackHeight, Hex(0xF2EEE8));
                    }});
    return jobs;
}

// The folder is made before painting, so an unusable output place fails before any drawing work. A
// failed write comes out of savePng as a ToolError too.
inline void RunJob(const Job& job, Studio& studio, const std::filesystem::path& folder) {
    // An absolute job.path would make the / operator discard `folder`; ImageFile refuses a leading
    // slash, and the paths built in MakeJobs are relative.
    const std::filesystem::path file = folder / job.path;
    std::error_code ec;
    // An existing folder is not an error: `ec` is set only when the folder cannot be made.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        throw content::ToolError(file.parent_path().string() + ": cannot make the folder: " + ec.message());
    job.make(studio).savePng(file.string(), job.dither);
}

}  // namespace artgen
