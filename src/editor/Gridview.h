#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

// One cell of the editor's 100 x 100 grid: its grid x and y and whether its outline shows. The cells are
// plain records, not nodes: a tap finds its cell by arithmetic (CreateMapManager::CellAt) and the outlines of
// all of them are one picture, so the ten thousand cells cost neither a tree walk nor ten thousand quads.
class Gridview {
public:
    struct Cell {
        int x = 0;
        int y = 0;
        bool operator==(const Cell&) const = default;
    };

    Cell pos;
    bool view = false;  // the outline shows

    // "i_j", as the cell is known in log lines.
    std::string name() const;
    // The cell's place under the grid: (i / offset.x, -(j / offset.y), 0).
    eng::Vec3 localPosition(eng::Vec2 offset) const;

    // The outlines of a square of cells a side, pixelsPerCell each: thin lines on the cell borders, clear
    // inside.
    static eng::TexturePtr Outlines(int cells, int pixelsPerCell);
};
