/*
 * Reads the pack catalogue and works out what the lists show for a pack. Packs count from 0 and
 * levels from 1, with kLevelsPerPack levels to a pack, so level ranges and open packs are plain
 * arithmetic and need no catalogue entry.
 */
#include "progression/PackCatalogue.h"

#include <optional>

#include "board/rules/Levels.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AssetStore.h"

namespace PackCatalogue {

PathMap Read() {
    eng::AssetStore* assets = eng::Engine::current().assets.get();
    const std::optional<std::string> text = assets ? assets->readText(kPath) : std::nullopt;
    // A missing catalogue is logged as information and an unreadable one as an error, but both
    // give an empty map, so callers need no separate failure path.
    if (!text) {
        eng::log().info(std::string("no pack catalogue at ") + kPath + ": the pack list stays empty");
        return {};
    }
    try {
        return eng::readJson<PathMap>(*text, kPath, eng::log());
    } catch (const eng::JsonError& e) {
        eng::log().error(std::string("pack catalogue unreadable (") + e.what() +
                         "): the pack list stays empty");
        return {};
    }
}

// The id is used as a position in listMaps and is not compared with the entries' own pacckID. The
// result points into map, so it lasts only as long as map does and its list is unchanged.
const PathInfor* Find(const PathMap& map, int pacckID) {
    if (pacckID < 0 || pacckID >= static_cast<int>(map.listMaps.size())) return nullptr;
    return &map.listMaps[static_cast<std::size_t>(pacckID)];
}

bool IsOpen(int pacckID, int maxLevel) {
    // With 60 levels a pack, maxLevel 60 gives 59 / 60 = 0 and only pack 0 is open; 61 gives 1 and
    // opens pack 1.
    return (maxLevel - 1) / rules::kLevelsPerPack >= pacckID;
}

std::string Name(const PathInfor& pack) {
    return MultiLang::GetString("PK_Name_" + std::to_string(pack.pacckID), pack.packName);
}

std::string Levels(int pacckID) {
    const int first = rules::kLevelsPerPack * pacckID + 1;
    return MultiLang::GetString("PK_LevelRange", "Level : /s/- /s/", first,
                                first + rules::kLevelsPerPack - 1);
}

eng::TexturePtr Picture(const std::string& path) {
    eng::Engine& engine = eng::Engine::current();
    if (!engine.renderer || !engine.assets || !engine.assets->resolve(path, eng::AssetStore::kImage))
        return nullptr;
    return engine.renderer->textures().asset(path);
}

}  // namespace PackCatalogue
