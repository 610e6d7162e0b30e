#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ThemePreviewAsset.h"
#include "board/TileSet.h"
#include "platform/scene/Behaviour.h"
#include "profile/ProfileHooks.h"

// The one place the game fetches level maps and tile sets, and the keeper of the tile-set and background
// unlock lists. Lives across scene loads; a second one removes itself. It is the profile's catalogue while it
// lives.
class ResourceHelper : public eng::Behaviour, public ProfileCatalogue {
public:
    inline static ResourceHelper* Instance = nullptr;
    static constexpr const char* kThemeCatalogue = "catalogue/themes";
    // Resolution of the card body, shadow and highlight drawn for a tile set.
    static constexpr int kCardPixels = 192;

    ThemePreviewAsset themeAsset;
    std::vector<DataBg> listTiles;
    std::vector<DataBg> listDataBg;
    std::shared_ptr<const TileSet> curTileSet;  // the last tile set loaded: a one-entry cache

    // Hands ReturnData the text of mapdata/map_<mapId>, or of level 1's map when that one is missing (an
    // empty text when level 1's is missing too). The callback runs before this returns.
    void GetMapData(int mapId, const std::function<void(const std::string&)>& ReturnData);
    // Hands the tile set to the callback (if any) before returning: the cached one when its Id matches,
    // else tileset/<id> loaded now. A missing or unreadable set falls back to tile set 1.
    void LoadTileSet(int id, const std::function<void(const std::shared_ptr<const TileSet>&)>& tileSet);
    // Rebuilds listTiles and listDataBg from the catalogue and the profile.
    void InitGamePlay() override;
    // Marks the entries of that id unlocked.
    void UnlockTile(int tileID) override;
    void UnlockBackground(int bgID) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::shared_ptr<const TileSet> ReadTileSet(int id);
};
