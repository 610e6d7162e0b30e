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
    // The tiles left out to reach a multiple of three, named as the file places them: a KDE tile by the line
    // and column of its 1 and its layer counted from 1, bottom first ("line 40, column 7 (layer 3)"); a GNOME
    // tile by its x, y and z in tile units and the line of its element ('x="2.5" y="1" z="3" (line 12)').
    std::vector<std::string> trimmed;
    // Faults of the file read past, one line each, starting "line L, column C: ".
    std::vector<std::string> warnings;
    int duplicates = 0;         // tiles given twice at one place, kept once
    int width = 0, height = 0;  // extent in grid units
};

// Whether the text is a KDE layout: its first line, after a UTF-8 byte-order mark and blank lines, starts
// "kmahjongg-layout". Anything else is read as a GNOME layout.
bool IsKdeLayout(std::string_view text);

// KDE layout: a header line, in v1.1 optional "w", "h" and "d" lines, then the layers bottom first, each
// h rows of w cells; a tile is a 2 x 2 block of cells 1 2 / 4 3, placed at the cell of its 1. A wrong digit
// in the block of a 1 is a warning; a block that runs off its layer, holds a '.' or overlaps another tile of
// its layer, and a digit outside every block, are ToolErrors naming the line and column.
ImportResult ImportKde(std::string_view text, int mapId, bool rotate = false);

// The names of the maps in a GNOME layout file, in file order.
std::vector<std::string> GnomeMapNames(std::string_view text);

// GNOME layout: <map name=...> elements holding <layer z=...> elements with <tile x y/>, <row y left right/>,
// <column x top bottom/> and <block left right top bottom/>, in tile units (one tile unit is two grid
// units); a z on an element overrides its layer's. An empty name takes the file's only map.
ImportResult ImportGnome(std::string_view text, const std::string& name, int mapId, bool rotate = false);

}  // namespace content
