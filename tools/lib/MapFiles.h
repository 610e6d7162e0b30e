#pragma once
// Level map files as the content tools read and write them.
#include <string>

#include "board/rules/MapData.h"
#include "board/rules/MapValidation.h"
#include "lib/ToolArgs.h"

namespace content {

// Layer offsets the board layout provides: every z stays below this.
constexpr int kLayerCount = 8;
// The grid of the board layout (its "grid"): every card of a map lies inside it.
constexpr rules::GridExtent kGrid{128, 128};
// The largest board, in grid units (7 cards across, 9 down), so cards stay readable on a phone.
constexpr int kMaxWidth = 14;
constexpr int kMaxHeight = 18;

// The text of a map file: one line of JSON, members in the record's order, and a final newline.
std::string MapText(const MapData& map);

// A fault in words; the card-count fault's own text is the game's log line, so it is spelt out here.
std::string FaultText(const MapData& map, const rules::MapFault& fault);

// Reads and validates a map file; a map the game could not play is a ToolError naming the file.
MapData LoadMapFile(const std::string& path);

}  // namespace content
