/*
 * Stands in for analytics and remote configuration without a server, using files, settings and the
 * engine's scheduler. Events go straight to a file, while dependency checks and fetches answer
 * later through timers tied to the object's life. A fetch only sets its values aside; activate()
 * makes them current and saves them, and the next run's constructor loads them. Reads go to the
 * active values first, then to the defaults.
 */
#include "platform/services/LocalAnalytics.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/storage/FileWrite.h"
#include "platform/storage/Json.h"

namespace eng {

const char* toString(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Completed:
            return "completed";
        case FetchOutcome::Faulted:
            return "faulted";
        case FetchOutcome::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a new outcome left out.
    return "faulted";
}

LocalAnalytics::LocalAnalytics(Engine& engine, const AnalyticsSettings& settings, std::filesystem::path file)
    : engine_(engine), settings_(settings), file_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    life_.kill();
}

void LocalAnalytics::checkDependencies(std::function<void(const std::string& answer)> done) {
    const std::string answer = settings_.dependencies;
    // done is called unchecked, so it must not be empty. With a delay of 1 second and a second
    // delay of 2, the answers come at 1 and 3 seconds.
    const std::function<void()> tell = [done = std::move(done), answer] { done(answer); };
    engine_.scheduler.afterUnscaled(settings_.checkSeconds, tell, {life_.watch()});
    if (settings_.answerTwice)
        engine_.scheduler.afterUnscaled(settings_.checkSeconds + settings_.secondAnswerSeconds, tell,
                                        {life_.watch()});
}

void LocalAnalytics::logEvent(const std::string& name, const std::vector<Parameter>& params) {
    Json line{{"name", name}, {"params", Json::object()}};
    // A key given twice keeps its last value.
    for (const auto& [key, value] : params) line["params"][key] = value;
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    // Line breaks inside texts are escaped by the dump, so one event stays one line.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Closing flushes the buffer; a full disk may show only now, so the state is tested after it.
    // A failed open is caught by the same test.
    out.close();
    const bool written = !out.fail();
    // Only a change of state is logged: three failed writes and then a good one give one warning
    // and one info line.
    if (!written && !failing_)
        engine_.log.warning("analytics: cannot append to " + file_.string() +
                            "; events are lost until it works");
    if (written && failing_) engine_.log.info("analytics: " + file_.string() + " is written again");
    failing_ = !written;
}

LocalRemoteConfig::LocalRemoteConfig(Engine& engine, const RemoteConfigSettings& settings,
                                     std::filesystem::path file)
    : engine_(engine), settings_(settings), file_(std::move(file)) {
    const std::optional<std::string> text = readFile(file_);
    // No file, as on a first run, is not an error: reads then fall to the defaults.
    if (!text) return;
    try {
        const Json values = parseJson(*text);
        if (!values.is_object()) throw JsonError("", "not an object");
        // Values that are not integers are skipped one by one; the rest still count.
        for (const auto& [key, value] : values.items())
            if (value.is_number_integer()) active_[key] = value.get<std::int64_t>();
    } catch (const JsonError& e) {
        engine_.log.warning("remote config: " + file_.string() + " cannot be read (" + e.what() +
                            "); no value is active");
        active_.clear();
    }
}

LocalRemoteConfig::~LocalRemoteConfig() {
    life_.kill();
}

void LocalRemoteConfig::setDefaults(const Values& defaults) {
    defaults_ = defaults;
}

// The cache age is ignored. A setting other than "completed" or "cancelled" ends as a fault.
void LocalRemoteConfig::fetch(double, std::function<void(FetchOutcome)> done) {
    const FetchOutcome outcome = settings_.fetch == "completed"   ? FetchOutcome::Completed
                                 : settings_.fetch == "cancelled" ? FetchOutcome::Cancelled
                                                                  : FetchOutcome::Faulted;
    const std::function<void()> answer = [this, outcome, done = std::move(done)] {
        // Set before done is called, so the callback can activate at once.
        if (outcome == FetchOutcome::Completed) fetched_ = settings_.values;
        done(outcome);
    };
    engine_.scheduler.afterUnscaled(settings_.fetchSeconds, answer, {life_.watch()});
    if (settings_.answerTwice)
        engine_.scheduler.afterUnscaled(settings_.fetchSeconds + settings_.secondAnswerSeconds, answer,
                                        {life_.watch()});
}

// Replaces the whole active set, so a key missing from the fetch falls back to its default. A
// second call without a new fetch does nothing. If the file cannot be written, the values still
// hold for this run.
void LocalRemoteConfig::activate() {
    if (!fetched_) return;
    active_ = std::move(*fetched_);
    fetched_.reset();
    Json values = Json::object();
    for (const auto& [key, value] : active_) values[key] = value;
    if (const std::string error = writeFile(file_, values.dump()); !error.empty())
        engine_.log.warning("remote config: cannot keep the active values in " + file_.string() + ": " +
                            error);
}

// Presence decides, not the value: an active 0 wins over a default of 5.
std::int64_t LocalRemoteConfig::getInt(const std::string& key) const {
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

}  // namespace eng
