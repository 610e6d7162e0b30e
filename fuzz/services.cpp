// Fuzz target of the services file (--services FILE): the reader either refuses the text with a JsonError or
// answers settings inside the ranges the local services rely on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/services/ServiceSettings.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "the services file was read with %s\n", what);
    std::abort();
}

bool seconds(double s) {
    return s >= 0 && s <= 86400;
}

bool keysOfTheirForm(const eng::AdKeys& k) {
    const auto unit = [](const std::string& u) {
        if (u.empty()) return true;
        if (u.size() != 16) return false;
        for (char c : u)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        return true;
    };
    return (k.sdkKey.empty() || k.sdkKey.size() == 86) && unit(k.interstitial) && unit(k.banner) &&
           unit(k.rewarded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::ServiceSettings s;
    try {
        s = eng::readServiceSettings(text);
    } catch (const eng::JsonError&) {
        return 0;
    }
    const eng::AdSettings& ad = s.advertising;
    check(keysOfTheirForm(ad.keys) && keysOfTheirForm(ad.devKeys), "a key of the wrong form");
    check(seconds(ad.initialiseSeconds) && seconds(ad.loadSeconds) && seconds(ad.interstitialSeconds) &&
              seconds(ad.rewardedSeconds) && seconds(s.analytics.checkSeconds) &&
              seconds(s.remoteConfig.fetchSeconds),
          "a delay out of range");
    // The delay of an answer told twice, in every section that can tell one twice.
    check(seconds(ad.secondAnswerSeconds) && seconds(s.analytics.secondAnswerSeconds) &&
              seconds(s.remoteConfig.secondAnswerSeconds) && seconds(s.social.secondAnswerSeconds) &&
              seconds(s.cloud.secondAnswerSeconds),
          "a second answer's delay out of range");
    check(ad.fill >= 0 && ad.fill <= 1 && ad.displayFailure >= 0 && ad.displayFailure <= 1,
          "a share out of range");
    check(ad.failFirstLoads >= 0 && ad.failFirstDisplays >= 0, "a negative count");
    const std::string& fetch = s.remoteConfig.fetch;
    check(fetch == "completed" || fetch == "faulted" || fetch == "cancelled", "an unknown fetch outcome");
    return 0;
}
