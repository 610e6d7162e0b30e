// The editor's model on a bare editor: placing and removing cards layer by layer, the layers, moving between
// maps, how cards are placed and dimmed, and what a save writes or refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "editor/CreateMapManager.h"
#include "editor/EditorMaps.h"
#include "support/EditorFixture.h"
#include "support/TempDir.h"

namespace {

using test::EditorFixture;

// Each test gets its own engine, prefs and map folder from EditorFixture, so map 1 has no file
// unless the test writes one. Start opens the editor on the last map saved, so prefs and map files
// have to be set before it.
class EditorModel : public EditorFixture {
protected:
    // A new map on layer z, adding on.
    CreateMapManager& Adding(int z) {
        CreateMapManager& m = Start();
        // The field is set directly, so a test reaches any layer in one step, -1 included, without
        // going through OnNextLayer.
        m.currentLayer = z;
        m.OnToggleAddClick(true);
        return m;
    }
};

TEST_F(EditorModel, StartsOnTheLastMapSavedWithTheWholeGridAndModesOff) {
    engine_.prefs->setInt(EditorMaps::kLastMapEdit, 4);
    CreateMapManager& m = Start();
    EXPECT_EQ(CreateMapManager::Instance, &m);
    EXPECT_EQ(m.currentLoadmap, 4);
    EXPECT_EQ(txtMap_->text(), "4");
    // The grid is 100 by 100 and stored column by column: the index is x * 100 + y, so 101 is cell
    // (1, 1) and 205 is cell (2, 5).
    ASSERT_EQ(m.grids.size(), 10000u);
    EXPECT_EQ(m.grids[0].name(), "0_0");
    EXPECT_EQ(m.grids[101].name(), "1_1");
    EXPECT_EQ(m.grids[9999].name(), "99_99");
    const eng::Vec3 at = m.grids[205].localPosition(m.offset);  // cell (2, 5)
    // The offset counts cells per unit, so a cell is 1 / offset wide. Rows go down from the top,
    // hence the minus on y.
    EXPECT_FLOAT_EQ(at.x, 2 / m.offset.x);
    EXPECT_FLOAT_EQ(at.y, -(5 / m.offset.y));
    EXPECT_FALSE(m.gridShown());
    EXPECT_FALSE(tgShowGrid_->isOn());
    // Map 4 has no file: a new map on layer 0.
    EXPECT_EQ(m.currentLayer, 0);
    EXPECT_EQ(txtLayer_->text, "0");
    EXPECT_EQ(m.listPrecents, std::vector<int>(100, 100));
    EXPECT_EQ(LinesWith("Map khong ton tai create new map"), 1u);
}

TEST_F(EditorModel, WithoutALastMapSavedStartsOnMapOne) {
    EXPECT_EQ(Start().currentLoadmap, 1);
}

// With a card at (5, 5) on layer 2: what a tap on another cell does.
TEST_F(EditorModel, AddRefusesTheFourNeighboursOnTheSameLayerAndATakenCell) {
    struct Case {
        int x, y, z;
        bool added;
        const char* line;  // the log line of a refusal
    };
    // The four cells sharing a side with (5, 5) are refused, and so is the cell itself, with
    // another message. A diagonal cell, a neighbour on another layer and a cell two columns away
    // are accepted.
    const Case cases[] = {
        {6, 5, 2, false, "pos phải cách nhau 2 ô"},
        {5, 4, 2, false, "pos phải cách nhau 2 ô"},
        {4, 5, 2, false, "pos phải cách nhau 2 ô"},
        {5, 6, 2, false, "pos phải cách nhau 2 ô"},
        {5, 5, 2, false, "đã có pos này rồi"},
        {6, 6, 2, true, nullptr},
        {6, 5, 3, true, nullptr},
        {7, 5, 2, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " on " << c.z);
        // The scene of the previous pass has to go first, so that each case starts from an empty
        // map. The log lives in the engine and keeps its lines, which is why refusals are counted
        // as a difference below.
        engine_.scenes.unload("Editor");
        CreateMapManager& m = Adding(2);
        m.OnClickGrid({5, 5});
        m.currentLayer = c.z;
        const std::size_t refusals = c.line ? LinesWith(c.line) : 0;
        m.OnClickGrid({c.x, c.y});
        const std::vector<MapPosition> expected =
            c.added ? std::vector<MapPosition>{{5, 5, 2, 0}, {c.x, c.y, c.z, 0}}
                    : std::vector<MapPosition>{{5, 5, 2, 0}};
        EXPECT_EQ(m.positions, expected);
        EXPECT_EQ(m.cardViews.size(), expected.size());
        if (c.line) {
            EXPECT_EQ(LinesWith(c.line), refusals + 1);
        }
    }
}

TEST_F(EditorModel, ANeighbourOnlyCountsWithViewZero) {
    // A loaded card of another dealing group beside the cell does not stop an add.
    CreateMapManager& m = StartOn(Map(1, {{5, 5, 2, 3}}));
    m.currentLayer = 2;
    m.OnToggleAddClick(true);
    m.OnClickGrid({6, 5});
    EXPECT_EQ(m.positions.size(), 2u);
}

// Layer -1 shows every layer at once, so a new card would have no layer to go on. That tap ends
// without the log line, which belongs to add mode being off.
TEST_F(EditorModel, LayerMinusOneAddsNothingAndAddModeOffOnlyLogs) {
    CreateMapManager& m = Adding(-1);
    m.OnClickGrid({5, 5});
    EXPECT_TRUE(m.positions.empty());
    EXPECT_EQ(LinesWith("is adding = false"), 0u);
    m.currentLayer = 0;
    m.OnToggleAddClick(false);
    m.OnClickGrid({5, 5});
    EXPECT_TRUE(m.positions.empty());
    EXPECT_EQ(LinesWith("is adding = false"), 1u);
}

TEST_F(EditorModel, RemoveTakesEveryPositionOfThatCellAndLayerWhateverItsView) {
    // Entries 0, 2 and 4 share cell (3, 3) on layer 1, twice with view 0 and once with view 2. The
    // other two differ from them by cell or by layer and have to stay, in their order.
    const std::vector<MapPosition> start{
        {3, 3, 1, 0}, {4, 3, 1, 0}, {3, 3, 1, 2}, {3, 3, 2, 0}, {3, 3, 1, 0}};
    CreateMapManager& m = StartOn(Map(1, start));
    m.OnCardViewClick({3, 3, 1});
    EXPECT_EQ(m.positions, start) << "remove mode is off";
    m.OnToggleRemoveClick(true);
    m.OnCardViewClick({3, 3, 1});
    EXPECT_EQ(m.positions, (std::vector<MapPosition>{{4, 3, 1, 0}, {3, 3, 2, 0}}));
    EXPECT_EQ(LinesWith("Remove "), 3u);
    ASSERT_EQ(m.cardViews.size(), 2u);
    // Cards are keyed by their place in positions, so a removal renumbers them: the card on layer
    // 2 moves from 3 to 1, and its own index has to follow, or a later lookup would find the wrong
    // card.
    EXPECT_EQ(m.cardViews.at(1)->pos, (ToolCardView::Pos{3, 3, 2}));
    EXPECT_EQ(m.cardViews.at(1)->index, 1);
}

TEST_F(EditorModel, TheLayerMovesByOneWithinMinusOneToTen) {
    struct Case {
        int from;
        int steps;  // > 0: next, < 0: previous
        int to;
    };
    // Steps past an end are dropped, not saved up. From 3, four steps back reach -1 and the fifth
    // does nothing; from -1, eleven steps reach 10 and the twelfth does nothing.
    for (const Case c : {Case{0, 1, 1}, Case{9, 1, 10}, Case{10, 1, 10}, Case{10, 3, 10}, Case{0, -1, -1},
                         Case{-1, -1, -1}, Case{-1, 1, 0}, Case{3, -5, -1}, Case{-1, 12, 10}}) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps);
        engine_.scenes.unload("Editor");
        CreateMapManager& m = Start();
        m.currentLayer = c.from;
        for (int i = 0; i < std::abs(c.steps); ++i) c.steps > 0 ? m.OnNextLayer() : m.OnPreviousLayer();
        EXPECT_EQ(m.currentLayer, c.to);
        EXPECT_EQ(txtLayer_->text, std::to_string(c.to));
    }
}

TEST_F(EditorModel, ChangingTheLayerDimsTheCardsOfOtherLayersWithoutRebuilding) {
    CreateMapManager& m = StartOn(Map(1, {{0, 0, 0, 0}, {4, 0, 1, 0}, {8, 0, 1, 0}}));
    ASSERT_EQ(m.currentLayer, -1);
    // The address is kept to show that a change of layer restyles the same card object. A rebuilt
    // card would normally sit elsewhere.
    const ToolCardView* first = m.cardViews.at(0);
    for (const auto& [k, card] : m.cardViews) EXPECT_TRUE(card->tapEnabled()) << k;
    m.OnNextLayer();
    m.OnNextLayer();  // layer 1
    ASSERT_EQ(m.cardViews.at(0), first);
    // On layer 1 the card of layer 0 is half transparent and no longer takes taps, while the two
    // cards of layer 1 stay opaque and tappable.
    EXPECT_FLOAT_EQ(m.cardViews.at(0)->baseView->color.a, 0.5f);
    EXPECT_FALSE(m.cardViews.at(0)->tapEnabled());
    for (const int k : {1, 2}) {
        EXPECT_FLOAT_EQ(m.cardViews.at(k)->baseView->color.a, 1.0f);
        EXPECT_TRUE(m.cardViews.at(k)->tapEnabled());
    }
    m.OnPreviousLayer();
    m.OnPreviousLayer();  // every layer again
    for (const auto& [k, card] : m.cardViews) EXPECT_EQ(card->baseView->color, eng::Color::white()) << k;
}

TEST_F(EditorModel, ADimmedCardLetsTheTapReachTheCellBeneath) {
    CreateMapManager& m = StartOn(Map(1, {{5, 5, 0, 0}}));
    m.OnNextLayer();
    m.OnNextLayer();  // layer 1
    // Both modes are on so that the result tells who got the tap: the card would be removed, while
    // the cell would gain a card.
    m.OnToggleAddClick(true);
    m.OnToggleRemoveClick(true);
    const eng::Vec3 card = m.cardViews.at(0)->node()->worldPosition();
    m.OnClickWorld({card.x, card.y});
    // The tap on layer 1 went to the cell: a card placed over the dimmed one, which stays.
    EXPECT_EQ(m.positions, (std::vector<MapPosition>{{5, 5, 0, 0}, {5, 5, 1, 0}}));
    const eng::Vec3 top = m.cardViews.at(1)->node()->worldPosition();
    // Had this tap gone to the cell, the add would have been refused as taken and both cards would
    // remain. One card left means the upper one took it and was removed.
    m.OnClickWorld({top.x, top.y});
    EXPECT_EQ(m.positions, (std::vector<MapPosition>{{5, 5, 0, 0}})) << "the shown card took the tap";
}

TEST_F(EditorModel, ATapFindsItsCellByArithmetic) {
    CreateMapManager& m = Start();
    const eng::Vec2 cellSize{1 / m.offset.x, 1 / m.offset.y};
    for (const Gridview::Cell cell : {Gridview::Cell{0, 0}, {99, 99}, {37, 4}, {0, 99}}) {
        // A Gridview without an outline is enough to work out the centre of the cell, so the
        // expected place comes from the same formula the grid uses.
        const Gridview g{cell, false};
        const eng::Vec3 local = g.localPosition(m.offset);
        const eng::Vec3 origin = m.gridParent->find("Grid")->worldPosition();
        // Anywhere within the cell, up to just short of half a cell from its centre.
        for (const eng::Vec2 d : {eng::Vec2{0, 0}, {0.45f, 0.45f}, {-0.45f, -0.45f}}) {
            const std::optional<Gridview::Cell> found =
                m.CellAt({origin.x + local.x + d.x * cellSize.x, origin.y + local.y + d.y * cellSize.y});
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, cell);
        }
    }
    const eng::Vec3 origin = m.gridParent->find("Grid")->worldPosition();
    // One cell left of the first column, one past column 99 and one above the first row. A point
    // off the grid gives no cell rather than the nearest one.
    EXPECT_FALSE(m.CellAt({origin.x - cellSize.x, origin.y}));
    EXPECT_FALSE(m.CellAt({origin.x + 100 * cellSize.x, origin.y}));
    EXPECT_FALSE(m.CellAt({origin.x, origin.y + cellSize.y}));
}

TEST_F(EditorModel, CardsAreGreyWhenNotClickableKeepingTheirAlpha) {
    CreateMapManager& m = StartOn(Map(1, {{0, 0, 0, 0}}));
    ToolCardView& card = *m.cardViews.at(0);
    // canClick chooses the colour and the visible flag chooses the alpha. SetVisiable has to
    // combine them, so a dimmed card that cannot be clicked is grey at 0.5, not white and not
    // opaque.
    card.canClick = false;
    for (const bool visible : {true, false}) {
        m.SetVisiable(card, visible);
        eng::Color grey = ToolCardView::grey;
        grey.a = visible ? 1.0f : 0.5f;
        EXPECT_EQ(card.baseView->color, grey);
    }
    EXPECT_FLOAT_EQ(ToolCardView::grey.r, 188 / 255.0f);
    EXPECT_FLOAT_EQ(ToolCardView::grey.a, 1.0f);
}

TEST_F(EditorModel, ACardDrawsAtXPlusYPlusTwentyLayersPlusOne) {
    struct Case {
        ToolCardView::Pos pos;
        int order;
    };
    // Worked through: 3 + 7 + 2 * 20 + 1 = 51, and for the last case 98 + 98 + 10 * 20 + 1 = 397.
    // The added one keeps the lowest card at 1 instead of 0.
    for (const Case c : {Case{{3, 7, 2}, 51}, Case{{0, 0, 0}, 1}, Case{{98, 98, 10}, 397}}) {
        EXPECT_EQ(ToolCardView::DrawingOrder(c.pos), c.order);
    }
    CreateMapManager& m = StartOn(Map(1, {{3, 7, 2, 0}}));
    EXPECT_EQ(m.cardViews.at(0)->baseView->sortingOrder, 51);
    EXPECT_EQ(m.cardViews.at(0)->node()->name(), "3_7_2");
}

TEST_F(EditorModel, GetCardPosPlacesByLayerOffsetAndShiftsPastMinX) {
    CreateMapManager& m = Start();
    const std::vector<Float2> layers{{-1.8f, 2.4f}, {-1.9f, 2.5f}, {-2.0f, 2.6f}};
    const eng::Vec2 spacing{4, 2};
    struct Case {
        float minX;
        int x, y, z;
        eng::Vec3 at;
    };
    // With spacing {4, 2} a card sits at x / 4 plus its layer's x, and at its layer's y minus y /
    // 2. Depth is -0.001 per row and -0.1 per layer, so row 6 on layer 2 gives -0.206. The shift
    // begins past column minX / 20: 100 gives column 5 and 60 gives column 3, while 2000 gives
    // 100, beyond the last column. It is a fixed 0.5 to the left, however far past the column
    // lies.
    const Case cases[] = {
        {2000, 0, 0, 0, {-1.8f, 2.4f, 0}},
        {2000, 8, 6, 2, {2 - 2.0f, 2.6f - 3, -0.006f - 0.2f}},
        {100, 4, 0, 1, {1 - 1.9f, 2.5f, -0.1f}},            // t = -1: no shift
        {100, 5, 2, 0, {1.25f - 1.8f, 2.4f - 1, -0.002f}},  // t = 0: no shift
        {100, 6, 0, 0, {1.5f - 1.8f - 0.5f, 2.4f, 0}},      // t = 1: half a unit
        {60, 10, 0, 0, {2.5f - 1.8f - 0.5f, 2.4f, 0}},      // t = 7: still half a unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z << " minX " << c.minX);
        // minX is read from the manager, unlike the spacing and the layer offsets, which are
        // passed in.
        m.minX = c.minX;
        const eng::Vec3 at = m.GetCardPos(c.x, c.y, c.z, spacing, layers);
        EXPECT_NEAR(at.x, c.at.x, 1e-5f);
        EXPECT_NEAR(at.y, c.at.y, 1e-5f);
        EXPECT_NEAR(at.z, c.at.z, 1e-5f);
    }
}

TEST_F(EditorModel, TheEditorsLayoutCoversEveryLayerAndPlacesCardsAsTheGameDoes) {
    CreateMapManager& m = Start();
    // One offset for each layer from 0 to 10. With fewer, a card on the top layer would have no
    // offset to be placed by.
    ASSERT_EQ(m.gameviewAssest.layerOffset.size(), 11u);
    // minX keeps the value the editor starts with, and all 100 columns have to land on the plain x
    // / offset line. A shift at any column would show as a jump of half a unit.
    for (int x = 0; x < 100; ++x) {
        const Float2 o = m.gameviewAssest.layerOffset[0];
        EXPECT_FLOAT_EQ(m.GetCardPos(x, 0, 0, m.gameviewAssest.offset.vec(), m.gameviewAssest.layerOffset).x,
                        o.x + static_cast<float>(x) / m.gameviewAssest.offset.x);
    }
}

TEST_F(EditorModel, LoadingShowsEveryLayerWithTheModesOffAndANewMapStartsOnLayerZero) {
    WriteMap(Map(2, {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}}));
    CreateMapManager& m = Adding(3);
    m.OnToggleRemoveClick(true);
    // The handlers set the model's flags and these calls set the toggles, so both start on. A load
    // has to clear both, or a toggle would show a mode that is off.
    tgAdd_->setOn(true, false);
    tgRemove_->setOn(true, false);
    txtMap_->setText("2");
    m.OnloadMap();
    EXPECT_EQ(m.currentLoadmap, 2);
    EXPECT_EQ(m.positions.size(), 3u);
    EXPECT_EQ(m.currentLayer, -1);
    EXPECT_EQ(txtLayer_->text, "-1");
    EXPECT_FALSE(m.isAdding || m.isDelete || tgAdd_->isOn() || tgRemove_->isOn());

    m.OnToggleAddClick(true);
    tgAdd_->setOn(true, false);
    // A list that differs from the default, so the reset to a hundred entries of 100 can be seen.
    m.listPrecents = {50};
    m.OnNewMapClick();
    EXPECT_EQ(m.currentLoadmap, 2) << "a new map keeps the number";
    EXPECT_TRUE(m.positions.empty());
    EXPECT_TRUE(m.cardViews.empty());
    EXPECT_EQ(m.cardParent->childCount(), 0u);
    EXPECT_EQ(m.listPrecents, std::vector<int>(100, 100));
    EXPECT_EQ(m.currentLayer, 0);
    EXPECT_EQ(txtLayer_->text, "0");
    EXPECT_FALSE(m.isAdding || tgAdd_->isOn());
}

TEST_F(EditorModel, NextAndPreviousMapFollowTheTypedNumber) {
    // Map 0 has three cards and the other numbers have no file, so a count of three shows that 0
    // was really loaded and not replaced by a new map.
    WriteMap(Map(0, {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}}));
    struct Case {
        int current;
        const char* typed;
        bool next;
        int loaded;         // currentLoadmap after
        const char* shown;  // txtMap after
    };
    // The step is taken from the typed number, not from the loaded one: with map 4 open and 9
    // typed, next gives 10 and previous gives 8. Zero is the lowest map, so previous from a typed
    // 0 loads nothing and map 4 stays open.
    const Case cases[] = {
        {1, "1", false, 0, "0"},
        {0, "0", false, 0, "0"},
        {4, "4", true, 5, "5"},
        {4, "9", true, 10, "10"},
        {4, "9", false, 8, "8"},
        // Not a whole number: nothing changes.
        {4, "abc", true, 4, "abc"},
        {4, "", false, 4, ""},
        {4, "3x", true, 4, "3x"},
        {4, "-2", true, 4, "-2"},
        {4, "0", false, 4, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.current << " typed '" << c.typed << "' " << (c.next ? "next" : "prev"));
        engine_.scenes.unload("Editor");
        engine_.prefs->setInt(EditorMaps::kLastMapEdit, c.current);
        CreateMapManager& m = Start();
        m.currentLayer = 4;
        txtMap_->setText(c.typed);
        c.next ? m.OnNextMap() : m.OnPreviousMap();
        EXPECT_EQ(m.currentLoadmap, c.loaded);
        EXPECT_EQ(txtMap_->text(), c.shown);
        if (c.loaded == 0) {
            EXPECT_EQ(m.positions.size(), 3u) << "map 0 loaded";
        }
    }
}

TEST_F(EditorModel, LoadingATypedNumberThatIsNotWholeChangesNothing) {
    CreateMapManager& m = StartOn(Map(3, {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}}));
    // A load would set the layer to -1 and a new map would set it to 0, so a layer still at 2
    // shows that neither happened.
    m.currentLayer = 2;
    // The number has to be the whole text, so a leading blank or a decimal part is refused, and
    // 99999999999 is refused because it does not fit a 32-bit int.
    for (const char* typed : {"", "x", "2.5", " 2", "99999999999"}) {
        txtMap_->setText(typed);
        m.OnloadMap();
        EXPECT_EQ(m.currentLoadmap, 3) << typed;
        EXPECT_EQ(m.currentLayer, 2) << typed;
        EXPECT_EQ(m.positions.size(), 3u) << typed;
    }
}

TEST_F(EditorModel, EveryChangeOfThePositionsIsAnnounced) {
    CreateMapManager& m = Adding(0);
    int changes = 0;
    m.onChanged.add([&] { ++changes; });
    m.OnClickGrid({0, 0});
    EXPECT_EQ(changes, 1);
    m.OnClickGrid({1, 0});  // refused
    EXPECT_EQ(changes, 1);
    m.OnToggleRemoveClick(true);
    m.OnCardViewClick({0, 0, 0});
    EXPECT_EQ(changes, 2);
    // The removal above already emptied the list, yet a new map is announced all the same.
    m.OnNewMapClick();
    EXPECT_EQ(changes, 3);
    // Map 1 has no file, so this load ends in a new map. The count rises by one, so the two steps
    // together announce once.
    m.OnloadMap();
    EXPECT_EQ(changes, 4);
}

TEST_F(EditorModel, TheShowGridToggleShowsEveryCellsOutline) {
    CreateMapManager& m = Start();
    m.OnToggleshowGridClick(true);
    EXPECT_TRUE(m.gridShown());
    // An outline exists only while the grid is shown. ASSERT stops at the first bad cell, where
    // EXPECT could report 10000 of them.
    for (const Gridview& g : m.grids) ASSERT_TRUE(g.view) << g.name();
    m.OnToggleshowGridClick(false);
    EXPECT_FALSE(m.gridShown());
    for (const Gridview& g : m.grids) ASSERT_FALSE(g.view) << g.name();
}

// Save.

TEST_F(EditorModel, ACountNotAMultipleOfThreeOpensThePopupAndWritesNothing) {
    // Both remainders are covered: 1 and 4 leave one card over, 2 and 5 leave two.
    for (const int count : {1, 2, 4, 5}) {
        SCOPED_TRACE(count);
        engine_.scenes.unload("Editor");
        CreateMapManager& m = Adding(0);
        // The cells are two columns apart, since neighbours on the same layer would be refused and
        // the count would fall short.
        for (int i = 0; i < count; ++i) m.OnClickGrid({2 * i, 0});
        ASSERT_EQ(m.positions.size(), static_cast<std::size_t>(count));
        m.OnSaveClick();
        EXPECT_TRUE(m.popupShown());
        EXPECT_FALSE(EditorMaps::Existing(maps(), 1));
        EXPECT_EQ(m.positions.size(), static_cast<std::size_t>(count)) << "the edits stay";
        EXPECT_EQ(LinesWith("Save map sussess"), 0u);
        // The last map number is stored by a successful save, so a refused one must not change
        // which map the editor opens next.
        EXPECT_FALSE(engine_.prefs->hasKey(EditorMaps::kLastMapEdit));
    }
}

TEST_F(EditorModel, AnEmptyListIsNotSavedOverAnExistingMap) {
    const MapData before = Map(6, {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}});
    CreateMapManager& m = StartOn(before);
    const std::string text = test::readFile(EditorMaps::FileOf(maps(), 6));
    // The new map keeps number 6, so the save aims at the file just read. Zero is a multiple of
    // three, so the count rule would let it pass; the existing file is what stops it.
    m.OnNewMapClick();
    m.OnSaveClick();
    EXPECT_TRUE(m.popupShown());
    EXPECT_EQ(test::readFile(EditorMaps::FileOf(maps(), 6)), text);
    EXPECT_EQ(LinesWith("Save map sussess"), 0u);
}

TEST_F(EditorModel, AnEmptyListIsSavedForANumberWithoutAFile) {
    CreateMapManager& m = Start();
    // A fixed win rate takes the place of the random draw, so this save does not depend on chance.
    m.chooseWinRate = [](const MapData&) { return 77; };
    m.OnSaveClick();
    EXPECT_FALSE(m.popupShown());
    const MapData saved = rules::ParseMapData(test::readFile(EditorMaps::FileOf(maps(), 1)));
    EXPECT_TRUE(saved.Positions.empty());
    EXPECT_EQ(saved.MapId, 1);
}

TEST_F(EditorModel, ASaveWritesTheMapTheGameReadsWithTheChosenWinRate) {
    engine_.prefs->setInt(EditorMaps::kLastMapEdit, 12);
    CreateMapManager& m = Start();
    MapData measured;
    // The map handed to the hook is copied out, so it can be compared with the one written.
    m.chooseWinRate = [&](const MapData& map) {
        measured = map;
        return 64;
    };
    m.OnToggleAddClick(true);
    // Six cards on layer 0 and three on layer 1 make nine, a multiple of three. Within each layer
    // the cells are two apart; across layers they may lie side by side.
    for (const Gridview::Cell c : {Gridview::Cell{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}})
        m.OnClickGrid(c);
    m.currentLayer = 1;
    for (const Gridview::Cell c : {Gridview::Cell{1, 1}, {3, 1}, {1, 3}}) m.OnClickGrid(c);
    m.OnSaveClick();
    EXPECT_FALSE(m.popupShown());
    EXPECT_EQ(LinesWith("Save map sussess"), 1u);
    EXPECT_EQ(EditorMaps::LastMapEdit(*engine_.prefs), 12);
    // The game's asset store reads it as mapdata/map_12.
    eng::AssetStore game(maps().parent_path(), &engine_.log);
    const std::optional<std::string> text = game.readText("mapdata/map_12");
    ASSERT_TRUE(text);
    const MapData saved = rules::ParseMapData(*text);
    EXPECT_EQ(saved.MapId, 12);
    EXPECT_EQ(saved.WinRate, 64);
    EXPECT_EQ(saved.Positions, m.positions);
    EXPECT_EQ(saved.ViewUnlockPercents, std::vector<int>(100, 100));
    EXPECT_EQ(saved.dificult, 0);
    EXPECT_EQ(measured.Positions, m.positions) << "the win rate is chosen for the map saved";
}

TEST_F(EditorModel, WithoutAMeasurementTheWinRateIsDrawnFromFiftyToNinetyNine) {
    std::set<int> seen;
    // Each pass uses a number of its own. The maps are empty, and an empty list is refused for a
    // number that already has a file, so saving the same number twice would fail.
    for (int map = 1; map <= 40; ++map) {
        engine_.scenes.unload("Editor");
        engine_.prefs->setInt(EditorMaps::kLastMapEdit, map);
        CreateMapManager& m = Start();
        m.OnSaveClick();
        const int rate = rules::ParseMapData(test::readFile(EditorMaps::FileOf(maps(), map))).WinRate;
        EXPECT_GE(rate, 50);
        EXPECT_LE(rate, 99);
        seen.insert(rate);
    }
    // An even draw of 40 from the fifty values gives about 28 different ones, so more than 10
    // leaves ample room for chance while still catching a fixed rate.
    EXPECT_GT(seen.size(), 10u) << "drawn, not fixed";
    EXPECT_EQ(LinesWith("WinRate not measured"), 40u);
}

TEST_F(EditorModel, TheDumpShowsTheEditorsState) {
    CreateMapManager& m = StartOn(Map(5, {{1, 2, 3, 4}}));
    m.OnToggleRemoveClick(true);
    m.OnToggleshowGridClick(true);
    const nlohmann::ordered_json d = m.DumpState();
    EXPECT_EQ(d["currentLoadmap"], 5);
    EXPECT_EQ(d["currentLayer"], -1);
    EXPECT_EQ(d["isAdding"], false);
    EXPECT_EQ(d["isDelete"], true);
    EXPECT_EQ(d["gridShown"], true);
    EXPECT_EQ(d["positionCount"], 1);
    // Objects of ordered_json compare in key order, so the dump has to write x, y, z and view in
    // this order.
    EXPECT_EQ(d["positions"], nlohmann::ordered_json::parse(R"([{"x":1,"y":2,"z":3,"view":4}])"));
    EXPECT_EQ(d["popupShown"], false);
    EXPECT_EQ(d["mapFolder"], maps().string());
}

TEST_F(EditorModel, TheInstanceGoesWithTheScene) {
    Start();
    ASSERT_NE(CreateMapManager::Instance, nullptr);
    // Instance is a plain pointer to an object the scene owns. It has to be cleared on unload, or
    // it would point to a destroyed manager.
    engine_.scenes.unload("Editor");
    EXPECT_EQ(CreateMapManager::Instance, nullptr);
}

}  // namespace
