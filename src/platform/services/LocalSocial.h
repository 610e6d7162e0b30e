#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialService.h"

namespace eng {

class Engine;

// The local social service: a made-up account (the settings' user id and first name) whose answers come
// after the settings' delays, in real seconds, on the main loop. Its login screens are not drawn: while one
// is "up" (from the login or share call to its answer) the service tells onShown(false), then onShown(true).
// A screen up owns the keys, as the service's own screen on a phone does: the back key closes it, and the
// call answers as cancelled.
//
// The login is remembered across runs in a file of the data folder (logged in or not, and the permissions
// granted; never the token), written whole or not at all. App events are appended to a second file, one
// JSON line each: {"name": ..., "value": ..., "params": {...}}.
//
// Nothing is answered once the service is gone. With the settings' answerTwice, every answer comes a second
// time, secondAnswerSeconds after the first, as a faulty service may tell it.
class LocalSocial : public SocialService {
public:
    LocalSocial(Engine& engine, const SocialSettings& settings, std::filesystem::path loginFile,
                std::filesystem::path eventsFile);
    ~LocalSocial() override;

    void initialise(std::function<void(bool ok)> done, std::function<void(bool shown)> onShown) override;
    bool isInitialised() const override { return initialised_; }
    bool isLoggedIn() const override { return initialised_ && loggedIn_; }
    Secret accessToken() const override;

    void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    void logInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     std::function<void(const SocialLoginResult&)> done) override;
    void logIn(bool tracking, const std::vector<std::string>& permissions, const std::string& nonce,
               std::function<void(const SocialLoginResult&)> done) override;
    void logOut() override;
    void refreshAccessToken(std::function<void(const std::string& error)> done) override;
    SocialProfile currentProfile() const override;

    void graphRequest(const std::string& path, std::function<void(const GraphAnswer&)> done) override;
    void shareLink(const std::string& url, const std::string& title, const std::string& description,
                   std::function<void(const ShareResult&)> done) override;
    void logAppEvent(const std::string& name, double value,
                     const std::map<std::string, std::string>& parameters) override;
    void activateApp() override;

    // The permissions the remembered login granted (empty while logged out).
    const std::vector<std::string>& permissions() const { return permissions_; }

private:
    // Runs fn on the main loop after `seconds` of real time, unless the service is gone by then.
    void post(double seconds, std::function<void()> fn);
    // Gives an answer now, and once more `secondAnswerSeconds` later when the settings ask for answers twice.
    void tell(std::function<void()> answer);
    // Tells every onShown handler whether the game is shown.
    void shown(bool shown);
    // A login or share screen comes up over the game and takes the keys; closedByBack answers the call when
    // the back key closes it. Answers the screen's number.
    int openScreen(std::function<void()> closedByBack);
    // Takes that screen down, giving the keys back; false when it is no longer up (closed already).
    bool closeScreen(int screen);
    void login(const std::vector<std::string>& permissions,
               std::function<void(const SocialLoginResult&)> done);
    void remember();
    void recall();

    Engine& engine_;
    SocialSettings settings_;
    std::filesystem::path loginFile_, eventsFile_;
    bool initialising_ = false, initialised_ = false;
    std::vector<std::function<void(bool)>> waiting_;
    std::vector<std::function<void(bool)>> shownHandlers_;
    bool loggedIn_ = false;
    std::vector<std::string> permissions_;
    bool screenUp_ = false;  // a login or share screen covers the game
    int screens_ = 0;        // screens opened, the last one's number
    std::function<void()> closedByBack_;
    std::function<bool(const std::string&)> keysBefore_;  // the keys' owner under the screen
    bool eventsFailing_ = false;
    LifeToken life_;
};

}  // namespace eng
