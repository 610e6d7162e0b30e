/*
 * Edits one map as a flat list of positions and redraws its cards from that list after each edit.
 * A click goes to the card on top, or else to the grid cell below it, and the add and delete modes
 * decide whether it changes anything. Loading replaces the positions and the unlock percents,
 * switches both modes off and resets the layer. Saving gathers the same state into a MapData, adds
 * a win rate and hands it to EditorMaps. currentLoadmap names the file a save writes to, so it has
 * to be set before a map is loaded.
 */
#include "editor/CreateMapManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "base/LogText.h"
#include "board/CardArt.h"
#include "board/TileSet.h"
#include "editor/EditorMaps.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"

namespace {

constexpr int kOutlinePixels = 8;  // a cell's side in the grid's outline picture
constexpr int kCardPixels = 128;

}  // namespace

GameViewAsset CreateMapManager::DefaultAsset() {
    GameViewAsset asset;
    // The game's first layer at the same place, each higher one a little up and to the left, as the game
    // stacks its own layers.
    for (int z = 0; z <= MAX_LAYER; ++z)
        asset.layerOffset.push_back(
            {-1.8f - 0.009f * static_cast<float>(z), 2.4f + 0.009f * static_cast<float>(z)});
    return asset;
}

void CreateMapManager::awake() {
    Instance = this;
}

void CreateMapManager::onDestroy() {
    // A manager that has since taken over Instance keeps it when an older one is destroyed.
    if (Instance == this) Instance = nullptr;
}

void CreateMapManager::start() {
    Instance = this;
    folder_ = EditorMaps::Folder();
    cardBody_ = CardArt::Body(CardBodyStyle{}, kCardPixels);
    BuildGrid();
    if (tgAdd) tgAdd->setOn(isAdding, false);
    if (tgRemove) tgRemove->setOn(isDelete, false);
    if (tgShowGrid) tgShowGrid->setOn(false, false);
    // Runs after BuildGrid, since it switches the outline and the cells made there.
    OnToggleshowGridClick(false);
    RefreshLayerLabel();
    listPrecents.assign(kUnlockPercents, 100);
    const eng::Engine& engine = eng::Engine::current();
    currentLoadmap = engine.prefs ? EditorMaps::LastMapEdit(*engine.prefs) : 1;
    // OnloadMap reads the number back from the text field, so the field has to be filled first.
    ShowTypedMap(currentLoadmap);
    OnloadMap();
}

void CreateMapManager::BuildGrid() {
    grids.clear();
    grids.reserve(static_cast<std::size_t>(kGridCells) * kGridCells);
    // Cells are stored column by column: cell (i, j) is at index i * 100 + j, so (2, 5) is at 205.
    for (int i = 0; i < kGridCells; ++i)
        for (int j = 0; j < kGridCells; ++j) grids.push_back(Gridview{{i, j}, false});
    // Without a parent the cells still exist, but there is no grid root, so CellAt finds nothing.
    eng::Node* parent = gridParent.get();
    if (!parent) return;
    eng::Node* root = parent->createChild("Grid");
    // The grid lines up with layer 0; cards on higher layers are drawn slightly off its cells.
    const Float2 origin = gameviewAssest.layerOffset.at(0);
    root->setLocalPosition({origin.x, origin.y, 0});
    gridRoot_ = root;
    eng::Node* outline = root->createChild("outline");
    // The picture's upper-left corner is the upper-left corner of cell (0, 0), half a cell from its centre.
    outline->setLocalPosition({-0.5f / offset.x, 0.5f / offset.y, 0});
    auto* sprite = outline->add<eng::Sprite>();
    sprite->texture = Gridview::Outlines(kGridCells, kOutlinePixels);
    // 100 cells at 3.3333 per world unit make a picture about 30 units a side.
    sprite->size = {kGridCells / offset.x, kGridCells / offset.y};
    sprite->pivot = {0, 1};
    sprite->sortingOrder = -1;
    outline_ = outline;
}

void CreateMapManager::OnClickGrid(Gridview::Cell cell) {
    // With every layer shown there is no single layer to put the card on.
    if (currentLayer == -1) return;
    if (!isAdding) {
        eng::log().info("is adding = false");
        return;
    }
    const MapPosition candidate{cell.x, cell.y, currentLayer, 0};
    const auto taken = [this](const MapPosition& p) {
        for (const MapPosition& q : positions)
            if (q == p) return true;
        return false;
    };
    // The four cells sharing a side are tested, on the current layer alone. After a card is placed
    // at (5, 5), a click on (6, 5) is refused, while the diagonal (6, 6) is accepted, as is (6, 5)
    // on another layer.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        if (taken({cell.x + dx, cell.y + dy, currentLayer, 0})) {
            eng::log().error("pos phải cách nhau 2 ô");
            return;
        }
    if (taken(candidate)) {
        eng::log().info("đã có pos này rồi");
        return;
    }
    positions.push_back(candidate);
    LoadView();
    onChanged.invoke();
}

void CreateMapManager::OnCardViewClick(ToolCardView::Pos pos) {
    if (!isDelete) return;
    // Walking from the end keeps the indexes still to be visited valid after an erase. The loop
    // does not stop at the first hit, so duplicates of the position go too.
    for (std::size_t k = positions.size(); k-- > 0;) {
        const MapPosition& p = positions[k];
        if (p.x == pos.x && p.y == pos.y && p.z == pos.z) {
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(k));
            eng::log().info("Remove ");
        }
    }
    // Card views are keyed by index in positions, and an erase shifts the later indexes, so all
    // views are rebuilt.
    LoadView();
    onChanged.invoke();
}

void CreateMapManager::OnNextLayer() {
    // Layers run from -1 to MAX_LAYER; both buttons stop at their end and do not wrap round.
    if (currentLayer <= MAX_LAYER - 1) ++currentLayer;
    RefreshLayerLabel();
    ApplyLayerVisibility();
}

void CreateMapManager::OnPreviousLayer() {
    if (currentLayer >= 0) --currentLayer;
    RefreshLayerLabel();
    ApplyLayerVisibility();
}

void CreateMapManager::OnToggleAddClick(bool on) {
    isAdding = on;
}

void CreateMapManager::OnToggleRemoveClick(bool on) {
    isDelete = on;
}

void CreateMapManager::OnToggleshowGridClick(bool on) {
    for (Gridview& cell : grids) cell.view = on;
    outline_.setActive(on);
}

void CreateMapManager::OnloadMap() {
    const std::optional<int> n = TypedMap();
    if (!n) return;
    currentLoadmap = *n;
    LoadMapByID(currentLoadmap);
}

// Steps from the number typed, not from the map that is open: with map 3 open and 7 typed, this
// opens 8. Edits not yet saved are replaced by the load.
void CreateMapManager::OnNextMap() {
    const std::optional<int> n = TypedMap();
    // One more than the largest int would overflow, so the step stops there.
    if (!n || *n == std::numeric_limits<int>::max()) return;
    currentLoadmap = *n + 1;
    ShowTypedMap(currentLoadmap);
    LoadMapByID(currentLoadmap);
}

void CreateMapManager::OnPreviousMap() {
    if (currentLoadmap <= 0) return;
    const std::optional<int> n = TypedMap();
    // Zero is the lowest map number, as TypedMap refuses negative ones.
    if (!n || *n == 0) return;
    currentLoadmap = *n - 1;
    ShowTypedMap(currentLoadmap);
    LoadMapByID(currentLoadmap);
}

void CreateMapManager::OnNewMapClick() {
    NewMap();
}

void CreateMapManager::OnSaveClick() {
    // Cards leave the tank three at a time, so a map needs a multiple of three: 6 passes, 7 shows
    // the popup. Zero passes too and is left to the next check.
    if (positions.size() % 3 != 0) {
        ShowPopup();
        return;
    }
    // An empty list would wipe a drawn level: only a number that has no file yet may be saved empty.
    if (positions.empty() && EditorMaps::Existing(folder_, currentLoadmap)) {
        ShowPopup();
        return;
    }
    MapData map = CurrentMap();
    // The rate is chosen for the map exactly as it will be written, with WinRate still at its
    // default.
    map.WinRate = ChooseWinRate(map);
    const std::string failed = EditorMaps::Write(folder_, map);
    if (!failed.empty()) {
        eng::log().error("Save map failed: " + failed);
        return;
    }
    eng::Engine& engine = eng::Engine::current();
    // Recorded after the write has succeeded, so a failed save does not change which map the next
    // start opens.
    if (engine.prefs) EditorMaps::SetLastMapEdit(*engine.prefs, currentLoadmap);
    eng::log().info("Save map sussess");
}

int CreateMapManager::ChooseWinRate(const MapData& map) {
    if (chooseWinRate)
        if (const std::optional<int> measured = chooseWinRate(map)) return *measured;
    // A map without a measured rate can still be saved, but each save draws again, so its rate may
    // differ from one save to the next.
    const int rate = eng::Engine::current().random.range(50, 100);
    std::string line = "WinRate not measured: ";
    line += std::to_string(rate);
    line += " at random";
    eng::log().info(line);
    return rate;
}

void CreateMapManager::LoadMapByID(int id) {
    // An empty result means that the number has no file. A damaged file comes back as an empty map
    // and takes the normal path below.
    const std::optional<MapData> map = EditorMaps::Read(folder_, id, eng::log());
    if (!map) {
        NewMap();
        return;
    }
    // The map's own MapId is not taken over; a save uses currentLoadmap, which the callers set
    // before this call.
    positions = map->Positions;
    listPrecents = map->ViewUnlockPercents;
    // Set before LoadView, which shows or dims each card by the current layer. A loaded map
    // therefore opens with every layer shown, and a layer must be picked before cards can be
    // added.
    currentLayer = -1;
    LoadView();
    ModesOff();
    RefreshLayerLabel();
    onChanged.invoke();
}

void CreateMapManager::NewMap() {
    eng::log().info("Map khong ton tai create new map");
    // Layer 0 and not -1, so cards can be placed as soon as add mode is switched on.
    // currentLoadmap is untouched: a save goes to the number already open.
    currentLayer = 0;
    positions.clear();
    listPrecents.assign(kUnlockPercents, 100);
    LoadView();
    ModesOff();
    RefreshLayerLabel();
    onChanged.invoke();
}

// Rebuilds every card from positions, so it must follow each change to that list. Until then the
// keys of cardViews may point at the wrong position.
void CreateMapManager::LoadView() {
    for (auto& [k, card] : cardViews) card->node()->destroy();
    cardViews.clear();
    eng::Node* parent = cardParent.get();
    // positions stays as it is without a parent; there are just no cards to show or tap.
    if (!parent) return;
    parent->reserveChildren(positions.size());
    const eng::Vec2 size = gameviewAssest.cardView.size.vec();
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const MapPosition& p = positions[k];
        ToolCardView* card =
            ToolCardView::Create(*parent, {p.x, p.y, p.z}, static_cast<int>(k), size, cardBody_);
        card->node()->setLocalPosition(
            GetCardPos(p.x, p.y, p.z, gameviewAssest.offset.vec(), gameviewAssest.layerOffset));
        cardViews[static_cast<int>(k)] = card;
        SetVisiable(*card, currentLayer == -1 || currentLayer == p.z);
    }
}

void CreateMapManager::SetVisiable(ToolCardView& card, bool visible) {
    card.SetVisiable(visible);
}

eng::Vec3 CreateMapManager::GetCardPos(int x, int y, int z, eng::Vec2 cardOffset,
                                       const std::vector<Float2>& layerOffset) const {
    // at() throws for a layer without an offset. EditorMaps::Read turns away maps with such
    // layers, and clicks place cards on 0 to MAX_LAYER.
    const Float2 origin = layerOffset.at(static_cast<std::size_t>(z));
    const float t = static_cast<float>(x) - minX / 20;
    // The shift grows from 0 to 0.5 over one grid unit past minX / 20. That is 100 by default, so
    // t is negative for columns 0 to 99 and they do not shift.
    const float shift = t < 0 ? 0 : 0.5f * std::min(t, 1.0f);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    // Card (3, 2) on layer 1, with offset (-1.809, 2.409), lands at about (-0.909, 1.809, -0.102).
    // A smaller depth is nearer: 99 rows add up to 0.099, just under the 0.1 of one layer, so a
    // card on a higher layer stays in front whatever its row.
    return {fx / cardOffset.x + (origin.x - shift), origin.y - fy / cardOffset.y, -0.001f * fy - 0.1f * fz};
}

void CreateMapManager::OnClickWorld(eng::Vec2 world) {
    if (ToolCardView* card = CardAt(world)) {
        // pos is passed by value, because the handler may rebuild the views and destroy this card.
        OnCardViewClick(card->pos);
        return;
    }
    if (const std::optional<Gridview::Cell> cell = CellAt(world)) OnClickGrid(*cell);
}

std::optional<Gridview::Cell> CreateMapManager::CellAt(eng::Vec2 world) const {
    eng::Node* root = gridRoot_.get();
    if (!root) return std::nullopt;
    const eng::Vec3 local = root->inverseTransformPoint({world.x, world.y, 0});
    // Cells are centred on whole grid units, so rounding picks the nearest centre, and y is
    // negated because rows run downwards. A local point (1.0, -0.5) gives 3.33 and 1.67, which is
    // cell (3, 2).
    const long i = std::lround(local.x * offset.x), j = std::lround(-local.y * offset.y);
    if (i < 0 || j < 0 || i >= kGridCells || j >= kGridCells) return std::nullopt;
    return Gridview::Cell{static_cast<int>(i), static_cast<int>(j)};
}

ToolCardView* CreateMapManager::CardAt(eng::Vec2 world) const {
    ToolCardView* top = nullptr;
    for (const auto& [k, card] : cardViews) {
        // Dimmed cards have no tap area, so a click passes through them to the grid and a card can
        // be placed over one on another layer.
        if (!card->tapEnabled() || !card->hits(world)) continue;
        // The one drawn last: the higher drawing order, then the nearer (smaller depth), then the later.
        if (!top || card->baseView->sortingOrder > top->baseView->sortingOrder ||
            (card->baseView->sortingOrder == top->baseView->sortingOrder &&
             card->node()->worldPosition().z <= top->node()->worldPosition().z))
            top = card;
    }
    return top;
}

MapData CreateMapManager::CurrentMap() const {
    MapData map;
    map.Positions = positions;
    map.MapId = currentLoadmap;
    map.ViewUnlockPercents = listPrecents;
    return map;
}

bool CreateMapManager::gridShown() const {
    return outline_ && outline_->activeSelf();
}

bool CreateMapManager::popupShown() const {
    return objPopup && objPopup->activeSelf();
}

nlohmann::ordered_json CreateMapManager::DumpState() const {
    nlohmann::ordered_json cards = nlohmann::ordered_json::array();
    for (const MapPosition& p : positions)
        cards.push_back({{"x", p.x}, {"y", p.y}, {"z", p.z}, {"view", p.view}});
    return {{"currentLoadmap", currentLoadmap},
            {"currentLayer", currentLayer},
            {"isAdding", isAdding},
            {"isDelete", isDelete},
            {"gridShown", gridShown()},
            {"positionCount", positions.size()},
            {"positions", std::move(cards)},
            {"popupShown", popupShown()},
            {"mapFolder", folder_.string()}};
}

void CreateMapManager::RefreshLayerLabel() {
    if (txtLayer) txtLayer->text = std::to_string(currentLayer);
}

void CreateMapManager::ApplyLayerVisibility() {
    // Changing the layer leaves positions alone, so the existing cards are restyled and not
    // rebuilt.
    for (auto& [k, card] : cardViews) SetVisiable(*card, currentLayer == -1 || card->pos.z == currentLayer);
}

void CreateMapManager::ModesOff() {
    // The flags are set directly, so the modes end even when a scene has no toggles.
    isAdding = false;
    isDelete = false;
    if (tgAdd) tgAdd->setOn(false, false);
    if (tgRemove) tgRemove->setOn(false, false);
}

void CreateMapManager::ShowPopup() {
    objPopup.setActive(true);
}

std::optional<int> CreateMapManager::TypedMap() const {
    const std::string text = txtMap ? txtMap->text() : std::string();
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text has to be a number: "12a" stops at the a, " 12" fails at the space, and a
    // value too large for int sets ec. "007" is accepted as 7. A missing field counts as empty
    // text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0) {
        std::string line = "'";
        line += base::LogLine(text, 40);
        line += "' is not a map number";
        eng::log().warning(line);
        return std::nullopt;
    }
    return n;
}

void CreateMapManager::ShowTypedMap(int n) {
    if (txtMap) txtMap->setText(std::to_string(n));
}
