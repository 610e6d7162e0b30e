/*
 * Mirrors the player's profile to the cloud service and reports how a full login ends. That login
 * has two steps, the login itself and then the load and merge of the stored copy; both share one
 * end flag with a real-time limit, so either success or failure is raised for it, not both. A
 * quiet login stops after the first step and raises no event. Uploads pass only while isLogin is
 * set and no copy is awaited.
 */
#include "services/PlayFabsManager.h"

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/services/Services.h"
#include "profile/ControlPlayerUser.h"
#include "services/AnswerOnce.h"
#include "services/FaceBookScripts.h"

namespace {

// How long a full login waits for the cloud's answers, in real seconds, before it counts as failed: the
// loading overlay is up meanwhile, and a service that never answers must not hold it up for good.
constexpr double kFullLoginSeconds = 60;

}  // namespace

// Only the instance that wins the claim installs the save hook; a later one returns first, so it
// neither receives saves nor replaces the first one's hook.
void PlayFabsManager::awake() {
    if (!eng::claimInstance(first_, this, eng::SecondInstance::Ignored, true)) return;
    // Every save of the profile hands its text here, for as long as the manager lives.
    if (ControlPlayerUser::Instance)
        ControlPlayerUser::Instance->cloudSave = [this, life = node()->watch()](const std::string& json) {
            // The hook is held by the profile object, which may outlive this node, so the watch is
            // checked before `this` is used.
            if (!eng::expired(life)) SavePlayerData(json);
        };
}

void PlayFabsManager::onDestroy() {
    // Compared before releaseInstance gives first_ up; an instance left aside must not clear the
    // hook that the first one installed.
    if (first_ == this && ControlPlayerUser::Instance) ControlPlayerUser::Instance->cloudSave = {};
    eng::releaseInstance(first_, this);
}

// Looked up anew for each request, so callers must handle null: there are no services, or no cloud
// service among them.
eng::CloudService* PlayFabsManager::Service() {
    const auto& services = eng::Engine::current().services;
    return services ? services->cloud.get() : nullptr;
}

void PlayFabsManager::Note(const eng::CloudError& error) {
    lastError_ = error.kind;
    eng::log().info("PlayFabsManager: " + error.describe());
}

// An empty return means only that the request was handed over; the outcome comes through the
// callback. The checks run before the timer is armed, so a login that cannot start leaves no timer
// behind.
std::string PlayFabsManager::StartLogin(bool full) {
    FaceBookScripts* fb = FaceBookScripts::Instance();
    if (!fb->IsInitialized()) return "the social service is not initialised";
    const eng::Secret token = fb->AccessToken();
    if (token.empty()) return "no access token";
    eng::CloudService* cloud = Service();
    if (!cloud) return "no cloud player service";
    // Set once the full login has ended, by its answers or by giving up on them; an answer after that is
    // ignored.
    const auto over = std::make_shared<bool>(false);
    if (full)
        eng::Engine::current().scheduler.afterUnscaled(
            kFullLoginSeconds,
            [this, over] {
                if (*over) return;
                *over = true;
                // Left set, this flag would hold back saves after a later quiet login, which does
                // not touch it.
                awaitingCloudCopy_ = false;
                eng::log().warning("PlayFabsManager: the cloud did not answer the login in time; it failed");
                Failed();
            },
            {node()->watch()});
    cloud->loginWithFacebook(
        token, true,
        AnswerOnce("PlayFabsManager: the cloud login", [this, full, over, life = node()->watch()](
                                                           const eng::CloudAnswer<eng::CloudLogin>& answer) {
            if (eng::expired(life)) return;
            // Only a full login can find this set: an answer at 61 s comes after the timer has
            // raised the failure at 60 s, and taking it would log the player in behind that event.
            if (*over) {
                eng::log().info("PlayFabsManager: the cloud login answered after it had failed; ignored");
                return;
            }
            if (!answer.ok()) {
                Note(*answer.error);
                if (!full) return;
                *over = true;
                eng::log().warning("PlayFabsManager: the cloud login failed");
                Failed();
                return;
            }
            // LoadCloudProfile sets awaitingCloudCopy_ within this same callback, so a full login
            // leaves no gap in which a save could be uploaded before the copy is awaited.
            isLogin = true;
            playerId_ = answer.value.playerId;
            eng::log().info("PlayFabsManager: logged in to the cloud as " + playerId_);
            // The same flag goes on to the load, so the limit covers both steps: a login answered
            // after 40 s leaves 20 s for the cloud copy.
            if (full) LoadCloudProfile(over);
        }));
    return {};
}

// Clearing isLogin also shuts off uploads, even when the login itself worked and only the load of
// the copy failed.
void PlayFabsManager::Failed() {
    isLogin = false;
    GameEvent::Instance()->LoginPlayfabsFailed.raise();
}

void PlayFabsManager::LoginWithFacebook() {
    if (const std::string why = StartLogin(true); !why.empty()) {
        // Every way out raises the failure: a login that never ends would leave the loading overlay up.
        eng::log().warning("PlayFabsManager: " + why + ", no cloud login");
        Failed();
    }
}

void PlayFabsManager::LoadCloudProfile(const std::shared_ptr<bool>& over) {
    eng::CloudService* cloud = Service();
    // This exit has to mark the end as well, or the timer would raise a second failure later.
    if (!cloud) {
        *over = true;
        Failed();
        return;
    }
    // Set before the request goes out: if the answer came during the call, setting it afterwards
    // would leave it on and hold back later saves.
    awaitingCloudCopy_ = true;
    cloud->getUserData(AnswerOnce(
        "PlayFabsManager: the cloud copy's load",
        [this, over,
         life = node()->watch()](const eng::CloudAnswer<std::map<std::string, std::string>>& answer) {
            if (eng::expired(life)) return;
            if (*over) {
                eng::log().info("PlayFabsManager: the cloud copy came after the login had failed; ignored");
                return;
            }
            *over = true;
            // Cleared before the merge, so a save made while merging is no longer held back.
            awaitingCloudCopy_ = false;
            if (!answer.ok()) {
                Note(*answer.error);
                eng::log().warning("Get player Failed");
                // The cloud copy may hold progress of another device: until it has been merged, a save must
                // not overwrite it, so the login counts as failed.
                Failed();
                return;
            }
            // An account with no copy yet, or an empty one, has nothing to merge and still counts
            // as a success.
            const auto data = answer.value.find(kDataKey);
            if (data != answer.value.end() && !data->second.empty() && ControlPlayerUser::Instance)
                ControlPlayerUser::Instance->MergeCloudCopy(data->second);
            GameEvent::Instance()->LoginPlayfabsAndGetUserSuccess.raise();
        }));
}

void PlayFabsManager::LoginWithFacebookNoUpdate() {
    if (isLogin) return;
    if (const std::string why = StartLogin(false); !why.empty())
        eng::log().info("PlayFabsManager: " + why + ", no quiet cloud login");
}

void PlayFabsManager::SavePlayerData(const std::string& json) {
    // A save while the cloud copy is on its way would replace another device's progress before it is
    // merged; the save after the merge sends the whole profile.
    if (!isLogin || awaitingCloudCopy_) return;
    eng::CloudService* cloud = Service();
    if (!cloud) return;
    cloud->updateUserData(
        {{kDataKey, json}},
        AnswerOnce("PlayFabsManager: an upload",
                   [this, life = node()->watch()](const eng::CloudAnswer<eng::Unit>& answer) {
                       if (eng::expired(life)) return;
                       if (answer.ok()) {
                           // Counts answers, so an upload still under way shows in neither
                           // counter.
                           ++uploadsSent_;
                           return;
                       }
                       ++uploadsFailed_;
                       Note(*answer.error);
                       eng::log().warning("save player failed");
                   }));
}

void PlayFabsManager::SendLeaderBoard(int score) {
    eng::CloudService* cloud = Service();
    if (!cloud) {
        eng::log().warning("PlayFabsManager: no cloud player service, GlobalLevel is not sent");
        return;
    }
    cloud->updatePlayerStatistics(
        kStatistic, score,
        AnswerOnce("PlayFabsManager: GlobalLevel",
                   [this, life = node()->watch()](const eng::CloudAnswer<eng::Unit>& answer) {
                       if (eng::expired(life)) return;
                       if (answer.ok())
                           eng::log().info("PlayFabsManager: GlobalLevel sent");
                       else
                           Note(*answer.error);
                   }));
}

void PlayFabsManager::GetLeaderboard() {
    eng::CloudService* cloud = Service();
    if (!cloud) return;
    cloud->getLeaderboard(kStatistic, 0, kLeaderboardCount,
                          AnswerOnce("PlayFabsManager: the leaderboard",
                                     [this, life = node()->watch()](
                                         const eng::CloudAnswer<std::vector<eng::LeaderboardEntry>>& answer) {
                                         if (eng::expired(life)) return;
                                         if (!answer.ok()) {
                                             Note(*answer.error);
                                             return;
                                         }
                                         for (const eng::LeaderboardEntry& e : answer.value) {
                                             // Position 0, player p7 and value 12 give "Pos 0 -id
                                             // p7 - start value12".
                                             std::string line = "Pos ";
                                             line += std::to_string(e.position);
                                             line += " -id ";
                                             line += e.playerId;
                                             line += " - start value";
                                             line += std::to_string(e.value);
                                             eng::log().info(line);
                                         }
                                     }));
}

// playerId_ keeps its text after a failed login, so the id is shown only while isLogin holds;
// lastError is null until an error has been noted, and a later success does not clear it.
eng::Json PlayFabsManager::DumpState() {
    const PlayFabsManager* m = first_;
    if (!m) return nullptr;
    eng::Json j{{"isLogin", m->isLogin}};
    if (m->isLogin) j["playerId"] = m->playerId_;
    j["uploads"] = {{"sent", m->uploadsSent_}, {"failed", m->uploadsFailed_}};
    j["lastError"] = m->lastError_.empty() ? eng::Json() : eng::Json(m->lastError_);
    if (const eng::CloudService* cloud = Service()) j["service"] = cloud->describe();
    return j;
}
