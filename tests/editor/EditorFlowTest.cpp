// The editor from end to end: a level drawn in the editor by taps and its controls, saved, then played in the
// game to a win; and a save cut by a kill at random moments, which leaves the old map or the new one.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/rules/MapData.h"
#include "editor/CreateMapManager.h"
#include "editor/Gridview.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "shell/kit/FPSDisplay.h"
#include "support/Harness.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kMapRow = "EditorCanvas/Safe/Bar/MapRow/";
constexpr const char* kLayerRow = "EditorCanvas/Safe/Bar/LayerRow/";
// The loading page, then the editor's walk through the next ten maps, one a second.
constexpr double kEditorReady = 5.1 + 10.5;
// Small screenshots for the walk: taps are in canvas units, the same at any 9:16 size.
const std::vector<std::string> kSmallScreen = {"--size", "270x480"};
constexpr int kLevel = 7;

// The game's assets copied into the test's folder, so that no run touches the source tree's maps.
fs::path CopyAssets(const test::TempDir& dir) {
    const fs::path copy = dir / "assets";
    fs::copy(fs::path(LARKSPIRE_SOURCE_TREE) / "assets", copy, fs::copy_options::recursive);
    return copy;
}

std::vector<std::string> EditorArgs(const fs::path& assets) {
    std::vector<std::string> args = {"--editor", "--assets", assets.string()};
    args.insert(args.end(), kSmallScreen.begin(), kSmallScreen.end());
    return args;
}

eng::Node& EditorNode(test::Harness& h, const std::string& path) {
    eng::Node* scene = h.engine().scenes.scene("Editor");
    EXPECT_NE(scene, nullptr) << "the editor is not open";
    eng::Node* n = scene ? scene->find(path) : nullptr;
    if (!n) throw std::runtime_error("no editor node at " + path);
    return *n;
}

// The script line that taps grid cell (x, y) where the editor's camera shows it now.
std::string TapCell(test::Harness& h, int x, int y) {
    const eng::Camera& camera = *EditorNode(h, "Main Camera").get<eng::Camera>();
    const eng::Node& grid = EditorNode(h, "World/GridParent/Grid");
    const Gridview cell{{x, y}, false};
    const eng::Vec3 world = grid.transformPoint(cell.localPosition(CreateMapManager::Instance->offset));
    const eng::Vec2 at = camera.worldToCanvas(world);
    std::ostringstream line;
    line << "tap " << at.x << " " << at.y;
    return line.str();
}

struct Placed {
    int x, y, z;
};

// The lines that put cards on the shown layers: the layer moved up as the cards ask, one tap a card. The
// add mode must be on and the editor on layer 0.
std::string DrawLines(test::Harness& h, const std::vector<Placed>& cards) {
    std::string lines;
    int layer = 0;
    for (const Placed& c : cards) {
        for (; layer < c.z; ++layer) lines += std::string("click ") + kLayerRow + "btnNextLayer\n";
        lines += TapCell(h, c.x, c.y) + "\n";
    }
    return lines;
}

MapData ReadMap(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return rules::ParseMapData(text.str());
}

std::vector<MapPosition> Positions(const std::vector<Placed>& cards) {
    std::vector<MapPosition> out;
    for (const Placed& c : cards) out.push_back({c.x, c.y, c.z, 0});
    return out;
}

// Three cards on layer 0 under three on layer 1, each half a card up and to the right: the top ones are free,
// the bottom ones once the cards over them are gone.
const std::vector<Placed> kDrawn = {{2, 4, 0}, {6, 4, 0}, {10, 4, 0}, {3, 3, 1}, {7, 3, 1}, {11, 3, 1}};

TEST(EditorFlow, ALevelDrawnAndSavedInTheEditorIsPlayedToAWin) {
    test::TempDir dir;
    const fs::path assets = CopyAssets(dir);
    fs::path saved;
    {
        test::Harness h(EditorArgs(assets));
        h.wait(kEditorReady);
        ASSERT_EQ(h.dump()["screen"], "editor");
        h.run(std::string("text ") + kMapRow + "txtMap " + std::to_string(kLevel) + "\nclick " + kMapRow +
              "btnLoad");
        ASSERT_TRUE(h.logged("Map khong ton tai create new map")) << "the data folder holds no map 7 yet";
        h.run(std::string("toggle ") + kLayerRow + "tgAdd on");
        h.run(DrawLines(h, kDrawn));
        const Json editor = h.dump()["editor"];
        ASSERT_EQ(editor["positionCount"], kDrawn.size()) << editor.dump();
        h.run(std::string("click ") + kMapRow + "btnSave");
        ASSERT_TRUE(h.logged("Save map sussess"));
        saved = h.dataDir() / "mapdata" / ("map_" + std::to_string(kLevel) + ".json");
        ASSERT_TRUE(fs::is_regular_file(saved));
        const MapData map = ReadMap(saved);
        EXPECT_EQ(map.MapId, kLevel);
        EXPECT_EQ(map.Positions, Positions(kDrawn)) << "in the order placed";
        // The designer puts the saved level among the game's own.
        fs::copy_file(saved, assets / "mapdata" / saved.filename(), fs::copy_options::overwrite_existing);
    }

    test::Harness h({"--assets", assets.string(), "--level", std::to_string(kLevel)});
    h.wait(5.1 + 2);
    ASSERT_EQ(h.dump()["screen"], "play");
    Json game = h.dump()["game"];
    ASSERT_EQ(game["CurrentMapId"], kLevel);
    ASSERT_EQ(game["listCard"].size(), kDrawn.size());
    for (std::size_t i = 0; i < kDrawn.size(); ++i) {
        EXPECT_EQ(game["listCard"][i]["position"]["x"], kDrawn[i].x) << i;
        EXPECT_EQ(game["listCard"][i]["layer"], kDrawn[i].z) << i;
    }
    // Tap a free card until none is left on the board.
    for (int taps = 0; taps < 10; ++taps) {
        int free = -1;
        for (const Json& c : game["listCard"])
            if (c["canClick"] == true && c["isRemoved"] == false) free = c["uniqueId"];
        if (free < 0) break;
        h.run("tapcard " + std::to_string(free) + "\nwait 0.6");
        game = h.dump()["game"];
    }
    h.wait(2);
    EXPECT_EQ(h.dump()["panels"], Json::array({"GameWin"}));
    EXPECT_EQ(h.dump()["profile"]["MaxLevelUnlockted"], kLevel + 1) << "the win opened the next level";
}

TEST(EditorFlow, ADevRunShowsTheFrameCounterOverTheEditorAndItsWheelZoomsTheViewOnceAsWithoutDev) {
    test::TempDir dir;
    const fs::path assets = CopyAssets(dir);
    float zoomed[2] = {0, 0};
    for (const bool dev : {false, true}) {
        std::vector<std::string> args = EditorArgs(assets);
        if (dev) args.push_back("--dev");
        test::Harness h(args);
        h.wait(kEditorReady);
        ASSERT_EQ(h.dump()["screen"], "editor");
        const std::vector<eng::Canvas*> canvases = eng::canvasesInOrder(h.engine().scenes);
        ASSERT_FALSE(canvases.empty());
        EXPECT_EQ(canvases.back()->node()->name() == FPSDisplay::kName, dev) << "dev " << dev;
        eng::Camera& camera = *EditorNode(h, "Main Camera").get<eng::Camera>();
        const float before = camera.orthographicSize;
        h.run("wheel 1");
        zoomed[dev] = camera.orthographicSize / before;
    }
    EXPECT_LT(zoomed[false], 1) << "a wheel turn up zooms the editor in";
    EXPECT_FLOAT_EQ(zoomed[true], zoomed[false])
        << "the developer's zoom leaves the editor's camera to its own";
}

// The built program beside the test programs' folder (build/<x>/tests/test_editor -> build/<x>/larkspire).
fs::path Program() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "larkspire";
}

// Runs the program headless on a script; answers its process and the read end of its standard error.
pid_t Spawn(const std::vector<std::string>& args, int& errorOut) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> all = {Program().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    errorOut = pipeEnds[0];
    return child;
}

// Reads the program's log until the n-th line holding `text`; false when the program ended first.
bool AwaitLine(int fd, const std::string& text, int n) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.find(text) != std::string::npos && --n == 0) return true;
        line.clear();
    }
    return false;
}

TEST(EditorFlow, AKillAtAnyMomentOfASaveLeavesTheOldMapOrTheNewOne) {
    test::TempDir dir;
    const fs::path assets = CopyAssets(dir);
    // Two maps of three cards, saved in turn over map 7: "New", the add mode, three taps, "Save".
    const std::vector<Placed> first = {{2, 2, 0}, {6, 2, 0}, {10, 2, 0}};
    const std::vector<Placed> second = {{2, 8, 0}, {6, 8, 0}, {10, 8, 0}};
    constexpr int kRounds = 300;
    std::string script = "wait " + std::to_string(kEditorReady) + "\n";
    {
        test::Harness h(EditorArgs(assets));
        h.wait(kEditorReady);
        ASSERT_EQ(h.dump()["screen"], "editor");
        h.run(std::string("text ") + kMapRow + "txtMap " + std::to_string(kLevel) + "\nclick " + kMapRow +
              "btnLoad");
        script += std::string("text ") + kMapRow + "txtMap " + std::to_string(kLevel) + "\nclick " + kMapRow +
                  "btnLoad\n";
        const std::string save = std::string("click ") + kMapRow + "btnSave\n";
        const std::string start =
            std::string("click ") + kMapRow + "btnNewMap\ntoggle " + kLayerRow + "tgAdd on\n";
        const std::string one = start + DrawLines(h, first) + save, two = start + DrawLines(h, second) + save;
        // The lines draw what they should: checked here once, in process.
        h.run(one);
        ASSERT_EQ(ReadMap(h.dataDir() / "mapdata" / "map_7.json").Positions, Positions(first));
        h.run(two);
        ASSERT_EQ(ReadMap(h.dataDir() / "mapdata" / "map_7.json").Positions, Positions(second));
        for (int i = 0; i < kRounds; ++i) script += i % 2 == 0 ? one : two;
    }
    const fs::path scriptFile = dir.write("saves.script", script);

    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> saves(1, 40), micros(0, 3000);
    int cutInTheMiddle = 0;
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path data = dir / ("data" + std::to_string(run));
        std::vector<std::string> args = {"--headless",  "--script", scriptFile.string(), "--data-dir",
                                         data.string(), "--assets", assets.string(),     "--editor",
                                         "--seed",      "1"};
        args.insert(args.end(), kSmallScreen.begin(), kSmallScreen.end());
        int log = -1;
        const pid_t child = Spawn(args, log);
        ASSERT_GT(child, 0) << "cannot run " << Program();
        // After a few saves, a seeded moment later: the kill races the program's own writes, so the moment is
        // one of real time.
        const bool saving = AwaitLine(log, "Save map sussess", saves(random));
        std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        kill(child, SIGKILL);
        close(log);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(saving) << "the program ended before its saves";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before the kill";

        const fs::path folder = data / "mapdata";
        const MapData map = ReadMap(folder / "map_7.json");
        EXPECT_TRUE(map.Positions == Positions(first) || map.Positions == Positions(second))
            << "the file holds neither map";
        // Whatever else is left (a save cut before its rename) is no file the game or the editor reads.
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name == "map_7.json") continue;
            ++cutInTheMiddle;
            EXPECT_NE(e.path().extension(), ".json") << name;
            EXPECT_NE(e.path().extension(), ".txt") << name;
        }
        if (HasFailure()) return;
    }
    std::cout << cutInTheMiddle << " of 30 kills left a save's companion file behind\n";
}

}  // namespace
