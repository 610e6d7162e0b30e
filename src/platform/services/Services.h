#pragma once
#include <filesystem>
#include <memory>

#include "platform/services/Advertising.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/CloudService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialService.h"

namespace eng {

class Engine;

// The outside services of a run, plugged into the engine (Engine::services) before the scenes load.
struct Services {
    std::shared_ptr<AdService> ads;
    AdKeys adKeys;  // the identifiers the run uses: the release ones, or the developer ones under --dev
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<RemoteConfig> remoteConfig;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<SocialService> social;
    SocialSettings socialSettings;  // the social application's values the game hands on: share link, nonces
    std::shared_ptr<CloudService> cloud;
};

// The local services, which stand for the real ones on the desktop: house advertisements drawn over the game,
// analytics events appended to a file of the data folder, remote values from the settings, reminders kept in
// a file, a made-up social account and a cloud of its own (or the cloud player service's REST protocol).
std::shared_ptr<Services> makeLocalServices(Engine& engine, const ServiceSettings& settings, bool dev,
                                            const std::filesystem::path& dataDir);

}  // namespace eng
