/*
 * Collects glyph strings from two compiled-in tables and from the JSON files of a folder into one
 * list without duplicates. A missing folder or an unusable file throws a ToolError, so a caller
 * never gets a partial list.
 */
#pragma once
// The glyphs the browser's build carries as pictures: the code's table, then the cards of every tile set of
// the assets, each once, in that order.
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/ToolArgs.h"
#include "shell/kit/Glyphs.h"

namespace emojibake {

inline std::vector<std::string> BakeList(const std::filesystem::path& assets) {
    std::vector<std::string> glyphs;
    auto add = [&glyphs](const std::string& g) {
        // The linear search keeps first-seen order: a, b, a gives a, b.
        if (std::find(glyphs.begin(), glyphs.end(), g) == glyphs.end()) glyphs.push_back(g);
    };
    for (const char* g : Glyph::kNamed) add(g);
    for (const char* g : Glyph::kAvatars) add(g);
    // With an error code, a failed check returns false instead of throwing, so the ToolError below
    // reports it.
    std::error_code ec;
    if (!std::filesystem::is_directory(assets / "tileset", ec))
        throw content::ToolError("no tile sets in " + (assets / "tileset").string());
    std::vector<std::filesystem::path> sets;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "tileset"))
        if (entry.path().extension() == ".json") sets.push_back(entry.path());
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(sets.begin(), sets.end());
    for (const auto& file : sets) {
        // The false turns off parse exceptions: broken JSON becomes a discarded value, which
        // is_object() rejects.
        const auto json = nlohmann::json::parse(content::ReadTextFile(file.string()), nullptr, false);
        if (!json.is_object() || !json.contains("cards") || !json["cards"].is_array())
            throw content::ToolError("a tile set without its cards: " + file.string());
        for (const auto& card : json["cards"])
            if (card.is_string()) add(card.get<std::string>());
    }
    return glyphs;
}

}  // namespace emojibake
