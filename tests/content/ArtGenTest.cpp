/*
 * Checks the tool that draws the game's pictures, from its job list down to single pixels. The
 * catalogues of the asset folder are loaded as inputs and turned into jobs, which are looked up by
 * path and run with a shared studio into a temporary folder, where the result is compared with the
 * committed file. Inputs made by hand show that a missing recipe, path or glyph stops with a
 * ToolError. The raster tests use pictures of a few pixels, whose values can be worked out by
 * hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentSupport.h"
#include "artgen/Jobs.h"

namespace {

using contenttest::AssetDir;

// The result refers into jobs, so the list has to outlive it. A missing path throws, which lets
// EXPECT_NO_THROW serve as the check that a job exists.
const artgen::Job& JobFor(const std::vector<artgen::Job>& jobs, const std::string& path) {
    auto it = std::find_if(jobs.begin(), jobs.end(), [&](const artgen::Job& j) { return j.path == path; });
    if (it == jobs.end()) throw std::runtime_error("artgen makes no " + path);
    return *it;
}

// The committed pictures are artgen's output: making them again gives the same bytes.
TEST(ArtGen, RemakesTheCommittedPicturesByteForByte) {
    const artgen::Inputs inputs = artgen::LoadInputs(AssetDir());
    const std::vector<artgen::Job> jobs = artgen::MakeJobs(inputs);
    artgen::Studio studio(inputs.card);
    test::TempDir out;
    for (const char* path : {"background/BG_3.png", "pack/4.png", "avatar/5.png"}) {
        SCOPED_TRACE(path);
        artgen::RunJob(JobFor(jobs, path), studio, out.path());
        EXPECT_EQ(test::readFile(out / path), test::readFile(AssetDir() / path));
    }
}

TEST(ArtGen, EveryPictureTheCataloguesNameIsMade) {
    const artgen::Inputs inputs = artgen::LoadInputs(AssetDir());
    const std::vector<artgen::Job> jobs = artgen::MakeJobs(inputs);
    for (const ThemePreviewItem& item : inputs.themes.bgPreview) {
        // The full background's path is built from the id, while its preview's path is written in
        // the entry.
        EXPECT_NO_THROW(JobFor(jobs, "background/BG_" + std::to_string(item.id) + ".png"));
        EXPECT_NO_THROW(JobFor(jobs, item.previewSprite + ".png"));
    }
    for (const ThemePreviewItem& item : inputs.themes.tileSetPreview)
        EXPECT_NO_THROW(JobFor(jobs, item.previewSprite + ".png"));
    for (const PathInfor& pack : inputs.packs.listMaps)
        EXPECT_NO_THROW(JobFor(jobs, pack.imgBackground + ".png"));
}

TEST(ArtGen, ACatalogueEntryWithoutARecipeIsAnError) {
    // Everything but this one entry is left empty, so the error can only come from it.
    artgen::Inputs background;
    background.themes.bgPreview.push_back({99, 1, "preview/background_99", 0, 0});
    EXPECT_THAT(
        [&] { artgen::MakeJobs(background); },
        testing::ThrowsMessage<content::ToolError>(testing::HasSubstr("background 99 has no recipe")));
    artgen::Inputs pack;
    pack.packs.listMaps.push_back({42, "Far Away", 60, "pack/42"});
    EXPECT_THAT([&] { artgen::MakeJobs(pack); },
                testing::ThrowsMessage<content::ToolError>(testing::HasSubstr("pack 42 has no recipe")));
}

// Image paths come from the catalogues; a path out of the asset folder is never written.
TEST(ArtGen, OnlyPlainRelativeImagePathsAreWritten) {
    EXPECT_EQ(artgen::ImageFile("preview/tileset_2", "here"), "preview/tileset_2.png");
    // The last of these already has its extension, which ImageFile adds itself.
    for (const char* bad : {"../outside", "/etc/x", "preview//x", "preview/", "", "a\\b", "pack/0.png"})
        EXPECT_THROW(artgen::ImageFile(bad, "here"), content::ToolError) << bad;
}

TEST(ArtGen, AGlyphTheEmojiFontLacksIsAnError) {
    artgen::Studio studio{CardViewTemplate{}};
    EXPECT_THAT([&] { studio.emoji("\xEE\x80\x80"); },  // a private-use code point
                testing::ThrowsMessage<content::ToolError>(testing::HasSubstr("U+E000")));
    // The same studio still finds a glyph the font has, after the failed lookup.
    EXPECT_GT(studio.emoji("🐳").width(), 0);
}

// Shrinking averages premultiplied colour: a red pixel beside a clear one becomes half-clear red, not the
// dark fringe a plain average of red and clear black would give.
TEST(Raster, ShrinkingKeepsTheColourOfEdgesBesideClearPixels) {
    artgen::Raster src(2, 1);
    src.at(0, 0) = artgen::Premultiply({1, 0, 0, 1});
    artgen::Raster dst(1, 1);
    dst.draw(src, 0, 0, 1, 1);
    // The average of (1, 0, 0, 1) and (0, 0, 0, 0) is (0.5, 0, 0, 0.5). Dividing red by alpha
    // gives full red again.
    const artgen::Pixel p = dst.at(0, 0);
    EXPECT_FLOAT_EQ(p.a, 0.5f);
    EXPECT_FLOAT_EQ(p.r / p.a, 1.0f);
    EXPECT_FLOAT_EQ(p.g, 0.0f);
}

TEST(Raster, ShrinkingAveragesWholeAreasAndPartPixelsAreCoveredInPart) {
    // Each target pixel covers two white and two black ones, so it has to be 0.5. Taking a single
    // source pixel would give 0 or 1.
    artgen::Raster board(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            board.at(x, y) =
                artgen::Premultiply((x + y) % 2 ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1});
    artgen::Raster half(2, 2);
    half.draw(board, 0, 0, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_FLOAT_EQ(half.at(x, y).r, 0.5f);
            EXPECT_FLOAT_EQ(half.at(x, y).a, 1.0f);
        }
    // One opaque pixel placed half a pixel to the right covers half of each of two pixels.
    artgen::Raster dot(1, 1, {1, 1, 1, 1});
    artgen::Raster row(3, 1);
    // The dot spans 0.5 to 1.5, half of pixel 0 and half of pixel 1, and does not reach pixel 2.
    row.draw(dot, 0.5f, 0, 1, 1);
    EXPECT_FLOAT_EQ(row.at(0, 0).a, 0.5f);
    EXPECT_FLOAT_EQ(row.at(1, 0).a, 0.5f);
    EXPECT_FLOAT_EQ(row.at(2, 0).a, 0.0f);
}

}  // namespace
