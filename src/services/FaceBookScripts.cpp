/*
 * Takes the player through the social login by way of the engine's service, one asynchronous step
 * after another: start, login, first name, and on request logout, picture and share. Answers to
 * requests come back in callbacks wrapped in AnswerOnce, and these first check a watch on a node,
 * because the object they would touch may be gone by then. Whether the player is logged in is
 * asked of the service each time, through Service(), which may be null. The state kept here is
 * small: the first name last read and whether this component holds the game clock still.
 */
#include "services/FaceBookScripts.h"

#include <algorithm>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "profile/ControlPlayerUser.h"
#include "services/AnswerOnce.h"

// Either link can be missing, the services or the social one among them. A non-null result
// therefore also proves that Engine::services exists, which FacebookSharefeed relies on when it
// reads socialSettings.
eng::SocialService* FaceBookScripts::Service() {
    const auto& services = eng::Engine::current().services;
    return services ? services->social.get() : nullptr;
}

bool FaceBookScripts::IsInitialized() const {
    const eng::SocialService* service = Service();
    return service && service->isInitialised();
}

eng::Secret FaceBookScripts::AccessToken() const {
    const eng::SocialService* service = Service();
    // A missing service and one that has not started both give an empty Secret, which
    // HasAccessToken reads as no token.
    return service && service->isInitialised() ? service->accessToken() : eng::Secret();
}

void FaceBookScripts::awake() {
    eng::SocialService* service = Service();
    if (!service) {
        eng::log().info("Couldn't initialize");
        return;
    }
    // FacebookManager::awake can start the same service, so it may already be up here. It is not
    // initialised a second time; the app activation, otherwise done in OnInitialized, is made
    // directly.
    if (service->isInitialised()) {
        service->activateApp();
        return;
    }
    // Taken before the request, so that both callbacks can tell whether this component still
    // exists before they use `this`.
    const auto life = node()->watch();
    service->initialise(AnswerOnce("FaceBookScripts: the start of the social service",
                                   [this, life](bool ok) {
                                       if (!eng::expired(life)) OnInitialized(ok);
                                   }),
                        [this, life](bool shown) {
                            if (!eng::expired(life)) OnHideUnity(shown);
                        });
}

void FaceBookScripts::OnInitialized(bool ok) {
    if (!ok) {
        eng::log().info("Couldn't initialize");
        return;
    }
    if (eng::SocialService* service = Service()) service->activateApp();
}

// Only a change gets past the first test. With holdsClock_ false, shown = false takes the hold; a
// second shown = false then equals !holdsClock_ and is dropped. Each hold is so matched by one
// release, however often the service repeats itself.
void FaceBookScripts::OnHideUnity(bool shown) {
    // The service's own screens cover the game: it stands still under them. The hold nests with the others
    // (an advertisement's), so whichever ends first leaves the game still under the other.
    if (shown == !holdsClock_) return;
    holdsClock_ = !shown;
    eng::Clock& clock = eng::Engine::current().clock;
    if (holdsClock_)
        clock.holdStill();
    else
        clock.releaseStill();
}

void FaceBookScripts::onDestroy() {
    // If the component goes while a screen covers the game, the later "shown" call is ignored as
    // expired and could not release the clock, so the hold is given back here.
    if (holdsClock_) eng::Engine::current().clock.releaseStill();
    holdsClock_ = false;
}

void FaceBookScripts::FBLogin() {
    eng::SocialService* service = Service();
    if (!service || service->isLoggedIn()) return;
    service->logInWithReadPermissions(
        {"public_profile"}, AnswerOnce("FaceBookScripts: the login",
                                       [this, life = node()->watch()](const eng::SocialLoginResult& r) {
                                           if (!eng::expired(life)) OnLoginResult(r);
                                       }));
}

void FaceBookScripts::OnLoginResult(const eng::SocialLoginResult& result) {
    if (!result.error.empty()) {
        eng::log().warning("FaceBookScripts: login failed: " + result.error);
        return;
    }
    // An answer without an error does not prove a login, so the service itself is asked before the
    // success event goes out.
    eng::SocialService* service = Service();
    if (!service || !service->isLoggedIn()) {
        eng::log().info("FaceBookScripts: the login ended without logging in");
        return;
    }
    // Raised before the name is requested: its listeners cannot count on a fresh firstName_ or
    // PlayerName. ReloadAllUI, at the end of OnFirstName, marks that moment.
    GameEvent::Instance()->FacebookLoginSuccess.raise();
    service->graphRequest("/me?fields=first_name",
                          AnswerOnce("FaceBookScripts: the first name",
                                     [this, life = node()->watch()](const eng::GraphAnswer& a) {
                                         if (!eng::expired(life)) OnFirstName(a);
                                     }));
}

void FaceBookScripts::OnFirstName(const eng::GraphAnswer& answer) {
    if (!answer.error.empty()) {
        eng::log().warning("FaceBookScripts: the first name cannot be read: " + answer.error);
        return;
    }
    // The peer's answer is checked: a missing or empty entry is an empty name, any other kind an error.
    std::string name;
    if (const auto it = answer.fields.find("first_name"); it != answer.fields.end() && !it->is_null()) {
        if (!it->is_string()) {
            eng::log().warning("FaceBookScripts: the first name in the answer is not a text");
            return;
        }
        // A name of 50 characters keeps its first 40; a shorter one stays whole.
        name = std::string(eng::utf8Prefix(it->get<std::string>(), kMaxFirstName));
    }
    firstName_ = name;
    // Set for an empty name too, so that DumpState can tell an empty name ("") from none read yet
    // (null).
    readFirstName_ = true;
    // Without a profile object the name stays in firstName_ alone, and the interface is still told
    // to reload.
    if (ControlPlayerUser* owner = ControlPlayerUser::Instance) {
        owner->player.PlayerName = name;
        owner->SaveData();
    }
    GameEvent::Instance()->ReloadAllUI.raise();
}

void FaceBookScripts::CallLogout() {
    if (eng::SocialService* service = Service()) service->logOut();
    // Started even without a service: the loop in the routine then ends at once and the logout
    // event is raised all the same.
    startRoutine(LogoutRoutine());
}

eng::Routine FaceBookScripts::LogoutRoutine() {
    // Polls once a frame until the service no longer reports a login. The service is looked up
    // again after each wait, so no pointer to it is carried from one frame to the next.
    for (eng::SocialService* service = Service(); service && service->isLoggedIn(); service = Service()) {
        eng::log().info("Logging Out");
        co_await eng::nextFrame();
    }
    eng::log().info("Logout Successful");
    GameEvent::Instance()->FacebookLogoutuccess.raise();
}

// The watch is on the image's node, not on this component's: the callback uses nothing but the
// image reference, which must not be touched once that node is gone.
void FaceBookScripts::GetAvatar(eng::Image& image) {
    eng::SocialService* service = Service();
    if (!service) {
        eng::log().warning("FaceBookScripts: no social service, no profile picture");
        return;
    }
    service->graphRequest(
        kPicturePath,
        AnswerOnce("FaceBookScripts: the profile picture", [&image, life = image.node()->watch()](
                                                               const eng::GraphAnswer& a) {
            if (eng::expired(life)) return;
            if (!a.error.empty()) {
                eng::log().warning("FaceBookScripts: the profile picture cannot be had: " + a.error);
                return;
            }
            if (a.picture.empty()) {
                eng::log().warning("FaceBookScripts: the answer carries no profile picture");
                return;
            }
            if (!ShowPicture(image, a.picture))
                eng::log().warning("FaceBookScripts: the profile picture cannot be read");
        }));
}

bool FaceBookScripts::ShowPicture(eng::Image& image, const std::filesystem::path& file) {
    eng::Renderer* renderer = eng::Engine::current().renderer.get();
    eng::TexturePtr picture = renderer ? renderer->textures().image(file) : nullptr;
    // A placeholder texture counts as a failed load. The test stands before the first change to
    // the image, which is what keeps the old picture on failure.
    if (!picture || picture->placeholder()) return false;
    image.texture = picture;
    // The cut never reaches past the picture's edge: 200 x 100 gives a source of 128 x 100, and 64
    // x 64 stays 64 x 64.
    image.source = {0, 0, std::min(128.0f, picture->size().x), std::min(128.0f, picture->size().y)};
    return true;
}

void FaceBookScripts::FacebookSharefeed() {
    eng::SocialService* service = Service();
    if (!service) {
        eng::log().warning("FaceBookScripts: no social service, nothing to share on");
        return;
    }
    const std::string link = eng::Engine::current().services->socialSettings.shareLink;
    service->shareLink(link, "share", "share mess",
                       AnswerOnce("FaceBookScripts: the share dialog",
                                  [this, life = node()->watch()](const eng::ShareResult& r) {
                                      if (!eng::expired(life)) OnShare(r);
                                  }));
}

void FaceBookScripts::OnShare(const eng::ShareResult& result) {
    SpentCoins(2, "sharelink");
    if (!result.error.empty())
        eng::log().warning("FaceBookScripts: share failed: " + result.error);
    else
        eng::log().info("FaceBookScripts: share result: " + result.raw);
}

// Reports an event and nothing more: no coin balance changes here. The share dialog sends 2 coins
// under "sharelink".
void FaceBookScripts::SpentCoins(int coins, const std::string& item) {
    if (eng::SocialService* service = Service())
        service->logAppEvent("fb_mobile_spent_credits", static_cast<double>(coins),
                             {{"fb_content_id", item}});
}

eng::Json FaceBookScripts::DumpState() {
    const FaceBookScripts* self = eng::Engine::current().scenes.findBehaviour<FaceBookScripts>();
    if (!self) return nullptr;
    // Checked apart from `self`, since the component can exist in a run that has no social
    // service.
    const eng::SocialService* service = Service();
    eng::Json state{{"initialised", self->IsInitialized()},
                    {"loggedIn", service && service->isLoggedIn()},
                    {"hasToken", self->HasAccessToken()}};
    state["firstName"] = self->readFirstName_ ? eng::Json(self->firstName_) : eng::Json(nullptr);
    return state;
}
