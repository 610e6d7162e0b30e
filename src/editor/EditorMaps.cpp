/*
 * Finds, reads and writes the editor's map files, one numbered file per map in a mapdata folder.
 * Reading tells a missing file, which gives no value, from an unusable one, which is logged and
 * gives an empty map. The number of the last map edited is kept in the preferences, apart from the
 * files.
 */
#include "editor/EditorMaps.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include "base/LogText.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/FileWrite.h"
#include "platform/storage/Prefs.h"
#include "services/LocalServices.h"

namespace fs = std::filesystem;

namespace EditorMaps {

namespace {

fs::path NameOf(const fs::path& folder, int n, const char* extension) {
    std::string name = "map_";
    name += std::to_string(n);
    name += extension;
    return folder / name;
}

bool IsFile(const fs::path& file) {
    std::error_code ec;
    // The error code overload returns false for a path that cannot be examined, where the other
    // would throw.
    return fs::is_regular_file(file, ec);
}

}  // namespace

fs::path FolderFor(const fs::path& assetsRoot, const fs::path& dataFolder) {
    std::error_code ec;
    // equivalent compares what the paths refer to, not their spelling. If it fails, for instance
    // because the source folder does not exist on this machine, it returns false and the data
    // folder is used.
    if (!assetsRoot.empty() && fs::equivalent(assetsRoot, LARKSPIRE_SOURCE_ASSETS, ec))
        return fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata";
    return dataFolder / "mapdata";
}

fs::path Folder() {
    const eng::Engine& engine = eng::Engine::current();
    return FolderFor(engine.assets ? engine.assets->root() : fs::path(), LocalServices::folder);
}

fs::path FileOf(const fs::path& folder, int n) {
    return NameOf(folder, n, ".json");
}

std::optional<fs::path> Existing(const fs::path& folder, int n) {
    // .json is tried first, and Write produces .json, so once a .txt map has been saved the new
    // file is the one read.
    for (const char* extension : {".json", ".txt"})
        if (fs::path file = NameOf(folder, n, extension); IsFile(file)) return file;
    return std::nullopt;
}

std::optional<MapData> Read(const fs::path& folder, int n, eng::Log& log) {
    const std::optional<fs::path> file = Existing(folder, n);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    // Read in pieces up to one byte past the bound (which the map reader then refuses), so that a map of a
    // few kilobytes costs a few kilobytes.
    std::string text;
    char piece[16384];
    do {
        in.read(piece, sizeof piece);
        // The last read usually comes up short, so gcount gives the bytes that really arrived.
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    } while (in && text.size() <= rules::kMaxMapTextBytes);
    // Reaching the end of the file or passing the bound is a normal way out of the loop. Any other
    // state is a failed open or read.
    if (!in.eof() && !in.good()) {
        log.error("cannot read " + file->string() + ": an empty map instead");
        return MapData{};
    }
    std::string problem;
    try {
        MapData map = rules::ParseMapData(text);
        // The editor has offsets for layers 0 to kTopLayer, and placing a card on any other would
        // throw.
        const auto offLayer = std::find_if(map.Positions.begin(), map.Positions.end(),
                                           [](const MapPosition& p) { return p.z < 0 || p.z > kTopLayer; });
        if (offLayer == map.Positions.end()) return map;
        problem = "a card on layer ";
        problem += std::to_string(offLayer->z);
        problem += ", the editor's layers are 0 to ";
        problem += std::to_string(kTopLayer);
    } catch (const rules::MapParseError& e) {
        problem = base::LogLine(e.what(), 200);
    }
    log.error(file->string() + " is damaged (" + problem + "): an empty map instead");
    return MapData{};
}

std::string Write(const fs::path& folder, const MapData& map) {
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, ec);
    if (ec) return "cannot make " + folder.string() + ": " + ec.message();
    return eng::writeFileAtomically(FileOf(folder, map.MapId), rules::WriteMapData(map));
}

int LastMapEdit(const eng::Prefs& prefs) {
    const std::int64_t n = prefs.getInt(kLastMapEdit, 1);
    // The stored value is 64 bits wide, so it is checked before narrowing; a negative or too large
    // one opens map 1.
    return n >= 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 1;
}

bool SetLastMapEdit(eng::Prefs& prefs, int n) {
    return prefs.setInt(kLastMapEdit, n);
}

}  // namespace EditorMaps
