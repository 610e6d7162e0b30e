#pragma once
// The game as the program starts it, on assets of the test's own where it needs maps of its own, with small
// readers of the dump.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/rules/MapData.h"
#include "support/Harness.h"

namespace boardtest {

using Json = nlohmann::ordered_json;

// The loading screen lasts five seconds; Home starts the frame after.
constexpr double kStartUp = 5.1;

// An assets folder: the source tree's folders, with a mapdata folder of the test's own.
class Assets {
public:
    Assets() {
        const std::filesystem::path real = LARKSPIRE_SOURCE_ASSETS;
        for (const char* sub : {"layout", "tileset", "MultiLang", "audio"})
            std::filesystem::create_directory_symlink(real / sub, dir_ / sub);
        std::filesystem::create_directories(dir_ / "mapdata");
    }
    std::string path() const { return dir_.path().string(); }
    void map(int level, const MapData& map) const {
        dir_.write("mapdata/map_" + std::to_string(level) + ".json", rules::WriteMapData(map));
    }
    void text(const std::string& name, const std::string& text) const { dir_.write(name, text); }

private:
    test::TempDir dir_;
};

// A map of one layer with every card free: card i at column i % columns, row i / columns.
inline MapData FlatMap(int mapId, int cards, int columns = 9, int view = 0) {
    MapData m;
    m.MapId = mapId;
    for (int i = 0; i < cards; ++i) m.Positions.push_back({(i % columns) * 2, (i / columns) * 2, 0, view});
    return m;
}

// Command-line options that store a profile before start-up.
class Profile {
public:
    explicit Profile(const std::string& json) : file_(dir_.write("profile.json", json)) {}
    // The tutorial done and `level` open and selected.
    static Profile At(int level) {
        return Profile(R"({"IsFinishTutorial":true,"MaxLevelUnlockted":)" + std::to_string(level) +
                       R"(,"LevelSelected":)" + std::to_string(level) + "}");
    }
    std::vector<std::string> args() const { return {"--set-pref-file", "DataPlayer=" + file_.string()}; }

private:
    test::TempDir dir_;
    std::filesystem::path file_;
};

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Starts the game and waits for start-up to end.
inline std::unique_ptr<test::Harness> Start(const std::vector<std::string>& args) {
    auto h = std::make_unique<test::Harness>(args);
    h->wait(kStartUp);
    return h;
}

inline Json Game(test::Harness& h) {
    return h.dump()["game"];
}

inline std::vector<int> Ints(const Json& array) {
    return array.get<std::vector<int>>();
}

inline std::size_t CountLogged(test::Harness& h, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : h.engine().log.lines()) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace boardtest
