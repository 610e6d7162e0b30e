/*
 * Assembles the services of a run, giving each the engine and its own section of the settings.
 * Those that keep files get the data folder or a path inside it.
 */
#include "platform/services/Services.h"

#include "platform/services/HouseAds.h"
#include "platform/services/LocalAnalytics.h"

namespace eng {

std::shared_ptr<Services> makeLocalServices(Engine& engine, const ServiceSettings& settings, bool dev,
                                            const std::filesystem::path& dataDir) {
    auto services = std::make_shared<Services>();
    services->ads = std::make_shared<HouseAdService>(engine, settings.advertising);
    // The advertising service received both sets of keys with its settings; this picks the one the
    // run uses.
    services->adKeys = dev ? settings.advertising.devKeys : settings.advertising.keys;
    services->analytics =
        std::make_shared<LocalAnalytics>(engine, settings.analytics, dataDir / "analytics.jsonl");
    services->remoteConfig =
        std::make_shared<LocalRemoteConfig>(engine, settings.remoteConfig, dataDir / "remoteconfig.json");
    services->notifications = makeNotificationService(engine, settings.notifications, dataDir);
    services->social = makeSocialService(engine, settings.social, dataDir);
    // A copy, so it stays valid after the caller's `settings` is gone.
    services->socialSettings = settings.social;
    services->cloud = makeCloudService(engine, settings.cloud, dataDir);
    return services;
}

}  // namespace eng
