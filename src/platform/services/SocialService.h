#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Secret.h"
#include "platform/storage/Json.h"

namespace eng {

class Engine;
struct SocialSettings;

// How a login ended: an error, or no error and then logged in or not (the player cancelled).
struct SocialLoginResult {
    std::string error;
    bool cancelled = false;
    std::vector<std::string> grantedPermissions;
};

// The answer of a graph request: an error, or the fields of the answer and, for a picture, its file.
struct GraphAnswer {
    std::string error;
    Json fields = Json::object();
    std::filesystem::path picture;  // empty when the answer carries no picture
};

// How a share dialog ended.
struct ShareResult {
    std::string error;
    bool cancelled = false;
    std::string raw;  // the service's own account of the result
};

// What a limited login lets the application read of the player.
struct SocialProfile {
    std::string name, userId, email, imageUrl, birthday, ageRange, firstName, middleName, lastName, hometown,
        location, gender;
    std::vector<std::string> friendIds;
};

// The social login service. Its login state is its own: the application keeps no copy. Every answer comes on
// the main loop, in a later frame than the call that asked for it.
class SocialService {
public:
    virtual ~SocialService() = default;

    // Starts the service: `done` is told whether it came up; `onShown` is told false while the service's own
    // screens cover the application and true when it is shown again.
    virtual void initialise(std::function<void(bool ok)> done, std::function<void(bool shown)> onShown) = 0;
    virtual bool isInitialised() const = 0;
    virtual bool isLoggedIn() const = 0;
    // The current access token (empty when there is none). Handed to the cloud login and to nothing else.
    virtual Secret accessToken() const = 0;

    virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> done) = 0;
    virtual void logInWithPublishPermissions(const std::vector<std::string>& permissions,
                                             std::function<void(const SocialLoginResult&)> done) = 0;
    // A login with a tracking preference: classic (tracking on) or limited, with a nonce.
    virtual void logIn(bool tracking, const std::vector<std::string>& permissions, const std::string& nonce,
                       std::function<void(const SocialLoginResult&)> done) = 0;
    virtual void logOut() = 0;
    virtual void refreshAccessToken(std::function<void(const std::string& error)> done) = 0;
    virtual SocialProfile currentProfile() const = 0;

    // A GET of the graph API ("/me?fields=first_name", "/me/picture?...").
    virtual void graphRequest(const std::string& path, std::function<void(const GraphAnswer&)> done) = 0;
    virtual void shareLink(const std::string& url, const std::string& title, const std::string& description,
                           std::function<void(const ShareResult&)> done) = 0;
    virtual void logAppEvent(const std::string& name, double value,
                             const std::map<std::string, std::string>& parameters) = 0;
    // Tells the service the application is active.
    virtual void activateApp() = 0;
};

// The local social service: a made-up account whose outcomes and delays the settings give; it remembers a
// login across runs in a file of the data folder (never the token).
std::shared_ptr<SocialService> makeSocialService(Engine& engine, const SocialSettings& settings,
                                                 const std::filesystem::path& dataDir);

}  // namespace eng
