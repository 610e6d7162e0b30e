/*
 * Sends login, logout, token and picture requests to the same social service that FaceBookScripts
 * uses, and turns most outcomes into one log line. Each call looks the service up first and does
 * nothing without it. Callbacks that use this component check a watch on its node; those that only
 * log capture nothing and need none. Nothing here raises game events or writes the profile, so a
 * login made this way does not run the steps of FaceBookScripts::OnLoginResult.
 */
#include "services/FacebookManager.h"

#include <array>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "services/FaceBookScripts.h"

namespace {

eng::SocialService* Service() {
    return FaceBookScripts::Service();
}

// Puts the separator before every name but the first: "a" and "b" give "a, b". An empty list gives
// "none", so the log line never ends in a blank.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::string> FacebookManager::Permissions(std::uint32_t mask) {
    // The table's order decides the order of the result, whatever way the mask was put together: 9
    // (1 | 8) gives "public_profile", "user_age_range". PublishActions has no row, so bit 16 adds
    // no name, and a mask of 0 gives an empty list. A new Scope bit needs a row here and a larger
    // array size.
    static constexpr std::array<std::pair<Scope, const char*>, 7> kNames{{
        {PublicProfile, "public_profile"},
        {UserFriends, "user_friends"},
        {UserBirthday, "user_birthday"},
        {UserAgeRange, "user_age_range"},
        {UserLocation, "user_location"},
        {UserHometown, "user_hometown"},
        {UserGender, "user_gender"},
    }};
    std::vector<std::string> names;
    for (const auto& [bit, name] : kNames)
        if ((mask & bit) != 0) names.emplace_back(name);
    return names;
}

void FacebookManager::awake() {
    eng::SocialService* service = Service();
    if (!service) {
        eng::log().info("FacebookManager: no social service");
        return;
    }
    // FaceBookScripts may have started the service already; a second start is not asked for, and
    // nothing is logged then.
    if (service->isInitialised()) return;
    service->initialise(
        [life = node()->watch()](bool ok) {
            if (eng::expired(life)) return;
            const eng::SocialService* s = Service();
            std::string line = "FacebookManager: initialised ";
            line += ok ? "yes" : "no";
            line += ", logged in ";
            line += s && s->isLoggedIn() ? "yes" : "no";
            eng::log().info(line);
        },
        {});
}

void FacebookManager::CallFBLogin(LoginMode mode, std::uint32_t mask) {
    eng::SocialService* service = Service();
    if (!service) return;
    // Safe to dereference: a non-null Service() was reached through services.
    const eng::SocialSettings& app = eng::Engine::current().services->socialSettings;
    const bool classic = mode == LoginMode::Classic;
    service->logIn(classic, Permissions(mask), classic ? app.classicNonce : app.limitedNonce,
                   [this, mode, life = node()->watch()](const eng::SocialLoginResult& r) {
                       if (!eng::expired(life)) OnLoginResult(mode, r);
                   });
}

void FacebookManager::OnLoginResult(LoginMode mode, const eng::SocialLoginResult& result) {
    const bool classic = mode == LoginMode::Classic;
    std::string line = classic ? "FacebookManager: classic login: " : "FacebookManager: limited login: ";
    // The error is tested first, so a result that has both an error and the cancelled mark is
    // logged as an error.
    if (!result.error.empty())
        line += "error: " + result.error;
    else if (result.cancelled)
        line += "cancelled";
    else
        line += "granted " + Joined(result.grantedPermissions);
    eng::log().info(line);
    if (classic) return;
    // Reached by limited logins alone, but by failed and cancelled ones as well, so the old
    // texture is dropped whatever the outcome.
    LastResponseTexture.reset();
    // The limited login's profile is read as the service hands it; nothing of it is shown or kept.
    const eng::SocialService* service = Service();
    // Only whether a user id is present is used; the id itself does not go to the log.
    const bool profile = service && !service->currentProfile().userId.empty();
    eng::log().info(profile ? "FacebookManager: the limited login's profile is read; nothing of it is kept"
                            : "FacebookManager: no profile with the limited login");
}

void FacebookManager::GetPublicAction() {
    eng::SocialService* service = Service();
    if (!service) return;
    // Captures nothing of this component, so the answer may arrive after it is destroyed and is
    // still logged.
    service->logInWithPublishPermissions({"publish_actions"}, [](const eng::SocialLoginResult& r) {
        std::string line = "FacebookManager: publish login: ";
        line += !r.error.empty() ? "error: " + r.error
                : r.cancelled    ? "cancelled"
                                 : "granted " + Joined(r.grantedPermissions);
        eng::log().info(line);
    });
}

void FacebookManager::LogOut() {
    if (eng::SocialService* service = Service()) service->logOut();
}

void FacebookManager::AccessToken() {
    eng::SocialService* service = Service();
    if (!service) return;
    service->refreshAccessToken([](const std::string& error) {
        eng::log().info(error.empty() ? "FacebookManager: the access token is refreshed"
                                      : "FacebookManager: the access token is not refreshed: " + error);
    });
}

void FacebookManager::GetImage() {
    eng::SocialService* service = Service();
    if (!service) return;
    service->graphRequest("me/picture?type=square&height=128&width=128",
                          [this, life = node()->watch()](const eng::GraphAnswer& a) {
                              // Unlike FaceBookScripts::GetAvatar, a failed or empty answer leaves
                              // no log line; the image just stays as it was.
                              if (eng::expired(life) || !a.error.empty() || a.picture.empty()) return;
                              // The target is looked up when the answer comes, not when the
                              // request is made, so a ProfilePicture changed or gone in between is
                              // respected.
                              eng::Node* target = ProfilePicture.get();
                              if (auto* image = target ? target->get<eng::Image>() : nullptr)
                                  FaceBookScripts::ShowPicture(*image, a.picture);
                          });
}
