#pragma once
#include <memory>

#include "editor/MapMeasure.h"
#include "localisation/MultiLang.h"
#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"

namespace eng {
class Label;
class Node;
}  // namespace eng
class CreateMapManager;

// The editor's side panel on the map being edited: its card count and layers, then, once measured, the
// share of the deals a perfect player clears, the human-like player's win share and the grade ("measuring…"
// while a measurement is on its way, or why the map is not measured). It follows every change of the
// manager's positions, and a save takes its WinRate from it.
class MeasurePanel : public eng::Behaviour, public ILanguage {
public:
    // Builds the panel's texts in the top 300 units of `parent`, and the panel itself on them.
    static MeasurePanel* build(eng::Node& parent);

    MapMeasure& measure() { return *measure_; }

    void OnUpdatedLanguage() override { Refresh(); }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void Refresh();

    std::unique_ptr<MapMeasure> measure_;
    CreateMapManager* manager_ = nullptr;
    eng::Callbacks<>::Id changedId_ = 0;
    eng::Label* cards_ = nullptr;
    eng::Label* layers_ = nullptr;
    eng::Label* solvable_ = nullptr;
    eng::Label* human_ = nullptr;
    eng::Label* status_ = nullptr;
};
