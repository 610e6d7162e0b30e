#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceSettings.h"

namespace eng {

class Engine;

// The local analytics service: each event is appended to a file as one JSON line,
// {"name": ..., "params": {name: value, ...}}. A write that fails is logged (once until writes work again)
// and the event is lost; the game goes on. The dependency check answers after the settings' delay (twice
// with answerTwice), never once the service is gone.
class LocalAnalytics : public AnalyticsService {
public:
    LocalAnalytics(Engine& engine, const AnalyticsSettings& settings, std::filesystem::path file);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void checkDependencies(std::function<void(const std::string& answer)> done) override;
    void logEvent(const std::string& name, const std::vector<Parameter>& params) override;

private:
    Engine& engine_;
    AnalyticsSettings settings_;
    std::filesystem::path file_;
    bool failing_ = false;
    LifeToken life_;
};

// The local remote configuration: the server's values come from the settings; a fetch ends as they say.
// The active values are kept in a file, so a run whose fetch fails reads what an earlier run activated. A
// fetch answers after the settings' delay (twice with answerTwice), never once the service is gone.
class LocalRemoteConfig : public RemoteConfig {
public:
    LocalRemoteConfig(Engine& engine, const RemoteConfigSettings& settings, std::filesystem::path file);
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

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
    LifeToken life_;
};

}  // namespace eng
