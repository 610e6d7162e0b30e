#pragma once
#include <string>
#include <vector>

#include "platform/storage/Json.h"

// One entry of the tile-set or background catalogue.
struct ThemePreviewItem {
    int id = 0;                 // tileset/<id>, or background/BG_<id>
    int levelunlock = 0;        // unlocked once MaxLevelUnlockted reaches it
    std::string previewSprite;  // image path
    int prices = 0;             // coins; 0: not for sale
    int starrequire = 0;        // total stars that unlock a background; 0: none

    bool operator==(const ThemePreviewItem&) const = default;
};
ENG_JSON_RECORD(ThemePreviewItem, id, levelunlock, previewSprite, prices, starrequire)

// The catalogue of tile sets and backgrounds (catalogue/themes).
struct ThemePreviewAsset {
    std::vector<ThemePreviewItem> tileSetPreview;
    std::vector<ThemePreviewItem> bgPreview;
};
ENG_JSON_RECORD(ThemePreviewAsset, tileSetPreview, bgPreview)

// The run-time state of one catalogue entry.
struct DataBg {
    int IdBg = -1;
    bool IsUnlocked = false;
    bool IsNew = false;
    ThemePreviewItem ItemData;

    bool operator==(const DataBg&) const = default;
};
ENG_JSON_RECORD(DataBg, IdBg, IsUnlocked, IsNew, ItemData)
