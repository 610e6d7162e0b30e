// Fuzz target of the level editor's map files: EditorMaps::Read of a map file, as the editor loads map n,
// then what its load does with the map (the position list, each card laid out on its layer), then the text a
// save of it writes (rules::WriteMapData of CreateMapManager::CurrentMap, as EditorMaps::Write) read back. A
// map read is one the editor can lay out, save and read back the same; anything else is an empty map with its
// log line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/CreateMapManager.h"
#include "editor/EditorMaps.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

void check(bool ok, const char* what, const std::string& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "editor map: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A folder of this process for the file read and one for the file saved, removed at the end.
struct Folder {
    fs::path path;
    Folder() {
        std::string name = "larkspire-fuzz-editormap-";
        name += std::to_string(::getpid());
        path = fs::temp_directory_path() / name;
        fs::create_directories(path / "read");
        fs::create_directories(path / "saved");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& folder() {
    static const Folder made;
    return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path read = folder() / "read";
    const fs::path saved = folder() / "saved";
    {
        std::ofstream out(EditorMaps::FileOf(read, 1), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Log log;
    log.setEcho(false);
    const std::optional<MapData> map = EditorMaps::Read(read, 1, log);
    check(map.has_value(), "a map file reads as no map");
    if (!log.lines().empty()) {
        check(*map == MapData{}, "a damaged map reads as something else than an empty one",
              log.lines().front());
        return 0;
    }

    CreateMapManager editor;
    editor.currentLoadmap = 1;
    editor.positions = map->Positions;
    editor.listPrecents = map->ViewUnlockPercents;
    try {
        for (const MapPosition& p : editor.positions)
            editor.GetCardPos(p.x, p.y, p.z, editor.gameviewAssest.offset.vec(),
                              editor.gameviewAssest.layerOffset);
    } catch (const std::exception& e) {
        check(false, "a map read cannot be laid out", e.what());
    }

    // The text a save writes (EditorMaps::Write puts it in place whole; that part is the file writer's).
    MapData save = editor.CurrentMap();
    save.WinRate = 70;
    {
        std::ofstream out(EditorMaps::FileOf(saved, 1), std::ios::binary | std::ios::trunc);
        out << rules::WriteMapData(save);
    }
    eng::Log again;
    again.setEcho(false);
    const std::optional<MapData> back = EditorMaps::Read(saved, 1, again);
    check(back && again.lines().empty(), "a saved map cannot be read back",
          again.lines().empty() ? std::string() : again.lines().front());
    check(*back == save, "a saved map reads back different", rules::WriteMapData(save));
    return 0;
}
