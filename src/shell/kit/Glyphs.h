#pragma once
#include <array>

// Every colour emoji the game's code draws by name (the tile sets' faces come from their asset files). The
// browser's build carries these baked into pictures instead of the colour font (tools/emojibake bakes this
// table and the tile sets' cards), so a glyph drawn anywhere must be one of these.
namespace Glyph {

inline constexpr const char* kCoin = "🪙";
inline constexpr const char* kHint = "💡";
inline constexpr const char* kUndo = "↩️";
inline constexpr const char* kShuffle = "🔀";
inline constexpr const char* kGift = "🎁";
inline constexpr const char* kStar = "⭐";
inline constexpr const char* kSparkle = "✨";
inline constexpr const char* kClose = "✖️";
inline constexpr const char* kSettings = "⚙️";
inline constexpr const char* kSpin = "🎡";
inline constexpr const char* kAds = "🎬";
inline constexpr const char* kEditor = "🛠️";
inline constexpr const char* kMap = "🗺️";
inline constexpr const char* kInventory = "🎒";
inline constexpr const char* kHome = "🏠";
inline constexpr const char* kPointer = "👇";
inline constexpr const char* kPrevious = "◀️";
inline constexpr const char* kNext = "▶️";
inline constexpr const char* kBack = "⬅️";
inline constexpr const char* kSoundOn = "🔊";
inline constexpr const char* kSoundOff = "🔇";
inline constexpr const char* kMusicOn = "🎵";
inline constexpr const char* kMusicOff = "🔕";
inline constexpr const char* kClock = "⏳";
inline constexpr const char* kPause = "⏸️";
inline constexpr const char* kLock = "🔒";
inline constexpr const char* kCheck = "✅";
inline constexpr const char* kTrophy = "🏆";
inline constexpr const char* kSad = "😢";
inline constexpr const char* kReplay = "🔄";
inline constexpr const char* kTiles = "🀄";
inline constexpr const char* kBackgrounds = "🖼️";
// The decorations of the first screen and the home page.
inline constexpr const char* kBlossom = "🌸";
inline constexpr const char* kClover = "🍀";
inline constexpr const char* kCherries = "🍒";
inline constexpr const char* kLemon = "🍋";
inline constexpr const char* kButterfly = "🦋";
inline constexpr const char* kGrapes = "🍇";
inline constexpr const char* kApple = "🍎";
// The avatars' fallback faces, in the order of their ids.
inline constexpr std::array<const char*, 10> kAvatars{"🦊", "🐼", "🐨", "🐯",    "🦁",
                                                      "🐸",    "🐧", "🐰", "🦉", "🐙"};

inline constexpr std::array kNamed{
    kCoin,     kHint,   kUndo,     kShuffle, kGift,      kStar,      kSparkle,  kClose,
    kSettings, kSpin,   kAds,      kEditor,  kMap,       kInventory, kHome,     kPointer,
    kPrevious, kNext,   kBack,     kSoundOn, kSoundOff,  kMusicOn,   kMusicOff, kClock,
    kPause,    kLock,   kCheck,    kTrophy,  kSad,       kReplay,    kTiles,    kBackgrounds,
    kBlossom,  kClover, kCherries, kLemon,   kButterfly, kGrapes,    kApple};

}  // namespace Glyph
