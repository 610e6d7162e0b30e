/*
 * Plays the part of an online social account, with outcomes and delays taken from the settings.
 * Calls that take a callback answer through post(), which ties the wait to the life of the
 * service, and tell(), which may repeat the answer. Login and share also put up a numbered screen:
 * the back key or the timer closes it, and whichever comes first gives the answer. A remembered
 * login is read at construction, but isLoggedIn() stays false until initialise() has succeeded.
 */
#include "platform/services/LocalSocial.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/storage/FileWrite.h"
#include "platform/storage/Json.h"

namespace eng {

namespace {

// rfind from position 0 can match only at the start, so the rest of the text is not searched.
bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The question mark is part of the match: "me/picture?width=50" is a picture path, "me/picture"
// alone is not.
bool isPicturePath(const std::string& path) {
    return startsWith(path, "/me/picture?") || startsWith(path, "me/picture?");
}

}  // namespace

LocalSocial::LocalSocial(Engine& engine, const SocialSettings& settings, std::filesystem::path loginFile,
                         std::filesystem::path eventsFile)
    : engine_(engine),
      settings_(settings),
      loginFile_(std::move(loginFile)),
      eventsFile_(std::move(eventsFile)) {
    // Runs after the initialisers because it needs the file path, and the engine's log if the file
    // is damaged.
    recall();
}

LocalSocial::~LocalSocial() {
    // Killing the token first stops posted work that captured this. If a screen is still up, the
    // keys then go back to their earlier owner, since no closeScreen will follow.
    life_.kill();
    if (screenUp_ && engine_.input) engine_.input->keyCapture = std::move(keysBefore_);
}

void LocalSocial::post(double seconds, std::function<void()> fn) {
    engine_.scheduler.afterUnscaled(seconds, std::move(fn), {life_.watch()});
}

void LocalSocial::tell(std::function<void()> answer) {
    // The first answer is given before the function is moved into the second post; the other way
    // round, an empty function would be called.
    answer();
    if (settings_.answerTwice) post(settings_.secondAnswerSeconds, std::move(answer));
}

int LocalSocial::openScreen(std::function<void()> closedByBack) {
    screenUp_ = true;
    // The number tells this screen from later ones. If screen 1 is closed by the back key and
    // screen 2 opens, the timer of screen 1 still calls closeScreen(1), which fails because
    // screens_ is 2, and screen 2 stays up.
    const int screen = ++screens_;
    closedByBack_ = std::move(closedByBack);
    shown(false);
    if (engine_.input) {
        keysBefore_ = engine_.input->keyCapture;
        engine_.input->keyCapture = [this, screen, life = life_.watch()](const std::string& key) {
            // The token is tested first, because the other two conditions read members through
            // this.
            if (expired(life) || !screenUp_ || screens_ != screen) return false;
            if (key == "escape")
                post(0, [this, screen] {
                    // closeScreen clears closedByBack_, so it is copied beforehand. If the timer
                    // closed the screen in the meantime, closeScreen answers false and no
                    // cancellation is sent.
                    const std::function<void()> cancelled = closedByBack_;
                    if (closeScreen(screen) && cancelled) cancelled();
                });
            // Other keys are claimed too, so that none reaches the game under the screen.
            return true;
        };
    }
    return screen;
}

// The state is settled before the handlers hear shown(true), so a handler that starts a new login
// finds no screen up.
bool LocalSocial::closeScreen(int screen) {
    if (!screenUp_ || screen != screens_) return false;
    screenUp_ = false;
    closedByBack_ = {};
    if (engine_.input) engine_.input->keyCapture = std::exchange(keysBefore_, {});
    shown(true);
    return true;
}

void LocalSocial::shown(bool shown) {
    // Works on a copy, because a handler may call initialise with another onShown, and growing the
    // vector during the loop would invalidate it.
    const auto handlers = shownHandlers_;
    for (const auto& handler : handlers)
        if (handler) handler(shown);
}

// The handler is added on each call that brings one, even when the service is already up. Calls
// made during the wait join waiting_ and share one outcome. After a failure initialising_ is false
// again, so a later call starts a new attempt.
void LocalSocial::initialise(std::function<void(bool ok)> done, std::function<void(bool shown)> onShown) {
    if (onShown) shownHandlers_.push_back(std::move(onShown));
    if (initialised_) {
        post(0, [this, done = std::move(done)] {
            if (!done) return;
            tell([done] { done(true); });
        });
        return;
    }
    waiting_.push_back(std::move(done));
    if (initialising_) return;
    initialising_ = true;
    post(settings_.initialiseSeconds, [this] {
        initialising_ = false;
        initialised_ = settings_.initialise;
        if (!initialised_) engine_.log.warning("social: the service does not come up (social.initialise)");
        // The list is taken out first, so a callback that calls initialise again adds to a fresh
        // list and not to the one being walked.
        const auto waiting = std::move(waiting_);
        waiting_.clear();
        for (const auto& fn : waiting) {
            if (!fn) continue;
            // The outcome is captured by value, so a second answer repeats the first whatever has
            // happened since.
            tell([fn, ok = initialised_] { fn(ok); });
        }
    });
}

Secret LocalSocial::accessToken() const {
    if (!isLoggedIn()) return {};
    if (!settings_.accessToken.empty()) return Secret(settings_.accessToken);
    // The token depends only on the user id, so it is the same in every run: user id "42" gives
    // "local-token-42". LocalCloud names account files by the token's digest, so a stable token
    // leads back to the same account.
    std::string made = "local-token-";
    made += settings_.userId;
    return Secret(std::move(made));
}

void LocalSocial::login(const std::vector<std::string>& permissions,
                        std::function<void(const SocialLoginResult&)> done) {
    // Refusals are posted as well, so done is called from the scheduler as it is for a real
    // answer. They put up no screen and leave the login as it was.
    const auto answer = [this, done](SocialLoginResult result) {
        post(0, [this, done, result = std::move(result)] {
            if (!done) return;
            tell([done, result] { done(result); });
        });
    };
    if (!initialised_) return answer({"the social service is not initialised", false, {}});
    if (screenUp_) return answer({"a login or share screen is already up", false, {}});
    const int screen = openScreen([this, done] {
        SocialLoginResult result;
        result.cancelled = true;
        if (!done) return;
        tell([done, result] { done(result); });
    });
    post(settings_.loginSeconds, [this, screen, permissions, done] {
        // On success the screen is down and the handlers have heard shown(true) before done is
        // called.
        if (!closeScreen(screen)) return;  // the back key closed it first
        SocialLoginResult result;
        if (settings_.login == "error") {
            result.error = "the login failed (social.login is \"error\")";
        } else if (settings_.login == "cancelled") {
            result.cancelled = true;
        } else {
            // Any setting other than "error" and "cancelled" logs in. Permissions add up over
            // logins: with "a" granted, asking for "a" and "b" leaves "a", "b", and the result
            // lists both, not just the new one.
            loggedIn_ = true;
            for (const std::string& p : permissions)
                if (std::find(permissions_.begin(), permissions_.end(), p) == permissions_.end())
                    permissions_.push_back(p);
            result.grantedPermissions = permissions_;
            remember();
        }
        if (!done) return;
        tell([done, result] { done(result); });
    });
}

void LocalSocial::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const SocialLoginResult&)> done) {
    login(permissions, std::move(done));
}

void LocalSocial::logInWithPublishPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const SocialLoginResult&)> done) {
    login(permissions, std::move(done));
}

// The tracking flag and the nonce have no effect here; all three public logins share the same path
// and the same outcome.
void LocalSocial::logIn(bool, const std::vector<std::string>& permissions, const std::string&,
                        std::function<void(const SocialLoginResult&)> done) {
    login(permissions, std::move(done));
}

void LocalSocial::logOut() {
    // A real service takes a moment: the player is logged out a frame or two later.
    post(0, [this] {
        post(0, [this] {
            // A second logOut posted before the first took effect ends here, without writing the
            // file again. Until this point isLoggedIn() still answers true.
            if (!loggedIn_) return;
            loggedIn_ = false;
            permissions_.clear();
            remember();
        });
    });
}

void LocalSocial::refreshAccessToken(std::function<void(const std::string& error)> done) {
    // The outcome is fixed when the call is made; a logout during the wait does not alter it. The
    // token itself does not change.
    const std::string error = !initialised_ ? "the social service is not initialised"
                              : !loggedIn_  ? "no access token to refresh"
                                            : "";
    post(settings_.graphSeconds, [this, done = std::move(done), error] {
        if (!done) return;
        tell([done, error] { done(error); });
    });
}

// Without a login the profile comes back empty. There is no separate full name, so the first name
// serves for both.
SocialProfile LocalSocial::currentProfile() const {
    SocialProfile profile;
    if (!isLoggedIn()) return profile;
    profile.name = settings_.firstName;
    profile.firstName = settings_.firstName;
    profile.userId = settings_.userId;
    return profile;
}

void LocalSocial::graphRequest(const std::string& path, std::function<void(const GraphAnswer&)> done) {
    post(settings_.graphSeconds, [this, path, done = std::move(done)] {
        GraphAnswer answer;
        // The login is checked when the answer is due, unlike in refreshAccessToken, so a logout
        // during the wait gives "not logged in". The forced error comes before the path is looked
        // at.
        if (!isLoggedIn())
            answer.error = "not logged in";
        else if (settings_.graph == "error")
            answer.error = "the graph request failed (social.graph is \"error\")";
        else if (path == "/me?fields=first_name" || path == "me?fields=first_name")
            answer.fields = Json{{"first_name", settings_.firstName}};
        else if (isPicturePath(path))
            answer.picture = settings_.picture;
        else
            answer.error = "unknown graph path";
        if (!done) return;
        tell([done, answer] { done(answer); });
    });
}

// Sharing needs an initialised service but no login. The title and description are not used.
void LocalSocial::shareLink(const std::string& url, const std::string&, const std::string&,
                            std::function<void(const ShareResult&)> done) {
    const auto answer = [this, done](ShareResult result) {
        post(0, [this, done, result = std::move(result)] {
            if (!done) return;
            tell([done, result] { done(result); });
        });
    };
    if (!initialised_) return answer({"the social service is not initialised", false, ""});
    if (screenUp_) return answer({"a login or share screen is already up", false, ""});
    const int screen = openScreen([this, done] {
        ShareResult result;
        result.cancelled = true;
        if (!done) return;
        tell([done, result] { done(result); });
    });
    post(settings_.shareSeconds, [this, screen, url, done] {
        if (!closeScreen(screen)) return;  // the back key closed it first
        ShareResult result;
        if (settings_.share == "error")
            result.error = "the share failed (social.share is \"error\")";
        else if (settings_.share == "cancelled")
            result.cancelled = true;
        // raw is filled for the error and cancelled settings too, with posted false; a share
        // closed by the back key does not get this text.
        result.raw = Json{{"url", url}, {"posted", settings_.share == "success"}}.dump();
        if (!done) return;
        tell([done, result] { done(result); });
    });
}

void LocalSocial::logAppEvent(const std::string& name, double value,
                              const std::map<std::string, std::string>& parameters) {
    Json line{{"name", name}, {"value", value}, {"params", Json::object()}};
    for (const auto& [key, text] : parameters) line["params"][key] = text;
    std::ofstream out(eventsFile_, std::ios::binary | std::ios::app);
    // Without indentation dump escapes line breaks inside texts, so an event takes exactly one
    // line. Invalid UTF-8 is replaced where the default handler would throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Output is buffered, so a full disk may show only on the flush that close makes; the state is
    // therefore tested afterwards. It also covers a file that never opened.
    out.close();
    const bool written = !out.fail();
    if (!written && !eventsFailing_)
        engine_.log.warning("social: cannot append to " + eventsFile_.string() +
                            "; app events are lost until it works");
    eventsFailing_ = !written;
}

void LocalSocial::activateApp() {
    engine_.log.info("social: the application is active");
}

// A failed write is only logged: the login holds in memory for this run, and the next change tries
// the file again.
void LocalSocial::remember() {
    const Json state{{"loggedIn", loggedIn_}, {"permissions", permissions_}};
    if (const std::string error = writeFileAtomically(loginFile_, state.dump()); !error.empty())
        engine_.log.warning("social: cannot remember the login in " + loginFile_.string() + ": " + error);
}

void LocalSocial::recall() {
    const std::optional<std::string> text = readFile(loginFile_);
    if (!text) return;
    try {
        const Json state = parseJson(*text);
        if (!state.is_object()) throw JsonError("", "not an object");
        const auto loggedIn = state.find("loggedIn");
        if (loggedIn == state.end() || !loggedIn->is_boolean())
            throw JsonError("loggedIn", "not true or false");
        // Collected in a local list, so a bad entry cannot leave half the permissions in place.
        // The member may be missing, which means none were granted, whereas loggedIn is required.
        std::vector<std::string> permissions;
        if (const auto list = state.find("permissions"); list != state.end()) {
            if (!list->is_array()) throw JsonError("permissions", "not a list");
            for (const Json& p : *list) {
                if (!p.is_string()) throw JsonError("permissions", "not a list of texts");
                permissions.push_back(p.get<std::string>());
            }
        }
        loggedIn_ = loggedIn->get<bool>();
        // Permissions count only with a login, so any listed beside a false loggedIn are dropped.
        permissions_ = loggedIn_ ? std::move(permissions) : std::vector<std::string>{};
    } catch (const JsonError& e) {
        engine_.log.warning("social: " + loginFile_.string() + " cannot be read (" + e.what() + "), " +
                            keepDamaged(loginFile_) + "; logged out");
        loggedIn_ = false;
        permissions_.clear();
    }
}

std::shared_ptr<SocialService> makeSocialService(Engine& engine, const SocialSettings& settings,
                                                 const std::filesystem::path& dataDir) {
    return std::make_shared<LocalSocial>(engine, settings, dataDir / "social.json",
                                         dataDir / "social-events.jsonl");
}

}  // namespace eng
