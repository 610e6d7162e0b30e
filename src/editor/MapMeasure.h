#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "board/rules/MapData.h"
#include "board/rules/Solver.h"
#include "platform/core/Callbacks.h"
#include "platform/core/OutsideWork.h"
#include "platform/core/Scheduler.h"

namespace eng {
class Engine;
}

// Why a map is not measured.
enum class Unmeasurable { None, NoCards, NotTriples, TooManyCards };

// One measurement of a map: its deals, dealt as the game deals them, played by the human-like player and
// searched for a perfect player.
struct MapMeasurement {
    MapData map;  // the map measured (its positions and number: the number picks the faces dealt)
    rules::MapReport report;

    // Every deal was decided within the node budget.
    bool decided() const { return report.undecided == 0; }
    int winRate() const { return rules::WinRateOf(report); }
    int grade() const { return rules::GradeOf(report); }
};

// The measurement of the map being edited, off the main loop. A change asks for a measurement kSettle
// seconds of game time later, unless another change comes first; the measurement runs on a worker of its own
// (a thread on the desktop, a later frame in the browser), and its answer comes back on the main loop through
// the engine's outside work. The newest request wins: it replaces one still waiting, and one running stops at
// its next step and its answer is dropped.
class MapMeasure {
public:
    static constexpr double kSettle = 0.3;
    // 40 deals from seed 1, at most 10000 search nodes a deal.
    static rules::AnalysisOptions Options();
    // Why a map of this many cards is not measured; None when it is.
    static Unmeasurable WhyNot(std::size_t cards);
    // A measurement runs kDealsPerStep deals at a time, and may stop between two steps.
    static constexpr int kDealsPerStep = 5;
    // One measurement on the calling thread: rules::AnalyseMap with Options(), step by step, so that it stops
    // at the next step once `stop` says so (and answers nothing then).
    static std::optional<rules::MapReport> Analyse(const MapData& map,
                                                   const std::function<bool()>& stop = {});

    explicit MapMeasure(eng::Engine& engine);
    // Drops the waiting request, stops a running one at its next step and waits for the worker; no answer
    // runs afterwards.
    ~MapMeasure();
    MapMeasure(const MapMeasure&) = delete;
    MapMeasure& operator=(const MapMeasure&) = delete;

    // The map changed: its cards and layers at once, a measurement after kSettle seconds of quiet.
    void changed(const MapData& map);
    // Asks for a measurement of the map now.
    void request(const MapData& map);

    enum class Status { Idle, NotMeasured, Measuring, Measured };
    Status status() const { return status_; }
    Unmeasurable reason() const { return reason_; }
    // The cards and layers of the map last changed.
    int cards() const { return cards_; }
    int layers() const { return layers_; }
    // The measurement of the map last changed; set only while the status is Measured.
    const std::optional<MapMeasurement>& latest() const { return latest_; }

    // The WinRate a save writes for this map: the human-like win share of its measurement when every deal
    // of it was decided. The measurement is of exactly these positions: the latest answer when it is theirs,
    // else one made now. None for a map that is not measured or not decided.
    std::optional<int> winRateFor(const MapData& map);

    // The status or the measurement changed (main loop).
    eng::Callbacks<> onUpdated;

private:
    struct Job {
        std::uint64_t id = 0;
        MapData map;
    };

    // The worker's piece: measures the request waiting, if one still is.
    void measureWaiting();
    void answered(std::uint64_t id, MapData map, std::optional<rules::MapReport> report);
    // A newer request than any so far: what waits is dropped and what runs stops.
    std::uint64_t supersede();
    void settle(MapMeasurement m);
    void update(Status status, Unmeasurable reason);

    eng::Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    eng::Scheduler::Id settling_ = 0;
    std::uint64_t asked_ = 0;  // the newest request (main loop)
    Status status_ = Status::Idle;
    Unmeasurable reason_ = Unmeasurable::None;
    int cards_ = 0;
    int layers_ = 0;
    std::optional<MapMeasurement> latest_;

    std::atomic<std::uint64_t> newest_{0};  // read by the worker between deals
    std::mutex mutex_;
    std::optional<Job> waiting_;
    eng::Worker worker_;  // last: it goes first, while what its piece reads is still there
};
