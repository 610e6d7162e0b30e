#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/storage/Json.h"

// A pair of floats as authored ({"x": .., "y": ..}).
struct Float2 {
    float x = 0;
    float y = 0;

    eng::Vec2 vec() const { return {x, y}; }
};
ENG_JSON_RECORD(Float2, x, y)

// One sprite of the card template and its place in the card's drawing order: `part` names it
// ("shadow", "baseView", "view", "fade"), `order` is its order inside the card, `zOrder` its depth offset.
struct CardPartData {
    std::string part;
    float zOrder = 0;
    int order = 0;
};
ENG_JSON_RECORD(CardPartData, part, zOrder, order)

// The card template: world sizes of the body, the face glyph and the shadow, and the parts in drawing order.
// The shadow picture carries a blur margin around the body (CardArt::kShadowMargin), so its size is larger.
struct CardViewTemplate {
    Float2 size{0.58f, 0.58f};  // body; also the tap area and the corners used to measure the board
    float faceSize = 0.42f;
    Float2 faceOffset{0, 0.025f};
    Float2 shadowSize{0.72f, 0.72f};
    Float2 shadowOffset{0.02f, -0.04f};
    std::vector<CardPartData> spriteOrder;
    std::vector<CardPartData> hint0;
};
ENG_JSON_RECORD(CardViewTemplate, size, faceSize, faceOffset, shadowSize, shadowOffset, spriteOrder, hint0)

// The tank on screen, in canvas units from the bottom centre of the canvas (y down, so negative is up):
// the seven slot centres with the size of the socket drawn at each, and the tray drawn behind them.
struct TankLayout {
    std::vector<Float2> slots;
    Float2 slotSize{128, 128};
    Float2 trayCentre{0, -300};
    Float2 traySize{1048, 184};

    // How far up from the bottom of the canvas the tray reaches.
    float TrayTop() const { return -trayCentre.y + traySize.y / 2; }
};
ENG_JSON_RECORD(TankLayout, slots, slotSize, trayCentre, traySize)

// The extent of the board grid in grid units, from grid (0, 0); a card covers 2 x 2 units from its x and y,
// so a map fits when every x is at most columns - 2 and every y at most rows - 2. None without the member.
struct GridSize {
    int columns = 0;
    int rows = 0;
};
ENG_JSON_RECORD(GridSize, columns, rows)

// The board layout constants (layout/GameViewAsset): grid units per world unit, the world position of grid
// (0, 0) of each layer (their count bounds the layers a map may use), the grid a map must fit, the card
// template and the tank.
struct GameViewAsset {
    static constexpr const char* kPath = "layout/GameViewAsset";

    CardViewTemplate cardView;
    Float2 offset{3.3333f, 3.3333f};
    std::vector<Float2> layerOffset;
    GridSize grid;
    TankLayout tank;

    // Reads the authored record; nullopt (with a log line) when it is missing or unreadable.
    static std::optional<GameViewAsset> Load();
};
ENG_JSON_RECORD(GameViewAsset, cardView, offset, layerOffset, grid, tank)
