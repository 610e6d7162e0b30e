#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/storage/Json.h"

namespace eng {

// The identifiers of the advertising service: the SDK key and the three ad units. They belong to the build,
// never to the code: they come from the services file (see readServiceSettings).
struct AdKeys {
    std::string sdkKey;        // 86 letters, digits, '-' and '_'
    std::string interstitial;  // 16 lowercase hexadecimal digits each
    std::string banner;
    std::string rewarded;
};
ENG_JSON_RECORD(AdKeys, sdkKey, interstitial, banner, rewarded)

// How the local advertising service behaves. Delays are real (unscaled) seconds.
struct AdSettings {
    AdKeys keys;     // the release identifiers
    AdKeys devKeys;  // the developer identifiers, used under --dev
    double initialiseSeconds = 1;
    double loadSeconds = 1;
    double fill = 1;                 // the share of loads that bring an advertisement (0 to 1)
    int failFirstLoads = 0;          // the first loads of each unit fail, whatever the fill
    double displayFailure = 0;       // the share of shows that fail to display (0 to 1)
    int failFirstDisplays = 0;       // the first shows fail to display
    double interstitialSeconds = 5;  // before an interstitial can be closed
    double rewardedSeconds = 15;     // to watch a rewarded advertisement to its end
};
ENG_JSON_RECORD(AdSettings, keys, devKeys, initialiseSeconds, loadSeconds, fill, failFirstLoads,
                displayFailure, failFirstDisplays, interstitialSeconds, rewardedSeconds)

// How the local analytics service behaves: the answer of its dependency check ("available", or any other
// word, which the game treats as unavailable) and how long the check takes.
struct AnalyticsSettings {
    std::string dependencies = "available";
    double checkSeconds = 0.5;
};
ENG_JSON_RECORD(AnalyticsSettings, dependencies, checkSeconds)

// The local remote configuration: the server's values and how a fetch ends ("completed", "faulted" or
// "cancelled").
struct RemoteConfigSettings {
    std::map<std::string, std::int64_t, std::less<>> values;
    std::string fetch = "completed";
    double fetchSeconds = 0.5;
};

struct ServiceSettings {
    AdSettings advertising;
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
};

// Reads a services file. Strict: a text that is not JSON, a member of the wrong kind or out of its range,
// or a key of the wrong form throws JsonError naming the member (never the key's value). Members left out
// keep their defaults.
ServiceSettings readServiceSettings(std::string_view text);

}  // namespace eng
