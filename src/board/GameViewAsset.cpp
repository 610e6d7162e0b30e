/*
 * Reads the authored board layout from its JSON asset and, when that fails, logs the reason and
 * returns nothing.
 */
#include "board/GameViewAsset.h"

#include "platform/core/Engine.h"
#include "platform/storage/AssetStore.h"

std::optional<GameViewAsset> GameViewAsset::Load() {
    eng::Engine& engine = eng::Engine::current();
    // An engine without an asset store ends up in the same branch as a missing file.
    const std::optional<std::string> text = engine.assets ? engine.assets->readText(kPath) : std::nullopt;
    if (!text) {
        engine.log.error(std::string("board layout missing: ") + kPath);
        return std::nullopt;
    }
    try {
        return eng::readJson<GameViewAsset>(*text, kPath, engine.log);
    } catch (const eng::JsonError& e) {
        engine.log.error(std::string("board layout unreadable: ") + kPath + ": " + e.what());
        return std::nullopt;
    }
}
