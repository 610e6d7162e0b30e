/*
 * Reads maps, tile sets and the theme catalogue from the asset store and works out which themes
 * the player has unlocked. awake loads the catalogue, and InitGamePlay later combines it with the
 * profile into the two lists, so it needs both to be there first. Failed reads are logged and
 * replaced by a fallback or an empty value, so callers get a result rather than an exception for
 * unreadable JSON. Tile sets pass through a single cached entry that is replaced when another id
 * is asked for.
 */
#include "board/ResourceHelper.h"

#include <algorithm>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "profile/ControlPlayerUser.h"

namespace {

// Without an asset store the result is the same as for a missing text, so callers have one failure
// to handle.
std::optional<std::string> ReadAsset(const std::string& path) {
    eng::AssetStore* assets = eng::Engine::current().assets.get();
    return assets ? assets->readText(path) : std::nullopt;
}

std::string MapPath(int mapId) {
    return "mapdata/map_" + std::to_string(mapId);
}

// Either condition is enough: with maxLevel 5, an item with levelunlock 8 is unlocked only if its
// id is in owned. The list keeps the catalogue's order.
std::vector<DataBg> UnlockList(const std::vector<ThemePreviewItem>& catalogue, int maxLevel,
                               const std::vector<int>& owned) {
    std::vector<DataBg> list;
    list.reserve(catalogue.size());
    for (const ThemePreviewItem& item : catalogue) {
        DataBg entry;
        entry.IdBg = item.id;
        entry.ItemData = item;
        entry.IsNew = false;
        entry.IsUnlocked =
            maxLevel >= item.levelunlock || std::find(owned.begin(), owned.end(), item.id) != owned.end();
        list.push_back(entry);
    }
    return list;
}

// Changes only the run-time list. InitGamePlay rebuilds it from the profile, so an unlock lasts
// beyond that only if the profile holds it too.
void Unlock(std::vector<DataBg>& list, int id) {
    for (DataBg& entry : list)
        if (entry.IdBg == id) entry.IsUnlocked = true;
}

}  // namespace

void ResourceHelper::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    // Set before the catalogue is read, so the profile finds its hooks even when that read fails.
    ProfileCatalogue::current = this;
    const std::optional<std::string> text = ReadAsset(kThemeCatalogue);
    if (!text) {
        eng::log().info(std::string("no theme catalogue at ") + kThemeCatalogue +
                        ": the tile-set and background lists stay empty");
        return;
    }
    try {
        themeAsset = eng::readJson<ThemePreviewAsset>(*text, kThemeCatalogue, eng::log());
    } catch (const eng::JsonError& e) {
        eng::log().error(std::string("theme catalogue unreadable (") + e.what() +
                         "): the tile-set and background lists stay empty");
        themeAsset = {};
    }
}

void ResourceHelper::onDestroy() {
    eng::releaseInstance(Instance, this);
    // ProfileCatalogue is a second base, so the cast gives the same pointer type and address that
    // awake stored.
    eng::releaseInstance(ProfileCatalogue::current, static_cast<const ProfileCatalogue*>(this));
}

void ResourceHelper::GetMapData(int mapId, const std::function<void(const std::string&)>& ReturnData) {
    std::optional<std::string> text = ReadAsset(MapPath(mapId));
    if (!text) {
        eng::log().error("load aest null " + std::to_string(mapId) + "Load Default mapdata/map_1");
        text = ReadAsset(MapPath(1));
        if (!text) eng::log().error("level 1's map is missing too: " + MapPath(1));
    }
    // The callback runs even when both reads failed, so it must cope with an empty text.
    if (ReturnData) ReturnData(text.value_or(std::string()));
}

void ResourceHelper::LoadTileSet(int id,
                                 const std::function<void(const std::shared_ptr<const TileSet>&)>& tileSet) {
    if (!curTileSet || curTileSet->Id != id) curTileSet = ReadTileSet(id);
    if (tileSet) tileSet(curTileSet);
}

// Tries the set asked for, then set 1, then a default style with no faces, so the result is never
// null.
std::shared_ptr<const TileSet> ResourceHelper::ReadTileSet(int id) {
    const std::string path = "tileset/" + std::to_string(id);
    std::optional<TileSetData> data;
    if (const std::optional<std::string> text = ReadAsset(path)) {
        try {
            data = eng::readJson<TileSetData>(*text, path, eng::log());
        } catch (const eng::JsonError& e) {
            eng::log().error("tile set " + path + " unreadable: " + e.what());
        }
    } else {
        eng::log().error("tile set missing: " + path);
    }
    // Id 1 is not tried twice, as it is the fallback itself.
    if (!data && id != 1) {
        eng::log().error("tile set " + std::to_string(id) + " falls back to tile set 1");
        if (const std::optional<std::string> text = ReadAsset("tileset/1")) {
            try {
                data = eng::readJson<TileSetData>(*text, "tileset/1", eng::log());
            } catch (const eng::JsonError&) {
                data.reset();
            }
        }
    }
    if (!data) data = TileSetData{};  // bodies without faces, rather than no board at all
    // Cached under the number asked for, so a fallback is not loaded again at every redraw.
    data->Id = id;
    eng::log().info("tile set " + path + " loaded: " + std::to_string(data->cards.size()) + " faces");
    return TileSet::Make(*data, kCardPixels);
}

// Needs awake's catalogue and a live profile. Without a profile it returns early and leaves both
// lists as they were; otherwise it replaces them, dropping earlier changes to their entries.
void ResourceHelper::InitGamePlay() {
    if (!ControlPlayerUser::Instance) {
        eng::log().error("InitGamePlay: no profile yet, the unlock lists stay empty");
        return;
    }
    const PlayerUser& player = ControlPlayerUser::Instance->player;
    listTiles = UnlockList(themeAsset.tileSetPreview, player.MaxLevelUnlockted, player.listTileUnlock);
    listDataBg = UnlockList(themeAsset.bgPreview, player.MaxLevelUnlockted, player.listbackgroundUnlock);
}

void ResourceHelper::UnlockTile(int tileID) {
    Unlock(listTiles, tileID);
}

void ResourceHelper::UnlockBackground(int bgID) {
    Unlock(listDataBg, bgID);
}
