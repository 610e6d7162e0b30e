#pragma once
// Runs of the game with a services file: the house advertisements switched on with made-up keys, and the
// analytics and remote-configuration settings a test asks for.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "services/AppLovinAdsManager.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace servicestest {

using Json = nlohmann::ordered_json;

inline const std::string kSdkKey = std::string(43, 'k') + std::string(43, '_');
inline const std::string kInterstitial = "00000000000000a1";
inline const std::string kBanner = "00000000000000b2";
inline const std::string kRewarded = "00000000000000c3";

// The advertising section with the keys, quick to start and to load, and `extra` over it.
inline Json Advertising(const Json& extra = Json::object()) {
    Json ad{{"keys",
             {{"sdkKey", kSdkKey},
              {"interstitial", kInterstitial},
              {"banner", kBanner},
              {"rewarded", kRewarded}}},
            {"initialiseSeconds", 0.5},
            {"loadSeconds", 0.5}};
    ad.update(extra);
    return ad;
}

// A services file written in its own folder, and runs of the game started with it.
class ServicesRun {
public:
    explicit ServicesRun(const Json& services, std::vector<std::string> args = {}) {
        write(services);
        args.insert(args.begin(), {"--services", file_.string()});
        harness = std::make_unique<test::Harness>(args);
    }
    // The file as the next restart reads it.
    void write(const Json& services) { file_ = dir_.write("services.json", services.dump()); }

    test::Harness& operator*() { return *harness; }
    test::Harness* operator->() { return harness.get(); }

    AppLovinAdsManager& ads() { return *AppLovinAdsManager::Instance(); }
    eng::AdService& service() { return *harness->engine().services->ads; }
    double time() { return harness->engine().clock.time(); }
    // Runs frames until the game clock reaches t.
    void until(double t) {
        while (time() < t - eng::Clock::kEpsilon) harness->frames(1);
    }
    // Whether the house card of that kind ("Interstitial", "Rewarded") is on screen.
    bool covered(const std::string& kind) {
        eng::Node* card = harness->engine().scenes.find("HouseAds/" + kind);
        return card && card->activeInHierarchy();
    }

    std::unique_ptr<test::Harness> harness;

private:
    test::TempDir dir_;
    std::filesystem::path file_;
};

// The command line that starts a run from this saved profile.
inline std::vector<std::string> WithProfile(const std::string& profile) {
    return {"--set-pref", "DataPlayer=" + Json(profile).dump()};
}

// The profile's text as the local store holds it.
inline std::string StoredProfile(test::Harness& run) {
    return run.engine().prefs->getString(ControlPlayerUser::kDataKey, "");
}

// To the background and back: two saves of the profile (mirrored when logged in to a cloud), their answers
// in.
inline void SaveByLeaving(test::Harness& run) {
    run.driver().background();
    run.wait(0.6);
    run.driver().foreground();
    run.wait(0.6);
}

// The lines of a JSON-lines file, each read as JSON.
inline std::vector<Json> JsonLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::istringstream text(test::readFile(file));
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    return lines;
}

}  // namespace servicestest
