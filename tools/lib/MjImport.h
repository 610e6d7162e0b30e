#pragma once
// Importers of Mahjongg solitaire layouts: the KDE text format (kmahjongg-layout-v1.0/v1.1) and the GNOME
// XML-like <map> format. A layout becomes a valid level map: positions on our half-card grid, moved to the
// origin, layers renumbered without gaps, trimmed to a multiple of three cards. A layout that cannot be
// imported is a ToolError.
#include <string>
#include <string_view>
#include <vector>

#include "board/rules/MapData.h"
#include "lib/ToolArgs.h"

namespace content {

struct ImportResult {
    MapData map;
    std::vector<MapPosition> trimmed;  // cards left out to reach a multiple of three, as they were placed
    int duplicates = 0;                // tiles given twice at one place, kept once
    int width = 0, height = 0;         // extent in grid units
};

// KDE layout: a header line, in v1.1 optional "w", "h" and "d" lines, then the layers bottom first, each
// h rows of w cells; a tile is a 2 x 2 block of cells 1 2 / 4 3, placed at the cell of its 1.
ImportResult ImportKde(std::string_view text, int mapId, bool rotate = false);

// The names of the maps in a GNOME layout file, in file order.
std::vector<std::string> GnomeMapNames(std::string_view text);

// GNOME layout: <map name=...> elements holding <layer z=...> elements with <tile x y/>, <row y left right/>,
// <column x top bottom/> and <block left right top bottom/>, in tile units (one tile unit is two grid
// units); a z on an element overrides its layer's. An empty name takes the file's only map.
ImportResult ImportGnome(std::string_view text, const std::string& name, int mapId, bool rotate = false);

}  // namespace content
