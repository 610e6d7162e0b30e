/*
 * Represents a device without social login: the state queries answer false, and a login is
 * answered later with an error.
 */
#include "services/SocialService.h"

#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"

namespace {

class NoSocialService : public SocialService {
public:
    bool IsInitialized() const override { return false; }
    bool IsLoggedIn() const override { return false; }
    bool HasAccessToken() const override { return false; }
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(const std::string&)> onResult) override {
        // Deferred, so the caller does not get the result inside its own call; destroying the
        // service drops a pending one.
        eng::after(0,
                   [onResult = std::move(onResult)] {
                       if (onResult) onResult("no social login service on this device");
                   },
                   {life_.watch()});
    }
    void LogOut() override {}

private:
    eng::LifeToken life_;
};

}  // namespace

std::unique_ptr<SocialService> SocialService::Create() {
    return std::make_unique<NoSocialService>();
}
