#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "board/rules/MapData.h"

namespace eng {
class Log;
class Prefs;
}  // namespace eng

// The level files the editor reads and writes. The map folder is the source tree's assets/mapdata when the
// run's assets are the source tree's, so a designer edits the game's own levels and sees the change in git;
// otherwise it is "mapdata" in the player's data folder.
namespace EditorMaps {

// The highest layer of the editor (layers 0 to kTopLayer): a map with a card on any other is not one it
// reads.
inline constexpr int kTopLayer = 10;

// The preference key holding the number of the last map saved; 1 until a map is saved.
inline constexpr const char* kLastMapEdit = "LastMapEdit";

// The map folder for a run whose assets are at assetsRoot and whose data folder is dataFolder.
std::filesystem::path FolderFor(const std::filesystem::path& assetsRoot,
                                const std::filesystem::path& dataFolder);
// The map folder of the current run (its asset store's root and the data folder of LocalServices).
std::filesystem::path Folder();

// The file a save of map n writes: map_<n>.json.
std::filesystem::path FileOf(const std::filesystem::path& folder, int n);
// The file map n is read from: map_<n>.json, or map_<n>.txt when only that one exists; none when neither
// does.
std::optional<std::filesystem::path> Existing(const std::filesystem::path& folder, int n);

// Map n as its file holds it; none when it has no file. A file that cannot be read or parsed, or with a card
// on a layer the editor does not have, gives a log line and an empty map, never a failure.
std::optional<MapData> Read(const std::filesystem::path& folder, int n, eng::Log& log);
// Writes the map as map_<MapId>.json in the folder (made when missing), all or nothing, with the members one
// line as the game's committed maps are. Answers why it failed, or an empty text.
std::string Write(const std::filesystem::path& folder, const MapData& map);

// The stored number, or 1 when none is stored or it is no map number.
int LastMapEdit(const eng::Prefs& prefs);
bool SetLastMapEdit(eng::Prefs& prefs, int n);

}  // namespace EditorMaps
