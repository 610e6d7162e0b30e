/*
 * Shows the measurement of the edited map as five texts and supplies the manager with a win rate.
 * build makes the texts, awake creates the measurer and start ties it to the manager. From then on
 * a map change goes from the manager to the measurer, whose update callback leads to Refresh,
 * which redraws from the measurer's state. A language change takes the same Refresh path.
 * onDestroy undoes the ties, since the callbacks hold a bare pointer to the panel.
 */
#include "editor/MeasurePanel.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "board/rules/CardMask.h"
#include "editor/CreateMapManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"

namespace {

using eng::Layout;

// The panel's band, its two columns and three rows, in canvas units.
constexpr float kHeight = 300;
constexpr float kMargin = 40;
constexpr float kRowTop = 22;
constexpr float kRow = 86;
constexpr float kTextSize = 44;

// Rounds to the nearest whole percent, halves away from zero: a share of 0.125 is 12.5 and gives
// 13.
std::int32_t Percent(double share) {
    return static_cast<std::int32_t>(std::lround(100.0 * share));
}

// Splits the band's width evenly: column 1 of 2 runs from 0.5 to 1. A cell gives up kMargin of its
// width and is shifted by half of that, leaving 20 units on either side. Rows are kRow apart, so
// row 2 starts at 22 + 2 * 86 = 194 and ends at 280, within kHeight.
eng::Label* Cell(eng::Node& band, std::string name, int row, int column, int columns, float size,
                 eng::Color color) {
    const float left = float(column) / float(columns), right = float(column + 1) / float(columns);
    Layout at{{left, 0}, {right, 0}, {0, 0}, {-kMargin, kRow}, {kMargin / 2, kRowTop + row * kRow}};
    eng::Label* l = PanelKit::Text(band, std::move(name), at, "", size, color, row == 0);
    l->hAlign = eng::HAlign::Left;
    return l;
}

}  // namespace

MeasurePanel* MeasurePanel::build(eng::Node& parent) {
    eng::Node& band = *eng::ui::element(parent, "Measure", Layout::top(kHeight));
    auto* panel = band.add<MeasurePanel>();
    panel->cards_ = Cell(band, "Cards", 0, 0, 2, kTextSize, Look::kGold);
    panel->layers_ = Cell(band, "Layers", 0, 1, 2, kTextSize, Look::kGold);
    panel->solvable_ = Cell(band, "Solvable", 1, 0, 2, kTextSize, Look::kInk);
    panel->human_ = Cell(band, "HumanWins", 1, 1, 2, kTextSize, Look::kInk);
    // A single column, so the reason or the grade with its counts has the whole width.
    panel->status_ = Cell(band, "Status", 2, 0, 1, kTextSize * 0.85f, Look::kSoft);
    return panel;
}

void MeasurePanel::awake() {
    measure_ = std::make_unique<MapMeasure>(eng::Engine::current());
    measure_->onUpdated.add([this] { Refresh(); });
    MultiLang::AddListener(this);
}

void MeasurePanel::start() {
    manager_ = CreateMapManager::Instance;
    if (manager_) {
        // The id is kept for onDestroy to remove this subscription.
        changedId_ = manager_->onChanged.add([this] { measure_->changed(manager_->CurrentMap()); });
        manager_->chooseWinRate = [this](const MapData& map) { return measure_->winRateFor(map); };
        // onChanged reports later changes, so the map already open is handed over here.
        measure_->changed(manager_->CurrentMap());
    }
    Refresh();
}

void MeasurePanel::onDestroy() {
    MultiLang::RemoveListener(this);
    // Instance is compared before manager_ is used: once the manager has been replaced or cleared,
    // the kept pointer may be dead and must not be followed.
    if (manager_ && CreateMapManager::Instance == manager_) {
        manager_->onChanged.remove(changedId_);
        manager_->chooseWinRate = nullptr;
    }
    manager_ = nullptr;
    // Comes last, because both callbacks given to the manager reach through measure_.
    measure_.reset();
}

void MeasurePanel::Refresh() {
    // cards_ is null until build has made the texts, and measure_ is null again after onDestroy.
    if (!measure_ || !cards_) return;
    const MapMeasure& m = *measure_;
    cards_->text = MultiLang::GetString("ED_Cards", "Cards: /s/", m.cards());
    layers_->text = MultiLang::GetString("ED_Layers", "Layers: /s/", m.layers());
    // The two share texts are hidden rather than emptied, as they may still hold the numbers of an
    // earlier measurement.
    const bool measured = m.status() == MapMeasure::Status::Measured && m.latest();
    solvable_->node()->setActive(measured);
    human_->node()->setActive(measured);
    switch (m.status()) {
        case MapMeasure::Status::Idle:
            status_->text.clear();
            break;
        case MapMeasure::Status::Measuring:
            status_->text = MultiLang::GetString("ED_Measuring", "Measuring…");
            break;
        case MapMeasure::Status::NotMeasured:
            if (m.reason() == Unmeasurable::NoCards)
                status_->text = MultiLang::GetString("ED_NoCards", "No cards to measure");
            else if (m.reason() == Unmeasurable::NotTriples)
                status_->text = MultiLang::GetString("ED_NotTriples",
                                                     "Not measured: the card count is not a multiple of 3");
            else
                status_->text = MultiLang::GetString("ED_TooManyCards", "Not measured: more than /s/ cards",
                                                     static_cast<std::int32_t>(rules::kMaxCards));
            break;
        case MapMeasure::Status::Measured: {
            const MapMeasurement& r = *m.latest();
            solvable_->text =
                MultiLang::GetString("ED_Solvable", "Solvable: /s/%", Percent(r.report.solvableShare()));
            human_->text =
                MultiLang::GetString("ED_HumanWins", "Human-like wins: /s/%", Percent(r.report.humanShare()));
            // Grade and deals fill the two placeholders in that order. The casts matter: MultiLang
            // takes 32-bit and 64-bit signed integers and strings, and drops a value of another
            // kind together with its placeholder.
            std::string status = MultiLang::GetString("ED_Grade", "Grade: /s/ (/s/ deals)",
                                                      static_cast<std::int32_t>(r.grade()),
                                                      static_cast<std::int32_t>(r.report.deals));
            if (!r.decided()) {
                status += "  ·  ";
                status += MultiLang::GetString("ED_Undecided", "undecided: /s/",
                                               static_cast<std::int32_t>(r.report.undecided));
            }
            status_->text = std::move(status);
            break;
        }
    }
}
