#pragma once
#include <string>

#include "board/PathMap.h"
#include "platform/render/Texture.h"

// The level packs as the pack list, the level list and the unlock notice show them: the catalogue of
// catalogue/packs, a pack's name in the player's language, its level range and its picture.
namespace PackCatalogue {

inline constexpr const char* kPath = "catalogue/packs";

// The catalogue from the asset store; empty (with a log line) when it is missing or cannot be read.
PathMap Read();
// The entry of a pack, or null when the catalogue has none.
const PathInfor* Find(const PathMap& map, int pacckID);
// Whether a pack is open for a player whose highest open level is maxLevel: its first level is.
bool IsOpen(int pacckID, int maxLevel);
// The name under "PK_Name_<pacckID>", packName when the language has none.
std::string Name(const PathInfor& pack);
// "Level : 61- 120" for pack 1, in the player's language.
std::string Levels(int pacckID);
// An image of the asset store, or null when there is none at that path (rather than a placeholder).
eng::TexturePtr Picture(const std::string& path);

}  // namespace PackCatalogue
