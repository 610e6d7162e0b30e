#pragma once
#include "platform/scene/Instance.h"
#include "platform/storage/Json.h"

// The cloud player service (PlayFab), where a logged-in player's profile is mirrored. Until the service is
// wired, a cloud login fails, so the profile stays local; the failure is told over the event hub like any
// other, so whatever waits on the login (the loading overlay) is released.
class PlayFabsManager : public eng::SceneSingleton<PlayFabsManager> {
public:
    // What the state dump shows of it: null while there is none.
    static eng::Json DumpState();

    // Logged in to the cloud service during this run.
    bool isLogin = false;

    // How long the stand-in takes to answer, as a round trip to a service would.
    static constexpr double kAnswerSeconds = 0.5;

    // The full login after a social login: log in, then load and merge the cloud profile. Ends with
    // LoginPlayfabsAndGetUserSuccess or LoginPlayfabsFailed, kAnswerSeconds later.
    void LoginWithFacebook();
};
