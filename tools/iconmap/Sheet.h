#pragma once
// The contact sheet of level icons: a grid of icons, exactly as their files hold them, on the game's evening
// sky, each on a plate with its level number under it, drawn by the same engine as the icons.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "board/CardArt.h"
#include "board/LevelIcon.h"
#include "iconmap/IconMap.h"
#include "platform/render/Camera.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "shell/kit/Look.h"

namespace iconmap {

namespace sheet {

constexpr int kColumns = 5;
constexpr int kGap = 28;           // between plates, and around the grid
constexpr int kPad = 14;           // inside a plate, around its icon
constexpr int kTitleHeight = 104;  // the band above the grid
constexpr int kNumberHeight = 44;  // under an icon, for its number

}  // namespace sheet

// Draws the icons of the levels on a sheet and writes it as a PNG.
inline void WriteSheet(IconRenderer& renderer, const std::vector<int>& levels, const std::string& caption,
                       const std::filesystem::path& file) {
    using namespace sheet;
    std::vector<Image> icons;
    icons.reserve(levels.size());
    for (int level : levels) icons.push_back(Quantised(renderer.Level(level)));

    const int side = renderer.size();
    const int plateW = side + 2 * kPad, plateH = side + kPad + kNumberHeight;
    const int columns = std::min<int>(kColumns, static_cast<int>(levels.size()));
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    const int width = kGap + columns * (plateW + kGap);
    const int height = kTitleHeight + rows * (plateH + kGap) + kGap / 2;

    LevelIcon::Painter& painter = renderer.painter();
    painter.renderer().resize(width, height);
    eng::TextureStore& store = renderer.textures();
    // One world unit is one pixel, y up: pixel (x, y) is the world point (x, -y).
    eng::Camera& camera = painter.camera();
    camera.orthographicSize = height / 2.0f;
    camera.background = Look::kSkyTop;
    camera.node()->setWorldPosition({width / 2.0f, -height / 2.0f, -10});

    eng::Node* page = painter.scene().createChild("Sheet");
    int order = 0;
    // A picture with its top-left corner at pixel (x, y), drawn after everything placed before it.
    const auto place = [&](eng::TexturePtr texture, float x, float y, float w, float h, eng::Color tint) {
        auto* sprite = page->createChild("part" + std::to_string(order))->add<eng::Sprite>();
        sprite->node()->setLocalPosition({std::round(x), -std::round(y), 0});
        sprite->pivot = {0, 1};
        sprite->size = {w, h};
        sprite->texture = std::move(texture);
        sprite->color = tint;
        sprite->sortingOrder = order++;
    };
    const auto write = [&](const std::string& text, int pixels, float cx, float cy, eng::Color tint) {
        const eng::TexturePtr t = store.text(eng::fonts::kBold, pixels, text);
        if (!t) throw content::ToolError(std::string("the text font cannot be opened: ") + eng::fonts::kBold);
        place(t, cx - t->width() / 2.0f, cy - t->height() / 2.0f, t->size().x, t->size().y, tint);
    };

    place(CardArt::Backdrop(width / 4, height / 4, Look::kSkyTop, Look::kSkyBottom,
                            eng::Color::rgba255(255, 236, 200, 40)),
          0, 0, static_cast<float>(width), static_cast<float>(height), eng::Color::white());
    write("Level icons", 34, width / 2.0f, kTitleHeight * 0.36f, Look::kCream);
    write(caption, 18, width / 2.0f, kTitleHeight * 0.68f, Look::kSoft);

    // The plate of the tank tray, which the cards sit on in play.
    const eng::TexturePtr plate =
        CardArt::Panel(plateW, plateH, 22, eng::Color::rgba255(34, 24, 70, 215),
                       eng::Color::rgba255(22, 15, 48, 235), eng::Color::rgba255(255, 201, 77, 150), 3);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const float x = static_cast<float>(kGap + col * (plateW + kGap));
        const float y = static_cast<float>(kTitleHeight + row * (plateH + kGap));
        place(plate, x, y, static_cast<float>(plateW), static_cast<float>(plateH), eng::Color::white());
        place(LevelIcon::ToTexture(icons[i], "icon " + std::to_string(levels[i])), x + kPad, y + kPad,
              static_cast<float>(side), static_cast<float>(side), eng::Color::white());
        write(std::to_string(levels[i]), 26, x + plateW / 2.0f, y + kPad + side + kNumberHeight / 2.0f,
              Look::kGold);
    }
    const eng::TexturePtr shot = painter.renderer().capture(painter.scenes(), file.string());
    page->destroy();
    if (!shot) throw content::ToolError(file.string() + ": cannot draw the sheet");
    const std::string problem = eng::savePng(shot->surface(), file.string());
    if (!problem.empty()) throw content::ToolError(file.string() + ": cannot write the sheet: " + problem);
}

}  // namespace iconmap
