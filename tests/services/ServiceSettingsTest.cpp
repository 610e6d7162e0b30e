// The services file of --services: what it may hold, and a misused one stopping the program before anything
// starts, with a line that names the member but never a key.
#include <gtest/gtest.h>

#include "ServicesHarness.h"
#include "app/Options.h"
#include "app/Registry.h"

namespace {

using namespace servicestest;

// Runs the real option parser on a services file holding this text and returns the message of its
// UsageError, or an empty string when the file is accepted. Just that exception type is caught, so
// a fault surfacing as another exception escapes and fails the calling test instead of passing for
// a proper refusal.
std::string Problem(const std::string& text) {
    test::TempDir dir;
    // The same temporary directory serves as the data directory, so parsing works on paths that
    // belong to this call alone.
    const auto file = dir.write("services.json", text);
    app::Registry registry;
    try {
        app::parseOptions({"--services", file.string(), "--data-dir", dir.path().string()}, registry);
    } catch (const app::UsageError& e) {
        return e.what();
    }
    return {};
}

TEST(ServicesFile, AFaultyFileIsAMisusedOptionNamingTheMember) {
    // Two rows carry this text, one as an SDK key and one as the password inside a base URL, so
    // the check for leaked keys in the loop covers both ways a secret can get into a message.
    const std::string secret = std::string(85, 'S');
    struct Case {
        Json file;
        // A part of the expected message, not the whole of it. Where a combination is refused, as
        // with the http service and its base URL, the row expects just the section, "cloud".
        const char* problem;
    };
    // Each row has one fault, so the member named in the message can only come from it. Numbers
    // are tried on both sides of their range: -0.5 is below zero, and 86401 is one second more
    // than the day the fault tests wait for.
    const Case cases[] = {
        {Json{{"advertising", {{"keys", {{"sdkKey", secret}}}}}}, "advertising.keys.sdkKey"},
        {Json{{"advertising", {{"devKeys", {{"sdkKey", std::string(86, '!')}}}}}},
         "advertising.devKeys.sdkKey"},
        {Json{{"advertising", {{"keys", {{"rewarded", "00000000000000C3"}}}}}}, "advertising.keys.rewarded"},
        {Json{{"advertising", {{"keys", {{"banner", "123"}}}}}}, "advertising.keys.banner"},
        {Json{{"advertising", {{"fill", 1.5}}}}, "advertising.fill"},
        {Json{{"advertising", {{"loadSeconds", -1}}}}, "advertising.loadSeconds"},
        {Json{{"advertising", {{"failFirstLoads", -1}}}}, "advertising.failFirstLoads"},
        {Json{{"advertising", {{"initialiseSeconds", "soon"}}}}, "advertising.initialiseSeconds"},
        {Json{{"analytics", {{"checkSeconds", 1e9}}}}, "analytics.checkSeconds"},
        {Json{{"remoteConfig", {{"fetch", "maybe"}}}}, "remoteConfig.fetch"},
        {Json{{"remoteConfig", {{"values", {{"ads_inter_delay", "45"}}}}}},
         "remoteConfig.values.ads_inter_delay"},
        {Json{{"remoteConfig", {{"values", {{"ads_inter_delay", 4.5}}}}}},
         "remoteConfig.values.ads_inter_delay"},
        {Json{{"notifications", {{"service", "pigeon"}}}}, "notifications.service"},
        {Json{{"social", {{"login", "maybe"}}}}, "social.login"},
        {Json{{"social", {{"loginSeconds", -2}}}}, "social.loginSeconds"},
        {Json{{"social", {{"accessToken", 7}}}}, "social.accessToken"},
        {Json{{"cloud", {{"service", "ftp"}}}}, "cloud.service"},
        {Json{{"cloud", {{"fail", {"login", "everything"}}}}}, "cloud.fail"},
        {Json{{"cloud", {{"requestSeconds", 0}}}}, "cloud.requestSeconds"},
        {Json{{"cloud", {{"baseUrl", "ftp://127.0.0.1"}}}}, "cloud.baseUrl"},
        {Json{{"cloud", {{"baseUrl", "https://lark:" + secret + "@cloud.example"}}}}, "cloud.baseUrl"},
        {Json{{"cloud", {{"service", "http"}, {"baseUrl", "http://127.0.0.1:8700"}}}}, "cloud"},
        {Json{{"advertising", {{"answerTwice", 1}}}}, "advertising.answerTwice"},
        {Json{{"advertising", {{"secondAnswerSeconds", -0.5}}}}, "advertising.secondAnswerSeconds"},
        {Json{{"analytics", {{"secondAnswerSeconds", 86401}}}}, "analytics.secondAnswerSeconds"},
        {Json{{"remoteConfig", {{"answerTwice", "yes"}}}}, "remoteConfig.answerTwice"},
        {Json{{"remoteConfig", {{"secondAnswerSeconds", -1}}}}, "remoteConfig.secondAnswerSeconds"},
        {Json{{"social", {{"secondAnswerSeconds", "later"}}}}, "social.secondAnswerSeconds"},
        {Json{{"cloud", {{"secondAnswerSeconds", 1e6}}}}, "cloud.secondAnswerSeconds"},
        {Json::array(), "not an object"},
    };
    for (const Case& c : cases) {
        const std::string problem = Problem(c.file.dump());
        // An accepted file gives an empty message, which has no prefix to find, so a row that
        // wrongly passes the parser fails here.
        EXPECT_NE(problem.find("--services: "), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(problem.find(secret), std::string::npos) << "a key is never written out: " << problem;
    }
    // Text cut off in the middle must also end as a misused option; a bare JSON parse error would
    // escape Problem.
    EXPECT_NE(Problem("{\"advertising\": ").find("--services: "), std::string::npos) << "not JSON";
    // An address with a path or a query after the host is no user name, whatever it holds.
    EXPECT_EQ(Problem(Json{{"cloud", {{"baseUrl", "http://127.0.0.1:8700/a@b"}}}}.dump()), "");
}

TEST(ServicesFile, TheDeveloperKeysServeUnderDev) {
    Json ad = Advertising();
    // Copied before the ids below are set, so the two key sets differ in the interstitial id alone
    // and that id tells which set is in use.
    ad["devKeys"] = ad["keys"];
    ad["devKeys"]["interstitial"] = "00000000000000d4";
    ad["keys"]["interstitial"] = "00000000000000e5";
    for (const bool dev : {false, true}) {
        ServicesRun run(Json{{"advertising", ad}},
                        dev ? std::vector<std::string>{"--dev"} : std::vector<std::string>{});
        // Leaves time for the service to initialise and finish its first loads, which the Loaded
        // check below needs.
        run->wait(2);
        EXPECT_EQ(run.ads().interstitialAdUnitid, dev ? "00000000000000d4" : "00000000000000e5");
        // The id held by the ads object could be right while another was requested; a loaded unit
        // under that id shows the service was really asked for it.
        EXPECT_EQ(run.service().unitState(run.ads().interstitialAdUnitid), eng::AdUnitState::Loaded);
        for (const std::string& line : run->engine().log.lines())
            EXPECT_EQ(line.find(kSdkKey), std::string::npos) << "the SDK key is never logged: " << line;
    }
}

}  // namespace
