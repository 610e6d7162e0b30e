// The measurement of the map being edited: the analyser's figures, measured off the main loop with the
// newest request winning, answered on the main loop, settled after the changes stop, and the WinRate a save
// takes from it; and the panel that shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/rules/MapData.h"
#include "board/rules/Solver.h"
#include "editor/CreateMapManager.h"
#include "editor/EditorMaps.h"
#include "editor/MapMeasure.h"
#include "editor/MeasurePanel.h"
#include "localisation/LangFixture.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "support/EditorFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Status = MapMeasure::Status;

MapData ReadMap(const fs::path& file, int id) {
    MapData map = rules::ParseMapData(test::readFile(file));
    // The number given by the caller replaces whatever id the parse left, so a fixture can be read
    // under any map number.
    map.MapId = id;
    return map;
}

// A level of the game, under its own number.
MapData Level(int n) {
    std::string name = "map_";
    name += std::to_string(n);
    name += ".json";
    return ReadMap(fs::path(LARKSPIRE_SOURCE_TREE) / "assets" / "mapdata" / name, n);
}

// 87 cards in eleven layers on a lattice of three by three: many of its deals are lost, and many more than
// the node budget can decide.
MapData Tower(int id = 1) {
    return ReadMap(fs::path(LARKSPIRE_TEST_FIXTURES) / "editor" / "tower.json", id);
}

// A map of `cards` cards in a row, none touching another.
MapData Row(int cards) {
    MapData map;
    map.MapId = 1;
    // Cards sit two grid steps apart, fifty to a line, all on layer 0: card 51 is at x 2, y 2, and
    // card 257, the last of the largest row asked for below, at x 14, y 10.
    for (int i = 0; i < cards; ++i) map.Positions.push_back({2 * (i % 50), 2 * (i / 50), 0, 0});
    return map;
}

// The text, the number and what follows it.
std::string With(std::string text, long n, const char* after = "") {
    text += std::to_string(n);
    text += after;
    return text;
}

// Compares field by field with EXPECT, so one run names each figure that differs. The nodes and
// the seeds found lost are compared too: the measurement must have done the same search, not just
// reached the same totals.
void ExpectSameReport(const rules::MapReport& got, const rules::MapReport& want) {
    EXPECT_EQ(got.cards, want.cards);
    EXPECT_EQ(got.layers, want.layers);
    EXPECT_EQ(got.groups, want.groups);
    EXPECT_EQ(got.deals, want.deals);
    EXPECT_EQ(got.solvable, want.solvable);
    EXPECT_EQ(got.unsolvable, want.unsolvable);
    EXPECT_EQ(got.undecided, want.undecided);
    EXPECT_EQ(got.humanWins, want.humanWins);
    EXPECT_EQ(got.humanTaps, want.humanTaps);
    EXPECT_EQ(got.nodes, want.nodes);
    EXPECT_EQ(got.unsolvableSeeds, want.unsolvableSeeds);
}

// Tests drive time by hand here: Frame waits for the outside work and then steps the engine by a
// sixtieth of a second, so 30 frames are half a second of game time however long the analysis
// takes. Panel and Shown look the editor's scene up by name, so it must have been started first.
class MapMeasureTest : public test::EditorFixture {
protected:
    // A frame as a script runs it: what is on its way outside is waited for first, so an answer lands in the
    // frame after its request.
    void Frame() {
        // A fatal assertion leaves this helper only: the step below is then skipped, but the test
        // that called it goes on.
        ASSERT_TRUE(engine_.outside.awaitQuiet(120)) << "a measurement never answered";
        engine_.step(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The measurement panel on the editor's scene, after the manager.
    MeasurePanel& Panel() {
        eng::Node* parent = engine_.scenes.scene("Editor")->createChild("MeasurePanel");
        MeasurePanel* panel = MeasurePanel::build(*parent);
        Frame();
        return *panel;
    }
    std::string Shown(const char* name) const {
        const eng::Node* n =
            engine_.scenes.scene("Editor")->find(std::string("MeasurePanel/Measure/") + name);
        // A label that is missing and one that is switched off read the same, so a test can
        // compare text without first checking for null.
        if (!n || !n->activeInHierarchy()) return "(hidden)";
        return n->get<eng::Label>()->text;
    }

    // Reads the file back from the maps folder, so the tests check what a save wrote and not what
    // the manager holds in memory.
    int SavedWinRate(int map) const {
        return rules::ParseMapData(test::readFile(EditorMaps::FileOf(maps(), map))).WinRate;
    }
};

// Each map is analysed twice with the same options, once directly on the test's thread and once
// through a request and a frame, and the two reports must agree in full.
TEST_F(MapMeasureTest, GivesTheAnalysersFiguresForTheSameDeals) {
    const rules::AnalysisOptions options = MapMeasure::Options();
    EXPECT_EQ(options.deals, 40);
    for (const MapData& map : {Level(1), Level(50), Level(600), Tower()}) {
        SCOPED_TRACE(testing::Message() << map.Positions.size() << " cards");
        const rules::MapReport direct = rules::AnalyseMap(map, options);
        MapMeasure measure(engine_);
        measure.request(map);
        Frame();
        ASSERT_EQ(measure.status(), Status::Measured);
        const MapMeasurement& m = *measure.latest();
        ExpectSameReport(m.report, direct);
        EXPECT_EQ(m.map.Positions, map.Positions);
        EXPECT_EQ(m.decided(), direct.undecided == 0);
        EXPECT_EQ(m.winRate(), rules::WinRateOf(direct));
        EXPECT_EQ(m.grade(), rules::GradeOf(direct));
        EXPECT_EQ(measure.cards(), static_cast<int>(map.Positions.size()));
        EXPECT_EQ(measure.layers(), rules::LayerCount(map));
    }
    // Guards the loop above: with a tower that has undecided deals, the decided() check is known
    // to have met a map for which it must be false.
    const rules::MapReport tower = rules::AnalyseMap(Tower(), options);
    EXPECT_GT(tower.undecided, 0) << "the fixture must hold deals the budget leaves undecided";
    EXPECT_GT(tower.unsolvable, 0) << "and deals found lost";
}

TEST_F(MapMeasureTest, AMeasurementStopsAtItsNextStepWhenToldTo) {
    int asked = 0;
    // The callback says no twice and yes on the third call, so the analysis is cut off after it
    // has begun, not before its first step.
    const std::optional<rules::MapReport> stopped =
        MapMeasure::Analyse(Level(600), [&] { return ++asked == 3; });
    EXPECT_FALSE(stopped) << "a measurement told to stop answers nothing";
    EXPECT_EQ(asked, 3) << "it asks before each step";
    asked = 0;
    // The stop is out of reach here. Even at one deal a step, 40 deals make 40 calls, and the
    // callback would first say yes on the 41st. The count that remains is the number of steps.
    ASSERT_TRUE(MapMeasure::Analyse(Level(1), [&] { return ++asked > 40; }));
    EXPECT_EQ(asked, MapMeasure::Options().deals / MapMeasure::kDealsPerStep);
}

TEST_F(MapMeasureTest, TheNewestRequestWins) {
    const MapData older = Level(600), newer = Level(1);
    struct Case {
        const char* name;
        std::function<void(MapMeasure&)> ask;
    };
    const Case cases[] = {
        {"the newer replaces the one waiting",
         [&](MapMeasure& m) {
             m.request(older);
             m.request(newer);
         }},
        {"the older's answer, already posted, is dropped",
         [&](MapMeasure& m) {
             m.request(older);
             ASSERT_TRUE(engine_.outside.awaitQuiet(120));
             m.request(newer);
         }},
        {"a change before the older settles",
         [&](MapMeasure& m) {
             m.changed(older);
             // Ten frames are about 0.17 s, too short for the older change to settle, so it should
             // never be asked for at all.
             for (int i = 0; i < 10; ++i) Frame();
             m.changed(newer);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapMeasure measure(engine_);
        // An older map shown even for one frame would add an entry of its own, so comparing the
        // whole list with a single card count catches a brief wrong answer that the final state
        // would hide.
        std::vector<std::size_t> measured;  // the card count of each measurement shown
        measure.onUpdated.add([&] {
            if (measure.status() == Status::Measured)
                measured.push_back(measure.latest()->map.Positions.size());
        });
        c.ask(measure);
        Frames(30);
        EXPECT_EQ(measured, std::vector<std::size_t>{newer.Positions.size()});
        EXPECT_EQ(measure.cards(), static_cast<int>(newer.Positions.size()));
        // The request that lost must be closed as well, not merely ignored.
        EXPECT_EQ(engine_.outside.inFlight(), 0u);
    }
}

TEST_F(MapMeasureTest, TheAnswerIsTakenOnTheMainLoop) {
    MapMeasure measure(engine_);
    std::vector<std::thread::id> told;
    measure.onUpdated.add([&] { told.push_back(std::this_thread::get_id()); });
    measure.request(Level(50));
    // Forgets whatever the request itself told its listeners, so the list compared at the end
    // holds the answer's notification alone.
    told.clear();
    // Waits without stepping the engine: the worker has finished, but its answer is delivered only
    // by the Frame further down.
    ASSERT_TRUE(engine_.outside.awaitQuiet(120));
    // The worker is done, and nothing of the game has changed yet.
    EXPECT_EQ(measure.status(), Status::Measuring);
    EXPECT_FALSE(measure.latest());
    EXPECT_TRUE(told.empty());
    Frame();
    EXPECT_EQ(measure.status(), Status::Measured);
    EXPECT_EQ(told, std::vector<std::thread::id>{std::this_thread::get_id()});
}

// The card count follows a change at once, while the figures wait for the changes to stop. Status
// is Measuring during both the wait and the analysis, so only inFlight tells the two apart.
TEST_F(MapMeasureTest, AChangeIsMeasuredOnceTheChangesHaveStoppedForAWhile) {
    MapMeasure measure(engine_);
    measure.changed(Level(1));
    EXPECT_EQ(measure.status(), Status::Measuring);
    EXPECT_EQ(measure.cards(), 27);
    for (int i = 0; i < 12; ++i) Frame();  // 0.2 s: a second change starts the wait again
    const MapData second = Level(2);
    measure.changed(second);
    EXPECT_EQ(measure.cards(), static_cast<int>(second.Positions.size()));
    // By now 29 frames, about 0.48 s, have passed since the first change. Had the second one not
    // restarted the wait, a request would already be out.
    for (int i = 0; i < 17; ++i) Frame();  // 0.28 s after the second change
    EXPECT_EQ(measure.status(), Status::Measuring);
    EXPECT_EQ(engine_.outside.inFlight(), 0u) << "nothing asked yet";
    // Four more frames make 21, or 0.35 s: enough for the wait to end in one frame and for the
    // answer to arrive in a later one.
    Frames(4);
    ASSERT_EQ(measure.status(), Status::Measured);
    EXPECT_EQ(measure.latest()->map.Positions, second.Positions);
}

TEST_F(MapMeasureTest, ClosingWithAMeasurementOnItsWayLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void(MapMeasure&)> ask;
    };
    const Case cases[] = {
        {"one running, one waiting",
         [](MapMeasure& m) {
             m.request(Tower());
             m.request(Level(600));
         }},
        {"one settling", [](MapMeasure& m) { m.changed(Tower()); }},
        {"an answer posted and not taken",
         [&](MapMeasure& m) {
             m.request(Tower());
             ASSERT_TRUE(engine_.outside.awaitQuiet(120));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto measure = std::make_unique<MapMeasure>(engine_);
        c.ask(*measure);
        // Destroys the measurement with its work still pending. The counts below are taken before
        // any frame runs, so the closing itself must have withdrawn the requests and the settling
        // call.
        measure.reset();
        EXPECT_EQ(engine_.outside.inFlight(), 0u) << "every request is closed";
        EXPECT_EQ(engine_.scheduler.size(), 0u) << "no settling call is left";
        Frames(30);  // answers of the closed measurement run into nothing
    }
}

TEST_F(MapMeasureTest, AMapThatCannotBeDealtIsNotMeasured) {
    struct Case {
        int cards;
        Unmeasurable why;
    };
    // 28 is 9 × 3 + 1 and fails on the triples, whereas 258 is 86 × 3, so only the limit on the
    // number of cards can refuse it.
    const Case cases[] = {
        {0, Unmeasurable::NoCards},     {1, Unmeasurable::NotTriples},     {2, Unmeasurable::NotTriples},
        {28, Unmeasurable::NotTriples}, {258, Unmeasurable::TooManyCards},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards << " cards");
        MapMeasure measure(engine_);
        const MapData map = Row(c.cards);
        measure.changed(map);
        EXPECT_EQ(measure.status(), Status::NotMeasured);
        EXPECT_EQ(measure.reason(), c.why);
        EXPECT_EQ(measure.cards(), c.cards);
        // Half a second is longer than a change takes to settle, so a refusal that had still
        // scheduled a measurement would show here.
        Frames(30);
        EXPECT_EQ(measure.status(), Status::NotMeasured);
        EXPECT_EQ(engine_.outside.inFlight(), 0u);
        EXPECT_FALSE(measure.winRateFor(map));
    }
}

TEST_F(MapMeasureTest, ASaveTakesTheMeasuredWinRateOfThePositionsSaved) {
    const MapData easy = Level(1), harder = Level(50);
    WriteMap(Map(6, harder.Positions));
    CreateMapManager& m = StartOn(Map(5, easy.Positions));
    MeasurePanel& panel = Panel();
    Frames(30);
    ASSERT_EQ(panel.measure().status(), Status::Measured);
    m.OnSaveClick();
    const int easyRate = rules::WinRateOf(rules::AnalyseMap(m.CurrentMap(), MapMeasure::Options()));
    EXPECT_EQ(SavedWinRate(5), easyRate);

    // Another map, saved before its measurement has come: the save measures what it writes.
    m.txtMap->setText("6");
    // No frame runs between this load and the save, so no answer for map 6 can have been delivered
    // when its WinRate is written.
    m.OnloadMap();
    m.OnSaveClick();
    const int harderRate = rules::WinRateOf(rules::AnalyseMap(m.CurrentMap(), MapMeasure::Options()));
    // With equal rates, a save that wrongly wrote map 5's rate into map 6 would pass unnoticed.
    ASSERT_NE(harderRate, easyRate) << "the two maps must tell their measurements apart";
    EXPECT_EQ(SavedWinRate(6), harderRate);
    EXPECT_EQ(LinesWith("WinRate measured"), 2u);
    EXPECT_EQ(LinesWith("WinRate not measured"), 0u);
    Frames(30);
    EXPECT_EQ(panel.measure().latest()->map.Positions, harder.Positions) << "the older answer is dropped";
}

// Two ways to have no usable rate: the tower is measured but leaves deals undecided, and the empty
// map is never measured. The drawn rate is not fixed, so only its range, 50 to 99, is checked.
TEST_F(MapMeasureTest, ASaveOfAMapNotDecidedOrNotMeasuredDrawsItsWinRate) {
    struct Case {
        const char* name;
        MapData map;
    };
    const Case cases[] = {{"undecided deals", Map(3, Tower().Positions)}, {"no cards", Map(4, {})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.scenes.unload("Editor");
        engine_.prefs->setInt(EditorMaps::kLastMapEdit, c.map.MapId);
        // The empty map gets no file, so the manager starts on number 4 with nothing to load.
        if (!c.map.Positions.empty()) WriteMap(c.map);
        CreateMapManager& m = Start();
        Panel();
        Frames(30);
        // The log is kept across both cases, so each one checks for one line more than before and
        // not for a total.
        const std::size_t before = LinesWith("WinRate not measured");
        m.OnSaveClick();
        const int rate = SavedWinRate(c.map.MapId);
        EXPECT_GE(rate, 50);
        EXPECT_LE(rate, 99);
        EXPECT_EQ(LinesWith("WinRate not measured"), before + 1);
    }
    EXPECT_EQ(LinesWith("WinRate measured"), 0u);
}

// The panel, on the game's own language file.
class MeasurePanelTest : public MapMeasureTest {
protected:
    // MultiLang keeps its state outside the fixture, so it is reset before and after each test.
    // The language file has to be copied in before Init runs.
    MeasurePanelTest() {
        test::resetMultiLang();
        fs::create_directories(files_ / "assets" / "MultiLang");
        fs::copy_file(fs::path(LARKSPIRE_SOURCE_TREE) / "assets/MultiLang/Language_Data.json",
                      files_ / "assets/MultiLang/Language_Data.json");
        MultiLang::Init();
    }
    ~MeasurePanelTest() override { test::resetMultiLang(); }
};

TEST_F(MeasurePanelTest, ShowsTheMapAndItsMeasurement) {
    CreateMapManager& m = StartOn(Map(2, Level(1).Positions));
    Panel();
    EXPECT_EQ(Shown("Cards"), "Cards: 27");
    EXPECT_EQ(Shown("Layers"), With("Layers: ", rules::LayerCount(Level(1))));
    EXPECT_EQ(Shown("Status"), "Measuring…");
    EXPECT_EQ(Shown("Solvable"), "(hidden)");
    Frames(30);
    const rules::MapReport r = rules::AnalyseMap(m.CurrentMap(), MapMeasure::Options());
    // The share is taken of the decided deals only and rounded to the nearest whole: 39 solvable
    // out of 40 decided is 97.5 and would show as 98%.
    EXPECT_EQ(Shown("Solvable"), With("Solvable: ", std::lround(100.0 * r.solvable / r.decided()), "%"));
    EXPECT_EQ(Shown("HumanWins"), With("Human-like wins: ", rules::WinRateOf(r), "%"));
    EXPECT_EQ(Shown("Status"), With("Grade: ", rules::GradeOf(r), " (40 deals)"));

    // No frame runs between the change of language and the checks, so the labels must be rewritten
    // at once, with the French spacing before the colon and the percent sign.
    MultiLang::SetLanguage("French");
    EXPECT_EQ(Shown("Cards"), "Cartes : 27");
    EXPECT_EQ(Shown("HumanWins"), With("Victoires d'un joueur humain : ", rules::WinRateOf(r), " %"));
    MultiLang::SetLanguage("English");

    // Layers count from 0, so a card on layer 9 makes ten of them. It is also the 28th card, which
    // breaks the triples and must hide the figures shown until now.
    m.currentLayer = 9;
    m.OnToggleAddClick(true);
    m.OnClickGrid({40, 40});
    EXPECT_EQ(Shown("Cards"), "Cards: 28");
    EXPECT_EQ(Shown("Layers"), "Layers: 10");
    EXPECT_EQ(Shown("Status"), "Not measured: the card count is not a multiple of 3");
    EXPECT_EQ(Shown("Solvable"), "(hidden)");

    m.OnNewMapClick();
    EXPECT_EQ(Shown("Cards"), "Cards: 0");
    EXPECT_EQ(Shown("Status"), "No cards to measure");

    // The old scene goes first, because Shown finds its labels through the scene's name and must
    // now read the new panel.
    engine_.scenes.unload("Editor");
    CreateMapManager& tower = StartOn(Map(3, Tower().Positions));
    Panel();
    Frames(30);
    const rules::MapReport t = rules::AnalyseMap(tower.CurrentMap(), MapMeasure::Options());
    EXPECT_EQ(Shown("Status"),
              With("Grade: ", rules::GradeOf(t), " (40 deals)  ·  ") + With("undecided: ", t.undecided));
}

}  // namespace
