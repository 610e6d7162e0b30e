/*
 * Turns a grid cell into its text key and its place on the grid, and draws the outlines of a whole
 * square of cells into one texture.
 */
#include "editor/Gridview.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>

std::string Gridview::name() const {
    std::string text = std::to_string(pos.x);
    text += '_';
    text += std::to_string(pos.y);
    return text;
}

eng::Vec3 Gridview::localPosition(eng::Vec2 offset) const {
    // Y is negated so that rows grow downwards: with offset (2, 2), cell (3, 4) lies at (1.5, -2).
    return {static_cast<float>(pos.x) / offset.x, -(static_cast<float>(pos.y) / offset.y), 0};
}

eng::TexturePtr Gridview::Outlines(int cells, int pixelsPerCell) {
    const int side = cells * pixelsPerCell;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        const std::uint8_t line[4] = {255, 255, 255, 110};
        for (int y = 0; y < side; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            std::memset(row, 0, static_cast<std::size_t>(side) * 4);
            // No multiple falls on the last row, so it is added to close the square: 2 cells of 4
            // pixels give lines at 0, 4 and 7.
            const bool border = y % pixelsPerCell == 0 || y == side - 1;
            for (int x = 0; x < side; ++x)
                if (border || x % pixelsPerCell == 0 || x == side - 1) std::memcpy(row + 4 * x, line, 4);
        }
    }
    return std::make_shared<const eng::Texture>(s, "editor grid");
}
