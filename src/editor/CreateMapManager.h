#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "board/GameViewAsset.h"
#include "board/rules/MapData.h"
#include "editor/EditorMaps.h"
#include "editor/Gridview.h"
#include "editor/ToolCardView.h"
#include "platform/core/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

// The level editor's model: the card positions of the map being edited, layer by layer on a 100 x 100 grid,
// the cards and grid drawn for them, and loading and saving the map's file (EditorMaps). The editor scene
// fills the control fields and the two parents before the manager starts; the manager builds the grid and
// the cards under them.
class CreateMapManager : public eng::Behaviour {
public:
    static constexpr int MAX_LAYER = EditorMaps::kTopLayer;
    static constexpr int kGridCells = 100;       // cells a side
    static constexpr int kUnlockPercents = 100;  // entries of a new map's ViewUnlockPercents, each 100

    inline static CreateMapManager* Instance = nullptr;

    std::vector<MapPosition> positions;
    std::map<int, ToolCardView*> cardViews;  // by index in positions
    std::vector<Gridview> grids;
    std::vector<int> listPrecents;
    int currentLayer = 0;  // -1: every layer, for viewing only
    bool isAdding = false;
    bool isDelete = false;
    int currentLoadmap = 1;
    eng::Vec2 offset{3.3333f, 3.3333f};  // grid units per world unit, the board's card spacing
    GameViewAsset gameviewAssest = DefaultAsset();
    // Cards left of minX / 20 keep their place and those right of it shift left by up to half a unit; far
    // right of the grid, so the editor puts every card where the game does.
    float minX = 2000;

    // The controls, set by the scene.
    eng::TextField* txtMap = nullptr;
    eng::Label* txtLayer = nullptr;
    eng::Toggle* tgAdd = nullptr;
    eng::Toggle* tgRemove = nullptr;
    eng::Toggle* tgShowGrid = nullptr;
    eng::NodeRef objPopup;
    eng::NodeRef gridParent;
    eng::NodeRef cardParent;

    // The WinRate a save writes, measured for the map saved; when empty or it has none, a uniform 50..99 from
    // the engine's random stream.
    std::function<std::optional<int>(const MapData&)> chooseWinRate;
    // Raised after every change of positions (a card added or removed, a map loaded or started).
    eng::Callbacks<> onChanged;

    // The board layout the editor places cards with: the game's card spacing and template, with layer
    // offsets for every layer 0..MAX_LAYER.
    static GameViewAsset DefaultAsset();

    void OnClickGrid(Gridview::Cell cell);
    void OnCardViewClick(ToolCardView::Pos pos);
    void OnNextLayer();
    void OnPreviousLayer();
    void OnToggleAddClick(bool on);
    void OnToggleRemoveClick(bool on);
    void OnToggleshowGridClick(bool on);
    void OnloadMap();
    void OnNextMap();
    void OnPreviousMap();
    void OnNewMapClick();
    void OnSaveClick();
    void LoadMapByID(int id);
    void NewMap();
    void LoadView();
    // Shows a card (alpha 1, tap area on) or dims it (alpha 0.5, no tap area); then white or grey.
    void SetVisiable(ToolCardView& card, bool visible);
    // Where a card at grid (x, y) on layer z goes under the card parent.
    eng::Vec3 GetCardPos(int x, int y, int z, eng::Vec2 cardOffset,
                         const std::vector<Float2>& layerOffset) const;

    // A tap at a world point: a shown card under it takes it (OnCardViewClick), else the grid cell there
    // (OnClickGrid); nothing outside the grid.
    void OnClickWorld(eng::Vec2 world);
    // The grid cell at a world point; none outside the grid or before the grid is built.
    std::optional<Gridview::Cell> CellAt(eng::Vec2 world) const;
    // The shown card whose tap area holds a world point, the one drawn on top; null when none.
    ToolCardView* CardAt(eng::Vec2 world) const;

    // The map as a save would write it, but for WinRate (left at its default).
    MapData CurrentMap() const;
    bool gridShown() const;
    bool popupShown() const;
    const std::filesystem::path& mapFolder() const { return folder_; }

    // The editor's state for the dump: currentLoadmap, currentLayer, isAdding, isDelete, gridShown,
    // positionCount, positions (x, y, z, view), popupShown, mapFolder.
    nlohmann::ordered_json DumpState() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void BuildGrid();
    void RefreshLayerLabel();
    void ApplyLayerVisibility();
    void ModesOff();
    void ShowPopup();
    // The number typed in txtMap; none (with a log line) when it is not a whole number from 0 up.
    std::optional<int> TypedMap() const;
    void ShowTypedMap(int n);
    int ChooseWinRate(const MapData& map);

    std::filesystem::path folder_;
    eng::NodeRef gridRoot_;  // the grid's origin under gridParent: cells sit at Gridview::localPosition
    eng::NodeRef outline_;   // every cell's outline in one picture
    eng::TexturePtr cardBody_;
};
