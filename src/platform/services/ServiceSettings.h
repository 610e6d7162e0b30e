#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
    bool answerTwice = false;        // every notification comes a second time, secondAnswerSeconds later
    double secondAnswerSeconds = 1;
};
ENG_JSON_RECORD(AdSettings, keys, devKeys, initialiseSeconds, loadSeconds, fill, failFirstLoads,
                displayFailure, failFirstDisplays, interstitialSeconds, rewardedSeconds, answerTwice,
                secondAnswerSeconds)

// How the local analytics service behaves: the answer of its dependency check ("available", or any other
// word, which the game treats as unavailable), how long the check takes, and whether the answer comes a
// second time, secondAnswerSeconds after the first.
struct AnalyticsSettings {
    std::string dependencies = "available";
    double checkSeconds = 0.5;
    bool answerTwice = false;
    double secondAnswerSeconds = 1;
};
ENG_JSON_RECORD(AnalyticsSettings, dependencies, checkSeconds, answerTwice, secondAnswerSeconds)

// The local remote configuration: the server's values, how a fetch ends ("completed", "faulted" or
// "cancelled") and when, and whether its answer comes a second time, secondAnswerSeconds after the first.
struct RemoteConfigSettings {
    std::map<std::string, std::int64_t, std::less<>> values;
    std::string fetch = "completed";
    double fetchSeconds = 0.5;
    bool answerTwice = false;
    double secondAnswerSeconds = 1;
};

// Which notification service a run uses: "local" (the schedule in a file of the data folder) or "desktop"
// (the freedesktop notification interface over D-Bus, the local one where there is none).
struct NotificationSettings {
    std::string service = "local";
};
ENG_JSON_RECORD(NotificationSettings, service)

// How the local social service behaves. The login answers `login` ("success", "cancelled" or "error") after
// `loginSeconds`; the made-up account has `userId` and `firstName`, and its access token is `accessToken`
// (when empty, one is made from the user id: the stand-in's token is no credential). `picture` is the file a
// picture request answers (none when empty); `graph` ("success" or "error") how graph requests end; `share`
// ("success", "cancelled" or "error") how the share dialog ends, after `shareSeconds`. The social
// application's own values: the web address the share dialog offers (`shareLink`, http:// or https://) and
// the nonces of a classic and of a limited login (16 letters or digits each). With `answerTwice`, every
// answer (the start, a login, a graph request, a share) comes a second time, secondAnswerSeconds after the
// first.
struct SocialSettings {
    bool initialise = true;  // false: the service never comes up
    double initialiseSeconds = 0.2;
    std::string login = "success";
    double loginSeconds = 0.5;
    std::string userId = "local-player";
    std::string firstName = "Alex";
    std::string accessToken;
    std::string graph = "success";
    double graphSeconds = 0.3;
    std::string picture;
    std::string share = "success";
    double shareSeconds = 0.5;
    std::string shareLink = "https://larkspire.example/play";
    std::string classicNonce = "LarkspireClassic";
    std::string limitedNonce = "LarkspireLimited";
    bool answerTwice = false;
    double secondAnswerSeconds = 1;
};
ENG_JSON_RECORD(SocialSettings, initialise, initialiseSeconds, login, loginSeconds, userId, firstName,
                accessToken, graph, graphSeconds, picture, share, shareSeconds, shareLink, classicNonce,
                limitedNonce, answerTwice, secondAnswerSeconds)

// Which cloud player service a run uses. "local": a folder of accounts (`folder`, the data folder's "cloud"
// when empty) answering after `answerSeconds`, each call kind named in `fail` failing ("login", "get",
// "update", "statistics", "leaderboard"), every answer coming a second time secondAnswerSeconds after the
// first with `answerTwice`. "http": the REST protocol of the cloud player service at `baseUrl` for the title
// `titleId`, with the connection and whole-request time-outs.
struct CloudSettings {
    std::string service = "local";
    std::string folder;
    double answerSeconds = 0.5;
    std::vector<std::string> fail;
    bool answerTwice = false;
    double secondAnswerSeconds = 1;
    std::string baseUrl;
    std::string titleId;
    double connectSeconds = 5;
    double requestSeconds = 15;
};
ENG_JSON_RECORD(CloudSettings, service, folder, answerSeconds, fail, answerTwice, secondAnswerSeconds,
                baseUrl, titleId, connectSeconds, requestSeconds)

struct ServiceSettings {
    AdSettings advertising;
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
    NotificationSettings notifications;
    SocialSettings social;
    CloudSettings cloud;
};

// Reads a services file. Strict: a text that is not JSON, a member of the wrong kind or out of its range,
// or a key of the wrong form throws JsonError naming the member (never the key's value). Members left out
// keep their defaults.
ServiceSettings readServiceSettings(std::string_view text);

}  // namespace eng
