#pragma once

namespace rules {

// The game's levels are numbered 1 to kLevelCount, in packs of kLevelsPerPack.
constexpr int kLevelCount = 600;
constexpr int kLevelsPerPack = 60;

}  // namespace rules
