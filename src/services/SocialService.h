#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The social login service (Facebook) as the game uses it. Its state is the service's own: the game keeps
// no copy of it, and the access token never leaves the service (the game only asks whether one is held).
class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool HasAccessToken() const = 0;
    // Starts a login with these read permissions; the answer comes on the main loop: an error, or empty
    // when the login ended (logged in or not, as IsLoggedIn then tells).
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const std::string& error)> onResult) = 0;
    virtual void LogOut() = 0;

    // The service of this device. On the desktop there is none: it never initialises, holds no token, a
    // login answers an error and a logout finds the player logged out.
    static std::unique_ptr<SocialService> Create();
};
