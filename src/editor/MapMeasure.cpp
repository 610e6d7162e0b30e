/*
 * Measures how often a map is won by playing a fixed set of deals in small steps. On the main
 * loop, a change waits for a quiet moment and then becomes a request, which leaves one job for the
 * worker; the worker takes it, measures it and posts the result back. Requests carry rising
 * numbers, held in asked_ for the main loop and in the atomic newest_ for the worker, so an
 * outdated run notices and stops. The waiting job is shared by both sides and is touched only
 * under mutex_.
 */
#include "editor/MapMeasure.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/rules/CardMask.h"
#include "platform/core/Engine.h"

namespace {

// The deals of `more` added to those of `into` (the same map, later seeds).
void AddDeals(rules::MapReport& into, const rules::MapReport& more) {
    into.deals += more.deals;
    into.solvable += more.solvable;
    into.unsolvable += more.unsolvable;
    into.undecided += more.undecided;
    into.humanWins += more.humanWins;
    into.humanTaps += more.humanTaps;
    into.nodes += more.nodes;
    into.unsolvableSeeds.insert(into.unsolvableSeeds.end(), more.unsolvableSeeds.begin(),
                                more.unsolvableSeeds.end());
}

}  // namespace

rules::AnalysisOptions MapMeasure::Options() {
    rules::AnalysisOptions o;
    o.deals = 40;
    o.seed = 1;
    o.budget = 10000;
    return o;
}

Unmeasurable MapMeasure::WhyNot(std::size_t cards) {
    // Zero would pass the multiple-of-three test, so it is caught first.
    if (cards == 0) return Unmeasurable::NoCards;
    if (cards % 3 != 0) return Unmeasurable::NotTriples;
    if (cards > static_cast<std::size_t>(rules::kMaxCards)) return Unmeasurable::TooManyCards;
    return Unmeasurable::None;
}

std::optional<rules::MapReport> MapMeasure::Analyse(const MapData& map, const std::function<bool()>& stop) {
    const rules::AnalysisOptions all = Options();
    rules::MapReport report;
    // With 40 deals and 5 a step, first runs 0, 5, up to 35, and the steps start at seeds 1, 6, up
    // to 36. The stop is also asked before the first step.
    for (int first = 0; first < all.deals; first += kDealsPerStep) {
        if (stop && stop()) return std::nullopt;
        rules::AnalysisOptions some = all;
        some.deals = std::min(kDealsPerStep, all.deals - first);
        some.seed = all.seed + static_cast<std::uint32_t>(first);
        const rules::MapReport step = rules::AnalyseMap(map, some);
        if (first == 0)
            report = step;
        else
            AddDeals(report, step);
    }
    return report;
}

MapMeasure::MapMeasure(eng::Engine& engine) : engine_(engine), worker_(engine.outside) {}

// Posted answers share alive_, so one that runs later sees false and does not touch this object.
// The lock ends with the body, before worker_ is destroyed, so the worker can still take the
// mutex.
MapMeasure::~MapMeasure() {
    *alive_ = false;
    engine_.scheduler.cancel(settling_);
    // A measurement running stops at its next step; a request still waiting is closed with no answer.
    newest_ = 0;
    std::lock_guard lock(mutex_);
    if (waiting_) engine_.outside.post({});
    waiting_.reset();
}

void MapMeasure::changed(const MapData& map) {
    engine_.scheduler.cancel(settling_);
    settling_ = 0;
    cards_ = static_cast<int>(map.Positions.size());
    layers_ = rules::LayerCount(map);
    const Unmeasurable why = WhyNot(map.Positions.size());
    // An unmeasurable map needs no work, so its reason is reported without the wait.
    if (why != Unmeasurable::None) {
        request(map);
        return;
    }
    // Stops the run for the previous version now instead of after the wait, and clears its result.
    supersede();
    update(Status::Measuring, Unmeasurable::None);
    settling_ = engine_.scheduler.after(kSettle, [this, map] {
        settling_ = 0;
        request(map);
    });
}

void MapMeasure::request(const MapData& map) {
    engine_.scheduler.cancel(settling_);
    settling_ = 0;
    cards_ = static_cast<int>(map.Positions.size());
    layers_ = rules::LayerCount(map);
    // Comes before the check, so that a map that cannot be measured also ends the older run.
    const std::uint64_t id = supersede();
    const Unmeasurable why = WhyNot(map.Positions.size());
    if (why != Unmeasurable::None) {
        update(Status::NotMeasured, why);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Each begin is matched by one post: the worker's answer, or the empty one when the job is
        // dropped while waiting.
        engine_.outside.begin();
        waiting_ = Job{id, map};
    }
    worker_.run([this] { measureWaiting(); });
    update(Status::Measuring, Unmeasurable::None);
}

std::uint64_t MapMeasure::supersede() {
    const std::uint64_t id = ++asked_;
    newest_ = id;
    latest_.reset();
    std::lock_guard lock(mutex_);
    // The request that waited is closed with no answer.
    if (waiting_) engine_.outside.post({});
    waiting_.reset();
    return id;
}

std::optional<int> MapMeasure::winRateFor(const MapData& map) {
    if (WhyNot(map.Positions.size()) != Unmeasurable::None) return std::nullopt;
    const bool theirs = latest_ && latest_->map.Positions == map.Positions && latest_->map.MapId == map.MapId;
    if (!theirs) {
        std::optional<rules::MapReport> now = Analyse(map);
        // What was waiting or running for an older version is of no use any more.
        cards_ = static_cast<int>(map.Positions.size());
        layers_ = rules::LayerCount(map);
        supersede();
        // Without a stop function Analyse always answers, so now holds a report.
        settle({map, std::move(*now)});
    }
    if (!latest_->decided()) return std::nullopt;
    std::string line = "WinRate measured: ";
    line += std::to_string(latest_->winRate());
    line += " over ";
    line += std::to_string(latest_->report.deals);
    line += " deals";
    engine_.log.info(line);
    return latest_->winRate();
}

void MapMeasure::measureWaiting() {
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (!waiting_) return;  // a newer request took it, or it was dropped
        // The job is moved out under the lock and measured after it, so the main loop is not held
        // up meanwhile.
        job = std::move(*waiting_);
        waiting_.reset();
    }
    // A request newer than this one stops it at its next step; its answer is then dropped.
    std::optional<rules::MapReport> report =
        Analyse(job.map, [this, id = job.id] { return newest_.load() != id; });
    // A stopped run posts too, with an empty report, to match its begin.
    engine_.outside.post(
        [this, alive = alive_, id = job.id, map = std::move(job.map), report = std::move(report)]() mutable {
            if (*alive) answered(id, std::move(map), std::move(report));
        });
}

void MapMeasure::answered(std::uint64_t id, MapData map, std::optional<rules::MapReport> report) {
    // The number is checked again because a newer request can arrive after the last step has
    // finished.
    if (id != asked_ || !report) return;  // a newer request is on its way
    settle({std::move(map), std::move(*report)});
}

void MapMeasure::settle(MapMeasurement m) {
    latest_ = std::move(m);
    update(Status::Measured, Unmeasurable::None);
}

void MapMeasure::update(Status status, Unmeasurable reason) {
    // Both fields are set before the callbacks run, so that listeners read the new state.
    status_ = status;
    reason_ = reason;
    onUpdated.invoke();
}
