#pragma once
// A bare editor: an engine of the test's own with a preference store in memory, an assets folder and a data
// folder of its own, and the manager on a node with its controls, started by one frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/rules/MapData.h"
#include "editor/CreateMapManager.h"
#include "editor/EditorMaps.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "services/LocalServices.h"
#include "support/TempDir.h"

namespace test {

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() {
        engine_.log.setEcho(false);
        engine_.seed(7);
        engine_.prefs = eng::Prefs::openInMemory(&engine_.log);
        std::filesystem::create_directories(files_ / "assets");
        engine_.assets = std::make_shared<eng::AssetStore>(files_ / "assets", &engine_.log);
        LocalServices::folder = files_ / "data";
    }
    ~EditorFixture() override { LocalServices::folder.clear(); }

    // The map folder of this run: the data folder's, since the assets are not the source tree's.
    std::filesystem::path maps() const { return files_ / "data" / "mapdata"; }

    // Writes map n into the map folder (as the editor would, one line).
    void WriteMap(const MapData& map) const { ASSERT_EQ(EditorMaps::Write(maps(), map), ""); }

    static MapData Map(int id, std::vector<MapPosition> positions) {
        MapData map;
        map.MapId = id;
        map.Positions = std::move(positions);
        map.ViewUnlockPercents.assign(100, 100);
        return map;
    }

    // Builds the controls and the manager, then lets one frame start it.
    CreateMapManager& Start() {
        eng::Node* scene = engine_.scenes.createScene("Editor");
        eng::Node* root = scene->createChild("CreateMapManager");
        const auto control = [&](const char* name) { return root->createChild(name); };
        txtMap_ = control("txtMap")->add<eng::TextField>();
        txtLayer_ = control("txtLayer")->add<eng::Label>();
        tgAdd_ = control("tgAdd")->add<eng::Toggle>();
        tgRemove_ = control("tgRemove")->add<eng::Toggle>();
        tgShowGrid_ = control("tgShowGrid")->add<eng::Toggle>();
        popup_ = control("objPopup");
        popup_->setActive(false);
        eng::Node* grid = control("gridParent");
        eng::Node* cards = control("cardParent");
        manager_ = root->add<CreateMapManager>();
        manager_->txtMap = txtMap_;
        manager_->txtLayer = txtLayer_;
        manager_->tgAdd = tgAdd_;
        manager_->tgRemove = tgRemove_;
        manager_->tgShowGrid = tgShowGrid_;
        manager_->objPopup = popup_;
        manager_->gridParent = grid;
        manager_->cardParent = cards;
        engine_.step(1.0 / 60);
        return *manager_;
    }

    // Puts the manager on map n with these positions on file, all layers shown.
    CreateMapManager& StartOn(const MapData& map) {
        WriteMap(map);
        engine_.prefs->setInt(EditorMaps::kLastMapEdit, map.MapId);
        return Start();
    }

    std::size_t LinesWith(std::string_view text) const {
        std::size_t n = 0;
        for (const std::string& line : engine_.log.lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    eng::Engine engine_;
    TempDir files_;
    CreateMapManager* manager_ = nullptr;
    eng::TextField* txtMap_ = nullptr;
    eng::Label* txtLayer_ = nullptr;
    eng::Toggle *tgAdd_ = nullptr, *tgRemove_ = nullptr, *tgShowGrid_ = nullptr;
    eng::Node* popup_ = nullptr;
};

}  // namespace test
