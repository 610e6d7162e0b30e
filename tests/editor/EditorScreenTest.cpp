// The editor's screen through whole headless runs: the way in (--editor, the developer's button on the home
// page) and out, its controls reaching the manager, the mouse on the view, the popup and the start-up walk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/CreateMapManager.h"
#include "editor/EditorMaps.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kBar = "EditorCanvas/Safe/Bar/";
const std::string kMapRow = std::string(kBar) + "MapRow/";
const std::string kLayerRow = std::string(kBar) + "LayerRow/";
constexpr const char* kPopup = "EditorCanvas/Safe/objPopup";
constexpr const char* kHomeButton = "UICanvas/Home/rootParrent/homeUI/btnEditor";

// The loading screen's five seconds, and a frame for the editor to open in place of the home page.
constexpr double kStartUp = 5.1;
// The walk of the start: ten maps, a second each.
constexpr double kWalk = 10.5;

// The game's assets with a map folder of the test's own: every entry of the source tree's assets but its
// maps is linked, so the run is the game's but the editor reads and writes the data folder's maps, never
// the source tree's.
class OwnMaps {
public:
    OwnMaps() {
        const fs::path source = LARKSPIRE_SOURCE_TREE "/assets";
        for (const fs::directory_entry& e : fs::directory_iterator(source))
            if (e.path().filename() != "mapdata")
                fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        fs::create_directories(dir_ / "mapdata");
        // The game falls back on level 1.
        fs::copy_file(source / "mapdata/map_1.json", dir_ / "mapdata/map_1.json");
    }
    std::string path() const { return dir_.path().string(); }

private:
    test::TempDir dir_;
};

// An editor run: --editor, a small screen for the screenshots of the walk, on assets whose maps are the
// data folder's; `more` are further options.
struct EditorRun {
    explicit EditorRun(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--editor", "--size", "270x480", "--assets", assets.path()};
        args.insert(args.end(), more.begin(), more.end());
        h = std::make_unique<test::Harness>(args);
        h->wait(kStartUp);
    }
    CreateMapManager& manager() const {
        EXPECT_NE(CreateMapManager::Instance, nullptr);
        return *CreateMapManager::Instance;
    }
    // The editor's own: the home scene, hidden, has a camera of that name too.
    eng::Camera& camera() const {
        return *h->engine().scenes.scene("Editor")->find("Main Camera")->get<eng::Camera>();
    }
    // Where the middle of grid cell (i, j) is drawn, in canvas units.
    eng::Vec2 CellOnCanvas(int i, int j) const {
        const CreateMapManager& m = manager();
        const eng::Node& grid = h->node("World/GridParent/Grid");
        const eng::Vec3 world =
            grid.transformPoint({static_cast<float>(i) / m.offset.x, -static_cast<float>(j) / m.offset.y, 0});
        return camera().worldToCanvas(world);
    }
    void TapCell(int i, int j) const {
        const eng::Vec2 p = CellOnCanvas(i, j);
        h->tap(p.x, p.y);
    }
    // A new map under a number that has none, on layer 0.
    void NewMapNumbered(int n) const {
        h->run("text \"EditorCanvas/Safe/Bar/MapRow/txtMap\" " + std::to_string(n));
        h->click(kMapRow + "btnLoad");
    }
    fs::path maps() const { return h->dataDir() / "mapdata"; }

    OwnMaps assets;
    std::unique_ptr<test::Harness> h;
};

TEST(EditorScreen, EditorOptionStartsInTheEditorInPlaceOfTheHomePage) {
    EditorRun run;
    const Json dump = run.h->dump();
    EXPECT_EQ(dump["screen"], "editor");
    ASSERT_TRUE(dump.contains("editor"));
    // LastMapEdit is 1 on a fresh profile, and the walk of the start is on its first map.
    EXPECT_EQ(dump["editor"]["currentLoadmap"], 2);
    EXPECT_EQ(fs::path(dump["editor"]["mapFolder"].get<std::string>()), run.maps());
    // The home page is hidden, and its canvas with it: nothing of it takes a tap or draws.
    ASSERT_NE(UICanvas::Instance, nullptr);
    EXPECT_FALSE(UICanvas::Instance->node()->activeInHierarchy());
    EXPECT_FALSE(run.h->engine().scenes.scene("Home")->activeSelf());
}

TEST(EditorScreen, ARunWithoutTheOptionHasNoEditor) {
    test::Harness h;
    h.wait(kStartUp);
    const Json dump = h.dump();
    EXPECT_EQ(dump["screen"], "home");
    EXPECT_FALSE(dump.contains("editor"));
}

TEST(EditorScreen, StartWalksTheNextTenMapsWithAScreenshotOfEach) {
    EditorRun run;
    // Made by the walk itself: the data folder had no such folder.
    const fs::path images = run.h->dataDir() / "mapsImage";
    run.h->wait(kWalk);
    EXPECT_EQ(run.h->dump()["editor"]["currentLoadmap"], 11);
    for (int k = 0; k < 10; ++k) {
        const fs::path png = images / (std::to_string(k) + ".png");
        EXPECT_TRUE(fs::is_regular_file(png)) << png;
        EXPECT_GT(fs::file_size(png), 0u) << png;
    }
    EXPECT_FALSE(fs::exists(images / "10.png"));
}

TEST(EditorScreen, WalkGoesOnWhenItsScreenshotsCannotBeWritten) {
    // A file where the folder of the screenshots would be: the folder cannot be made, and no screenshot
    // written.
    test::TempDir data;
    data.write("mapsImage", "not a folder");
    EditorRun run({"--data-dir", data.path().string()});
    run.h->wait(kWalk);
    EXPECT_TRUE(run.h->logged("Editor: cannot make"));
    EXPECT_EQ(run.h->dump()["editor"]["currentLoadmap"], 11);
    EXPECT_TRUE(fs::is_regular_file(data / "mapsImage"));
}

TEST(EditorScreen, MapAndLayerButtonsReachTheManager) {
    EditorRun run;
    run.h->wait(kWalk);
    struct Case {
        std::string path;
        const char* member;
        int expected;
    };
    // The maps of the walk have no files: the editor is on a new map, on layer 0.
    const std::vector<Case> cases = {
        {kMapRow + "btnNextMap", "currentLoadmap", 12},
        {kMapRow + "btnPreviousMap", "currentLoadmap", 11},
        {kMapRow + "btnPreviousMap", "currentLoadmap", 10},
        {kLayerRow + "btnNextLayer", "currentLayer", 1},
        {kLayerRow + "btnNextLayer", "currentLayer", 2},
        {kLayerRow + "btnPreviousLayer", "currentLayer", 1},
        {kLayerRow + "btnPreviousLayer", "currentLayer", 0},
        {kLayerRow + "btnPreviousLayer", "currentLayer", -1},
        {kLayerRow + "btnPreviousLayer", "currentLayer", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run.h->click(c.path), eng::PressResult::Pressed) << c.path;
        const Json dump = run.h->dump();
        EXPECT_EQ(dump["editor"][c.member], c.expected) << c.path;
    }
    // The layer label follows.
    EXPECT_EQ(run.h->node(kLayerRow + "Layer/txtLayer").get<eng::Label>()->text, "-1");
}

TEST(EditorScreen, TogglesSetTheModesAndTheGrid) {
    EditorRun run;
    struct Case {
        const char* toggle;
        const char* member;
    };
    for (const Case& c :
         {Case{"tgAdd", "isAdding"}, Case{"tgRemove", "isDelete"}, Case{"tgShowGrid", "gridShown"}}) {
        const std::string path = kLayerRow + c.toggle;
        run.h->click(path);
        EXPECT_EQ(run.h->dump()["editor"][c.member], true) << c.toggle;
        run.h->click(path);
        EXPECT_EQ(run.h->dump()["editor"][c.member], false) << c.toggle;
    }
}

TEST(EditorScreen, TapsOnTheViewAddAndRemoveCardsByMode) {
    EditorRun run;
    run.h->wait(kWalk);
    run.NewMapNumbered(40);
    // Add is off: a tap on a cell only says so.
    run.TapCell(5, 5);
    EXPECT_TRUE(run.h->logged("is adding = false"));
    EXPECT_EQ(run.h->dump()["editor"]["positionCount"], 0);

    run.h->click(kLayerRow + "tgAdd");
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{5, 5}, {7, 5}, {10, 12}}) run.TapCell(i, j);
    Json dump = run.h->dump();
    ASSERT_EQ(dump["editor"]["positionCount"], 3);
    EXPECT_EQ(dump["editor"]["positions"][0], (Json{{"x", 5}, {"y", 5}, {"z", 0}, {"view", 0}}));
    EXPECT_EQ(dump["editor"]["positions"][2], (Json{{"x", 10}, {"y", 12}, {"z", 0}, {"view", 0}}));

    // Remove on: a tap on a card takes it away, and no card is added meanwhile.
    run.h->click(kLayerRow + "tgRemove");
    run.TapCell(7, 5);
    dump = run.h->dump();
    ASSERT_EQ(dump["editor"]["positionCount"], 2);
    EXPECT_EQ(dump["editor"]["positions"][1]["x"], 10);
    EXPECT_TRUE(run.h->logged("Remove "));
}

TEST(EditorScreen, MeasurementPanelFollowsTheCardsPlacedInTheView) {
    EditorRun run;
    run.h->wait(kWalk);
    run.NewMapNumbered(40);
    run.h->click(kLayerRow + "tgAdd");
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{2, 2}, {4, 2}, {6, 2}}) run.TapCell(i, j);
    run.h->wait(1);
    const eng::Label* cards = run.h->node("EditorCanvas/Safe/MeasurePanel/Measure/Cards").get<eng::Label>();
    ASSERT_NE(cards, nullptr);
    EXPECT_NE(cards->text.find('3'), std::string::npos) << cards->text;
}

TEST(EditorScreen, TheBarTakesItsTapsAndTheViewNone) {
    EditorRun run;
    run.h->wait(kWalk);
    run.NewMapNumbered(40);
    run.h->click(kLayerRow + "tgAdd");
    // The view panned so that a cell of the grid lies right under the next-layer button: the tap is the
    // bar's.
    const eng::Rect r = run.h->node(kLayerRow + "btnNextLayer").get<eng::RectTransform>()->canvasRect();
    const eng::Vec2 button{r.x + r.w / 2, r.y + r.h / 2};
    run.h->engine().input->queueRightDrag(run.CellOnCanvas(6, 2), button);
    run.h->frames(1);
    ASSERT_NEAR(run.CellOnCanvas(6, 2).y, button.y, 1);
    run.h->tap(button.x, button.y);
    const Json dump = run.h->dump();
    EXPECT_EQ(dump["editor"]["positionCount"], 0);
    EXPECT_EQ(dump["editor"]["currentLayer"], 1);
    // Below the bar, the same tap adds the card.
    run.TapCell(6, 9);
    EXPECT_EQ(run.h->dump()["editor"]["positionCount"], 1);
}

// The world point drawn at a canvas point.
eng::Vec2 WorldAt(const eng::Camera& camera, eng::Vec2 canvasPoint) {
    const eng::Vec3 w = camera.canvasToWorld(canvasPoint);
    return {w.x, w.y};
}

void ExpectNear(eng::Vec2 a, eng::Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST(EditorScreen, WheelZoomsAboutThePointerOnceEvenInADeveloperRun) {
    struct Case {
        std::vector<std::string> options;
        float wheel;
        bool closer;
    };
    const std::vector<Case> cases = {
        {{}, 1, true}, {{}, -2, false}, {{"--dev"}, 1, true}, {{"--dev"}, -1, false}};
    float inByOne = 0;
    for (const Case& c : cases) {
        EditorRun run(c.options);
        eng::Camera& camera = run.camera();
        const eng::Vec2 pointer{300, 900};
        run.h->engine().input->queuePointer(pointer);
        run.h->frames(1);
        const eng::Vec2 before = WorldAt(camera, pointer);
        const float size = camera.orthographicSize;
        run.h->driver().wheel(c.wheel);
        const std::string what = (c.options.empty() ? "" : "--dev ") + std::to_string(c.wheel);
        EXPECT_EQ(camera.orthographicSize < size, c.closer) << what;
        ExpectNear(WorldAt(camera, pointer), before, what);
        // A developer's run zooms as much as any: the zoom of every screen leaves the editor's camera alone.
        if (c.wheel == 1) {
            const float ratio = camera.orthographicSize / size;
            if (inByOne == 0) inByOne = ratio;
            EXPECT_FLOAT_EQ(ratio, inByOne) << what;
        }
    }
}

TEST(EditorScreen, RightDragPansTheViewWithThePointer) {
    EditorRun run;
    eng::Camera& camera = run.camera();
    const float size = camera.orthographicSize;
    const eng::Vec2 from{400, 1000}, to{650, 760};
    const eng::Vec2 grabbed = WorldAt(camera, from);
    run.h->engine().input->queueRightDrag(from, to);
    run.h->frames(1);
    // The world point that was under the pointer went with it, and the zoom stayed.
    ExpectNear(WorldAt(camera, to), grabbed, "dragged point");
    EXPECT_FLOAT_EQ(camera.orthographicSize, size);
    // No tap: a drag adds nothing, whatever the mode.
    EXPECT_FALSE(run.h->logged("is adding = false"));
}

TEST(EditorScreen, RefusedSaveOpensThePopupWritesNothingAndOkOrBackClosesIt) {
    EditorRun run;
    run.h->wait(kWalk);
    run.NewMapNumbered(40);
    run.h->click(kLayerRow + "tgAdd");
    run.TapCell(5, 5);
    for (const char* close : {"ok", "back"}) {
        run.h->click(kMapRow + "btnSave");
        EXPECT_TRUE(run.h->dump()["editor"]["popupShown"]) << close;
        EXPECT_TRUE(run.h->node(kPopup).activeInHierarchy()) << close;
        EXPECT_FALSE(fs::exists(EditorMaps::FileOf(run.maps(), 40))) << close;
        if (std::string(close) == "ok")
            run.h->click(std::string(kPopup) + "/Body/btnOK");
        else
            run.h->key("escape");
        EXPECT_FALSE(run.h->dump()["editor"]["popupShown"]) << close;
        // The back key closed the popup only: the editor is still there, its edits with it.
        EXPECT_EQ(run.h->dump()["screen"], "editor") << close;
        EXPECT_EQ(run.h->dump()["editor"]["positionCount"], 1) << close;
    }
}

TEST(EditorScreen, HomeButtonAndBackKeyGoBackToTheHomePage) {
    for (const char* way : {"button", "back"}) {
        EditorRun run;
        if (std::string(way) == "button")
            run.h->click(kLayerRow + "btnHome");
        else
            run.h->key("escape");
        run.h->frames(1);
        const Json dump = run.h->dump();
        EXPECT_EQ(dump["screen"], "home") << way;
        EXPECT_FALSE(dump.contains("editor")) << way;
        EXPECT_EQ(run.h->engine().scenes.scene("Editor"), nullptr) << way;
        EXPECT_TRUE(run.h->node("UICanvas/Home/btnPlay").activeInHierarchy()) << way;
        // The home page works as ever: Play opens the level.
        run.h->click("UICanvas/Home/btnPlay");
        run.h->wait(1);
        EXPECT_EQ(run.h->dump()["screen"], "play") << way;
    }
}

TEST(EditorScreen, DeveloperRunHasTheHomePageButtonIntoTheEditor) {
    test::Harness dev({"--dev", "--size", "270x480"});
    dev.wait(kStartUp);
    EXPECT_TRUE(dev.node(kHomeButton).activeInHierarchy());
    dev.click(kHomeButton);
    EXPECT_EQ(dev.dump()["screen"], "editor");
    dev.click(kLayerRow + "btnHome");
    EXPECT_EQ(dev.dump()["screen"], "home");
    // And in again: the editor is made anew.
    dev.click(kHomeButton);
    EXPECT_EQ(dev.dump()["screen"], "editor");

    test::Harness player;
    player.wait(kStartUp);
    EXPECT_EQ(player.engine().scenes.find(kHomeButton), nullptr);
}

}  // namespace
