#pragma once
#include <string>
#include <vector>

#include "platform/storage/Json.h"

// One level pack: pack p holds levels 60p+1 .. 60p+60.
struct PathInfor {
    int pacckID = 0;
    std::string packName;
    int numberMap = 0;
    std::string imgBackground;  // image path of the pack card
};
ENG_JSON_RECORD(PathInfor, pacckID, packName, numberMap, imgBackground)

// The pack catalogue.
struct PathMap {
    std::vector<PathInfor> listMaps;
};
ENG_JSON_RECORD(PathMap, listMaps)
