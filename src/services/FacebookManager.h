#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

namespace eng {
struct SocialLoginResult;
}

// A second way into the social login, for controls: classic and limited logins with a chosen set of
// permissions, the publish login, a token refresh and the profile picture. Nothing else in the game calls
// it; it lives beside FaceBookScripts and starts the service itself. Results go to the log (never the
// token).
class FacebookManager : public eng::Behaviour {
public:
    // The permissions of a login, one bit each.
    enum Scope : std::uint32_t {
        PublicProfile = 1,
        UserFriends = 2,
        UserBirthday = 4,
        UserAgeRange = 8,
        PublishActions = 16,  // no read permission: publishing has its own login (GetPublicAction)
        UserLocation = 32,
        UserHometown = 64,
        UserGender = 128,
    };
    enum class LoginMode { Classic, Limited };

    eng::NodeRef ProfilePicture;          // an image on screen, given the picture of GetImage
    eng::TexturePtr LastResponseTexture;  // cleared by every limited-login result

    // The permission names of a mask, in the order of the Scope bits.
    static std::vector<std::string> Permissions(std::uint32_t mask);

    // A login (classic: tracking on) with the permissions of `mask` and the mode's nonce.
    void CallFBLogin(LoginMode mode, std::uint32_t mask);
    void Login() { CallFBLogin(LoginMode::Classic, PublicProfile); }
    void LimitedLogin() { CallFBLogin(LoginMode::Limited, PublicProfile); }
    void LimitedLoginFriends() { CallFBLogin(LoginMode::Limited, PublicProfile | UserFriends); }
    void LimitedLoginBirthday() { CallFBLogin(LoginMode::Limited, PublicProfile | UserBirthday); }
    void LimitedLoginAgerange() { CallFBLogin(LoginMode::Limited, PublicProfile | UserAgeRange); }
    // The publish login (["publish_actions"]); its result to the log.
    void GetPublicAction();
    void LogOut();
    // Asks the service to refresh the token; the outcome to the log.
    void AccessToken();
    // Sets ProfilePicture to a 128 x 128 cut of the profile picture; without a picture, nothing.
    void GetImage();

protected:
    void awake() override;

private:
    void OnLoginResult(LoginMode mode, const eng::SocialLoginResult& result);
};
