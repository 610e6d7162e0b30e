/*
 * Sends named events to the analytics service, brings one remote setting into the player's profile
 * and measures how long the player was away. awake starts two independent paths: the dependency
 * check, which settles firebaseReady and then Inited, and the come-back check three seconds later.
 * SendEvent starts a routine on the current Instance that waits for Inited and then either logs
 * and records the event or drops it. The flags are static, so they survive the replacement of one
 * object by another and are cleared when the current one is destroyed.
 */
#include "services/Analytics.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/services/Services.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "services/AnswerOnce.h"

namespace {

// The default is registered and the fetched value read under this same key.
constexpr const char* kAdsInterDelay = "ads_inter_delay";

// Local time as 100-nanosecond ticks since 0001-01-01 00:00, the form "LastLoginTime" is stored in.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// The factor is right only while LocalTime counts milliseconds: one second is 1,000 counts and
// 10,000,000 ticks.
std::int64_t Ticks(eng::LocalTime t) {
    constexpr std::chrono::local_days kFirstDay{std::chrono::year{1} / 1 / 1};
    return (t - kFirstDay).count() * kTicksPerMillisecond;
}

// Accepts a whole number with blanks or tabs around it and throws on anything else;
// checkAndSendEventLocalPush catches. " 42 " gives 42, while "42x" stops at the x and is refused.
std::int64_t ParseTicks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    // Text that is empty or all blanks has no first position, and substr would throw its own error
    // for it. The empty view leads to the "not a whole number" message instead.
    const std::string_view digits = first == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(text).substr(first, last - first + 1);
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("LastLoginTime '" + shown + "' is beyond a 64-bit number");
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("LastLoginTime '" + shown + "' is not a whole number");
    // A minus sign parses, so negatives are refused here. The bounds also keep the caller's
    // subtraction of two tick counts within 64 bits.
    if (ticks < 0 || ticks > kMaxTicks)
        throw std::out_of_range("LastLoginTime " + shown + " is not a tick count of the years 1 to 9999");
    return ticks;
}

}  // namespace

void Analytics::awake() {
    // Read before the claim, which puts this object into Instance.
    Analytics* previous = Instance;
    eng::claimInstance(Instance, this, eng::SecondInstance::Replaces, true);
    if (previous && previous != this) sent = std::move(previous->sent);

    eng::Engine& engine = eng::Engine::current();
    eng::Services* services = engine.services.get();
    eng::Watch life = node()->watch();
    eng::after(3, [this] { checkAndSendEventLocalPush(); }, {life});
    if (!services || !services->analytics) {
        engine.log.error("Analytics: no analytics service");
        // Inited is set even without a service, so that waiting event routines wake up and end
        // instead of waiting for the whole run.
        eng::after(1, [] { Inited = true; }, {life});
        return;
    }
    services->analytics->checkDependencies(
        AnswerOnce("Analytics: the dependency check", [this, life, services](const std::string& answer) {
            // The answer can arrive after the node is gone, and the code below uses this.
            if (eng::expired(life)) return;
            if (answer == "available") {
                FirebaseInstance = services->analytics.get();
                firebaseReady = true;
                InitRemoteConfig();
            } else {
                eng::log().error("Analytics: the analytics services cannot run: " + answer);
                firebaseReady = false;
            }
            // Set on both outcomes, and after firebaseReady, so a routine that leaves its wait
            // finds the result already settled.
            eng::after(1, [] { Inited = true; }, {life});
        }));
}

void Analytics::onDestroy() {
    // An object that was replaced must not clear the flags its successor is using.
    if (Instance != this) return;
    eng::releaseInstance(Instance, this);
    // The run is over: the next one starts afresh.
    Inited = firebaseReady = false;
    FirebaseInstance = nullptr;
    wasSendEvent3DInThisSession = wasSendEvent7DInThisSession = false;
}

void Analytics::InitRemoteConfig() {
    eng::RemoteConfig* config = eng::Engine::current().services->remoteConfig.get();
    if (!config) return;
    // Registered before the fetch because getInt is read whatever the outcome was, including
    // cancelled and faulted.
    defaults[kAdsInterDelay] = defaultValueAdsDelay;
    config->setDefaults(defaults);
    eng::Watch life = node()->watch();
    config->fetch(0,
                  AnswerOnce("Analytics: the remote config fetch", [config, life](eng::FetchOutcome outcome) {
                      if (eng::expired(life)) return;
                      config->activate();
                      eng::Log& log = eng::log();
                      if (outcome == eng::FetchOutcome::Cancelled)
                          log.info("Analytics: the remote config fetch was cancelled");
                      else if (outcome == eng::FetchOutcome::Faulted)
                          log.info("Analytics: the remote config fetch faulted");
                      else
                          log.info("Analytics: the remote config fetch completed");
                      // Narrowing example: 4294967326, which is 2^32 + 30, is stored as 30.
                      const std::int64_t value = config->getInt(kAdsInterDelay);
                      // The low 32 bits, as the profile keeps it.
                      const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
                      if (ControlPlayerUser::Instance)
                          ControlPlayerUser::Instance->player.ads_inter_delay = low;
                  }));
}

void Analytics::SendEvent(const std::string& evt, const std::vector<std::string>& param) {
    if (!Instance) {
        eng::log().warning("Analytics: no analytics object, event " + evt + " dropped");
        return;
    }
    Instance->startRoutine(Instance->SendEventRoutine(evt, param));
}

// The parameters are taken by value because the routine may still be waiting when the caller's
// strings are gone.
eng::Routine Analytics::SendEventRoutine(std::string evt, std::vector<std::string> param) {
    while (!Inited) co_await eng::nextFrame();
    if (!firebaseReady || !FirebaseInstance) co_return;
    std::vector<std::pair<std::string, std::string>> params;
    // Each step needs a complete pair: with three elements only i = 1 runs, pairing the first two,
    // and the third is left out.
    for (std::size_t i = 1; i < param.size(); i += 2) params.emplace_back(param[i - 1], param[i]);
    FirebaseInstance->logEvent(evt, params);
    sent.push_back({std::move(evt), std::move(params)});
}

void Analytics::SendCompleteMapEvent(const std::string& mapName) {
    SendEvent("amount_user_lv_completed", {"level_complete", mapName});
}

void Analytics::SendGameLoose(const std::string& mapName) {
    SendEvent("amount_user_lv_loose", {"level_show_Loose", mapName});
}

void Analytics::checkAndSendEventLocalPush() {
    eng::Engine& engine = eng::Engine::current();
    eng::Prefs& prefs = *engine.prefs;
    const std::int64_t now = Ticks(engine.culture->now());
    if (prefs.getInt("WasSetTime") != 0) {
        try {
            // A missing entry falls back to now, which makes the gap zero and sends nothing.
            const std::int64_t last = ParseTicks(prefs.getString("LastLoginTime", std::to_string(now)));
            // Whole days, rounded down: 71 hours give 2 and send nothing, 72 hours give 3. A clock
            // set back gives zero or less and sends nothing either.
            const std::int64_t days = (now - last) / kTicksPerDay;
            if (days > 2 && !wasSendEvent3DInThisSession) {
                wasSendEvent3DInThisSession = true;
                SendEvent("notification_comeback_3days", {});
            }
            // Not an alternative to the test above: a gap of seven days sends both events, as far
            // as neither has gone out in this run.
            if (days > 6 && !wasSendEvent7DInThisSession) {
                wasSendEvent7DInThisSession = true;
                SendEvent("notification_comeback_7days", {});
            }
        } catch (const std::exception& e) {
            // An unreadable time costs only this one check, since the line at the end stores a
            // good one for the next start.
            engine.log.info(std::string("Check time error: ") + e.what());
        }
    } else {
        prefs.setInt("WasSetTime", 1);
    }
    // Written last on every path, because the gap is measured against the value it overwrites.
    prefs.setString("LastLoginTime", std::to_string(now));
}
