#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/Secret.h"
#include "platform/scene/Instance.h"
#include "platform/storage/Json.h"

namespace eng {
class Image;
class SocialService;
struct GraphAnswer;
struct ShareResult;
struct SocialLoginResult;
}  // namespace eng

// The social login, over the engine's social service (Engine::services->social): starts the service, logs
// in and out, reads the first name into the profile, loads the profile picture, offers the share dialog and
// reports app events. It keeps no copy of the login state: the service's is the one. It tells the game over
// the event hub (FacebookLoginSuccess, FacebookLogoutuccess, ReloadAllUI). Made with the first scene, kept
// across scene loads.
class FaceBookScripts : public eng::SceneSingleton<FaceBookScripts> {
public:
    // The request of the profile picture, a square of 128 pixels.
    static constexpr const char* kPicturePath = "/me/picture?type=square&height=128&width=128";
    // The longest first name kept, in characters: a longer answer is cut there.
    static constexpr std::size_t kMaxFirstName = 40;

    // What the state dump shows of it: whether the service is up, logged in and holds a token (never the
    // token), and the first name last read; null while there is none.
    static eng::Json DumpState();

    // A login with the permission "public_profile", unless the player is logged in already. Logged in, it
    // raises FacebookLoginSuccess, then reads the first name into the profile and raises ReloadAllUI.
    void FBLogin();
    // Logs out; once the service reports the player logged out, FacebookLogoutuccess.
    void CallLogout();
    // Sets the image to the profile picture, a 128 x 128 cut of it from its corner; an error to the log.
    void GetAvatar(eng::Image& image);
    // The share dialog for the game's link; its end is logged and counted as spent coins.
    void FacebookSharefeed();
    // The app event "fb_mobile_spent_credits" of `coins`, for `item`.
    void SpentCoins(int coins, const std::string& item);

    bool IsInitialized() const;
    bool HasAccessToken() const { return !AccessToken().empty(); }
    // The current access token, for the cloud login and nothing else (empty when there is none).
    eng::Secret AccessToken() const;

    // The engine's social service; null when the run has none.
    static eng::SocialService* Service();
    // Shows a picture file on the image, a 128 x 128 cut from its corner (a smaller picture whole). False
    // when the file cannot be read as a picture (the image is left as it was).
    static bool ShowPicture(eng::Image& image, const std::filesystem::path& file);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void OnInitialized(bool ok);
    void OnHideUnity(bool shown);
    void OnLoginResult(const eng::SocialLoginResult& result);
    void OnFirstName(const eng::GraphAnswer& answer);
    void OnShare(const eng::ShareResult& result);
    eng::Routine LogoutRoutine();

    bool readFirstName_ = false;  // a first name was read in this run
    std::string firstName_;       // the first name last read
    bool holdsClock_ = false;     // a screen of the service covers the game, which stands still
};
