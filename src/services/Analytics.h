#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/scene/Behaviour.h"

namespace eng {
class AnalyticsService;
}

// The game's gateway to the analytics and remote-configuration services. At start-up it checks that the
// services can run, fetches the remote "ads_inter_delay" into the profile, and 3 s in sends the come-back
// events of a player returning after three or seven days. Events wait until the start-up check has settled
// (Inited, 1 s after its answer) and are dropped when the services cannot run. A newer object replaces the
// first and takes over what was sent so far.
class Analytics : public eng::Behaviour {
public:
    inline static Analytics* Instance = nullptr;
    // One run of the application; they go back to false when the last object dies.
    inline static bool Inited = false;
    inline static bool firebaseReady = false;
    inline static eng::AnalyticsService* FirebaseInstance = nullptr;
    // Set by the come-back check and by an opened reminder notification: each event goes once a run.
    inline static bool wasSendEvent3DInThisSession = false;
    inline static bool wasSendEvent7DInThisSession = false;

    std::map<std::string, std::int64_t, std::less<>> defaults;
    int defaultValueAdsDelay = 30;

    // The events handed to the analytics service, in order (the dump shows them).
    struct SentEvent {
        std::string name;
        std::vector<std::pair<std::string, std::string>> params;
    };
    std::vector<SentEvent> sent;

    // `param` holds name/value pairs one after the other; an odd last element is ignored. Returns at once.
    static void SendEvent(const std::string& evt, const std::vector<std::string>& param);
    static void SendCompleteMapEvent(const std::string& mapName);
    static void SendGameLoose(const std::string& mapName);

    // The come-back check: the gap since the last start-up's "LastLoginTime", then the time of this one.
    void checkAndSendEventLocalPush();

protected:
    void awake() override;
    void onDestroy() override;

private:
    eng::Routine SendEventRoutine(std::string evt, std::vector<std::string> param);
    void InitRemoteConfig();
};
