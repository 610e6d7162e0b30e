// The include graph of src/ against the order of the game folders written in docs/ARCHITECTURE.md: a folder
// includes only its own folder and the folders of lower layers; the engine includes no game folder and the
// rules no engine or SDL header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = LARKSPIRE_SOURCE_TREE;

// The layers, lowest first; the folders of one layer do not include each other.
struct Layers {
    std::map<std::string, int> layerOf;
    std::string line;  // as written
};

// Parses "layers: rules < hub < profile, localisation < ..."; nullopt for any other text.
std::optional<Layers> ParseLayers(const std::string& text) {
    static const std::regex kLine(R"(^\s*layers:\s*(.+?)\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, kLine)) return std::nullopt;
    Layers layers;
    layers.line = text;
    std::stringstream tiers(m[1].str());
    std::string tier;
    int index = 0;
    while (std::getline(tiers, tier, '<')) {
        std::stringstream names(tier);
        std::string name;
        while (std::getline(names, name, ',')) {
            const auto first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
            if (first == std::string::npos) return std::nullopt;
            layers.layerOf[name.substr(first, last - first + 1)] = index;
        }
        ++index;
    }
    return layers;
}

// The folder a path under src/ belongs to: board/rules/ is the rules and shell/kit/ the kit, layers of their
// own; a file at the top (main.cpp) is the application's entry.
std::string FolderOf(const std::string& path) {
    if (path.rfind("board/rules/", 0) == 0) return "rules";
    if (path.rfind("shell/kit/", 0) == 0) return "kit";
    const auto slash = path.find('/');
    return slash == std::string::npos ? "app" : path.substr(0, slash);
}

struct Include {
    std::string file;    // under src/
    std::string target;  // as written between the quotes or brackets
    bool quoted = true;
};

// The faults of a list of includes against the layers, one line each, naming the file and the include.
std::vector<std::string> BackEdges(const Layers& layers, const std::vector<Include>& includes) {
    std::vector<std::string> faults;
    for (const Include& inc : includes) {
        if (!inc.quoted) continue;
        const std::string from = FolderOf(inc.file), to = FolderOf(inc.target);
        const auto a = layers.layerOf.find(from), b = layers.layerOf.find(to);
        if (a == layers.layerOf.end() || b == layers.layerOf.end() || from == to) continue;
        if (b->second >= a->second)
            faults.push_back("src/" + inc.file + " includes " + inc.target + ": " + from +
                             " may not include " + to + " (" + layers.line + ")");
    }
    return faults;
}

// The engine includes only itself and base/; the rules only themselves and base/, and no SDL header.
std::vector<std::string> BoundaryFaults(const std::vector<Include>& includes) {
    std::vector<std::string> faults;
    for (const Include& inc : includes) {
        const std::string from = FolderOf(inc.file);
        const std::string written = inc.quoted ? "\"" + inc.target + "\"" : "<" + inc.target + ">";
        if (from == "platform" && inc.quoted && FolderOf(inc.target) != "platform" &&
            FolderOf(inc.target) != "base")
            faults.push_back("src/" + inc.file + " includes " + written +
                             ": the engine includes no game folder");
        if (from == "rules") {
            const bool sdl = inc.target.rfind("SDL", 0) == 0;
            const bool outside =
                inc.quoted && FolderOf(inc.target) != "rules" && FolderOf(inc.target) != "base";
            if (sdl || outside)
                faults.push_back(
                    "src/" + inc.file + " includes " + written +
                    ": the rules include only their own headers and base/, no engine or SDL header");
        }
    }
    return faults;
}

std::vector<Include> ReadIncludes() {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = entry.path().lexically_relative(kSource / "src").generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, kInclude))
                includes.push_back({file, m[2].str(), m[1].str() == "\""});
    }
    return includes;
}

// The one layers line of docs/ARCHITECTURE.md.
Layers WrittenLayers() {
    std::ifstream in(kSource / "docs" / "ARCHITECTURE.md");
    std::string line;
    std::vector<Layers> found;
    while (std::getline(in, line))
        if (auto layers = ParseLayers(line)) found.push_back(*layers);
    if (found.size() != 1)
        ADD_FAILURE() << "docs/ARCHITECTURE.md has " << found.size() << " layers lines, not one";
    return found.empty() ? Layers{} : found.front();
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

TEST(Layers, NoGameFolderIncludesAHigherOrEqualOne) {
    const Layers layers = WrittenLayers();
    const std::vector<Include> includes = ReadIncludes();
    ASSERT_GT(includes.size(), 100u) << "the source tree was not found at " << kSource;
    const std::vector<std::string> faults = BackEdges(layers, includes);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(Layers, EveryGameFolderHasItsLayer) {
    const Layers layers = WrittenLayers();
    std::set<std::string> folders = {"rules", "kit"};
    for (const auto& entry : fs::directory_iterator(kSource / "src"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    for (const std::string& folder : folders) {
        if (folder == "platform" || folder == "base") continue;
        EXPECT_TRUE(layers.layerOf.count(folder)) << "src/" << folder << " is in no layer of " << layers.line;
    }
}

TEST(Layers, TheEngineIncludesNoGameFolderAndTheRulesNoEngine) {
    const std::vector<std::string> faults = BoundaryFaults(ReadIncludes());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// The checks themselves, on a made-up tree: each case is one include and whether it is a fault.
TEST(Layers, TheCheckNamesTheFileAndTheIncludeOfABackEdge) {
    const std::optional<Layers> layers = ParseLayers("layers: rules < hub < low, side < high");
    ASSERT_TRUE(layers);
    struct Case {
        Include include;
        bool fault;
    };
    const Case cases[] = {
        {{"high/A.cpp", "low/B.h"}, false},          // down
        {{"high/A.cpp", "board/rules/R.h"}, false},  // the rules are a layer of their own
        {{"low/A.cpp", "low/B.h"}, false},           // its own folder
        {{"low/A.cpp", "platform/core/Log.h"}, false},
        {{"low/A.cpp", "high/B.h"}, true},  // up
        {{"low/A.cpp", "side/B.h"}, true},  // across, within one layer
        {{"hub/A.h", "low/B.h"}, true},
        {{"main.cpp", "high/B.h"}, false},          // the entry is the application: not in this tree's layers
        {{"low/A.cpp", "high/B.h", false}, false},  // a bracketed include is a library's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include.file + " -> " + c.include.target);
        const std::vector<std::string> faults = BackEdges(*layers, {c.include});
        ASSERT_EQ(faults.size(), c.fault ? 1u : 0u);
        if (c.fault) {
            EXPECT_NE(faults[0].find("src/" + c.include.file), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find(c.include.target), std::string::npos) << faults[0];
        }
    }
    EXPECT_FALSE(ParseLayers("rules < hub"));
    EXPECT_FALSE(ParseLayers("layers: rules < < hub"));
}

TEST(Layers, TheBoundaryCheckCatchesTheEngineAndTheRulesCrossingIt) {
    struct Case {
        Include include;
        bool fault;
    };
    const Case cases[] = {
        {{"platform/core/Engine.cpp", "platform/core/Log.h"}, false},
        {{"platform/core/Engine.cpp", "base/JsonText.h"}, false},
        {{"platform/render/Sprite.cpp", "board/CardView.h"}, true},
        {{"platform/render/Sprite.cpp", "board/rules/Tank.h"}, true},
        {{"platform/render/Renderer.cpp", "SDL2/SDL.h", false}, false},
        {{"board/rules/Tank.cpp", "board/rules/Tank.h"}, false},
        {{"board/rules/Tank.cpp", "platform/core/Log.h"}, true},
        {{"board/rules/Tank.cpp", "board/CardView.h"}, true},
        {{"board/rules/Tank.cpp", "SDL2/SDL.h", false}, true},
        {{"board/rules/Tank.cpp", "vector", false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include.file + " -> " + c.include.target);
        EXPECT_EQ(BoundaryFaults({c.include}).size(), c.fault ? 1u : 0u);
    }
}

}  // namespace
