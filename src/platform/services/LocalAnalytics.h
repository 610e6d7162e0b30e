#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceSettings.h"

namespace eng {

class Engine;

// The local analytics service: each event is appended to a file as one JSON line,
// {"name": ..., "params": {name: value, ...}}. A write that fails is logged (once until writes work again)
// and the event is lost; the game goes on.
class LocalAnalytics : public AnalyticsService {
public:
    LocalAnalytics(Engine& engine, const AnalyticsSettings& settings, std::filesystem::path file);

    void checkDependencies(std::function<void(const std::string& answer)> done) override;
    void logEvent(const std::string& name, const std::vector<Parameter>& params) override;

private:
    Engine& engine_;
    AnalyticsSettings settings_;
    std::filesystem::path file_;
    bool failing_ = false;
};

// The local remote configuration: the server's values come from the settings; a fetch ends as they say.
// The active values are kept in a file, so a run whose fetch fails reads what an earlier run activated.
class LocalRemoteConfig : public RemoteConfig {
public:
    LocalRemoteConfig(Engine& engine, const RemoteConfigSettings& settings, std::filesystem::path file);

    void setDefaults(const std::map<std::string, std::int64_t, std::less<>>& defaults) override;
    void fetch(double cacheAgeSeconds, std::function<void(FetchOutcome)> done) override;
    void activate() override;
    std::int64_t getInt(const std::string& key) const override;

private:
    using Values = std::map<std::string, std::int64_t, std::less<>>;
    Engine& engine_;
    RemoteConfigSettings settings_;
    std::filesystem::path file_;
    Values defaults_, active_;
    std::optional<Values> fetched_;
};

}  // namespace eng
