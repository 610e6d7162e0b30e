#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "board/rules/Levels.h"
#include "platform/core/Lifetime.h"
#include "platform/render/Texture.h"

namespace LevelIcon {
class Painter;
}

// The pictures of the level list's tiles. The assets' IconMap/1/<n> when they hold it, as the desktop's do;
// otherwise (the browser's data package leaves the 600 pictures out to keep its download small) the level's
// board drawn from its map by LevelIcon::Painter, the same picture the desktop's files hold. Drawing takes a
// few milliseconds, so one icon is drawn a frame and the list stays responsive while its icons come in; the
// last kKept drawn are kept, so a pack shown again has its icons at once.
class LevelIcons {
public:
    static constexpr const char* kFolder = "IconMap/1/";
    static constexpr std::size_t kKept = rules::kLevelsPerPack;
    // Gets the icon, or null when none can be drawn (the reason logged once).
    using Show = std::function<void(eng::TexturePtr)>;

    LevelIcons();
    ~LevelIcons();
    LevelIcons(const LevelIcons&) = delete;
    LevelIcons& operator=(const LevelIcons&) = delete;

    // Hands `show` the icon of level n (from 1): before returning when it is a picture of the assets or one
    // drawn already, else at a later frame once it is drawn, unless `asker` has gone by then.
    void Request(int level, Show show, eng::Watch asker);
    // Drops the requests not answered yet (the tiles are filled for another pack).
    void Cancel();
    // The waiting icons nearest this level are drawn first (the tiles the list has scrolled to).
    void Focus(int level) { focus_ = level; }

private:
    struct Waiting {
        int level;
        Show show;
        eng::Watch asker;
    };
    struct Kept {
        int level;
        eng::TexturePtr texture;
    };
    void Schedule();
    void DrawNext();
    eng::TexturePtr Draw(int level);

    std::deque<Waiting> waiting_;
    std::deque<Kept> kept_;
    std::unique_ptr<LevelIcon::Painter> painter_;  // made on the first icon to draw
    bool broken_ = false;                          // the painter cannot be made: no icon can be drawn
    bool scheduled_ = false;
    int focus_ = 1;
    eng::LifeToken life_;
};
