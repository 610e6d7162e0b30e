#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// An analytics service. Answers are delivered on the main loop, in a later frame, never from another thread.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Whether the service can run on this device: "available", or a word naming what is wrong.
    virtual void checkDependencies(std::function<void(const std::string& answer)> done) = 0;

    using Parameter = std::pair<std::string, std::string>;
    // Records one event; whether it arrives is the service's business.
    virtual void logEvent(const std::string& name, const std::vector<Parameter>& params) = 0;
};

// How a fetch of the remote configuration ended.
enum class FetchOutcome { Completed, Faulted, Cancelled };
const char* toString(FetchOutcome outcome);

// A remote-configuration service: defaults registered by the game, values fetched from the server, then
// made active. A read answers the active value of a key, else its default, else 0.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    virtual void setDefaults(const std::map<std::string, std::int64_t, std::less<>>& defaults) = 0;
    // Fetches the server's values, taking cached ones only when younger than cacheAgeSeconds.
    virtual void fetch(double cacheAgeSeconds, std::function<void(FetchOutcome)> done) = 0;
    // Makes the values of the last completed fetch active (nothing changes when none was fetched).
    virtual void activate() = 0;
    virtual std::int64_t getInt(const std::string& key) const = 0;
};

}  // namespace eng
