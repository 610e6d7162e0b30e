#include "services/FaceBookScripts.h"

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

namespace {
eng::Log& Log() {
    return eng::Engine::current().log;
}
}  // namespace

void FaceBookScripts::awake() {
    if (!IsInitialized()) Log().info("Couldn't initialize");
}

void FaceBookScripts::FBLogin() {
    if (!service || service->IsLoggedIn()) return;
    service->LogInWithReadPermissions({"public_profile"},
                                      [this, life = node()->watch()](const std::string& e) {
                                          if (!eng::expired(life)) OnLoginResult(e);
                                      });
}

void FaceBookScripts::OnLoginResult(const std::string& error) {
    if (!error.empty()) {
        Log().warning("FaceBookScripts: login failed: " + error);
        return;
    }
    if (!service->IsLoggedIn()) {
        Log().info("FaceBookScripts: the login ended without logging in");
        return;
    }
    GameEvent::Instance()->FacebookLoginSuccess.raise();
}

void FaceBookScripts::CallLogout() {
    if (!service) return;
    service->LogOut();
    startRoutine(LogoutRoutine());
}

eng::Routine FaceBookScripts::LogoutRoutine() {
    while (service && service->IsLoggedIn()) {
        Log().info("Logging Out");
        co_await eng::nextFrame();
    }
    Log().info("Logout Successful");
    GameEvent::Instance()->FacebookLogoutuccess.raise();
}

eng::Json FaceBookScripts::DumpState() {
    return nullptr;
}
