#pragma once
#include <memory>

#include "platform/core/Routine.h"
#include "platform/scene/Instance.h"
#include "platform/storage/Json.h"
#include "services/SocialService.h"

// The social login: logs in and out through the social service and tells the game over the event hub
// (FacebookLoginSuccess, FacebookLogoutuccess). Found or made on first use, kept across scene loads.
class FaceBookScripts : public eng::SceneSingleton<FaceBookScripts> {
public:
    // What the state dump shows of it: null while there is none.
    static eng::Json DumpState();

    // The service it works through; the device's own unless another is handed in.
    std::unique_ptr<SocialService> service = SocialService::Create();

    // A login with the permission "public_profile", unless the player is logged in already.
    void FBLogin();
    // Logs out; once the service reports the player logged out, FacebookLogoutuccess.
    void CallLogout();
    bool IsInitialized() const { return service && service->IsInitialized(); }
    bool HasAccessToken() const { return service && service->HasAccessToken(); }

protected:
    void awake() override;

private:
    void OnLoginResult(const std::string& error);
    eng::Routine LogoutRoutine();
};
