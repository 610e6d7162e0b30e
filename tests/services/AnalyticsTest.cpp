// Analytics and remote configuration on the local services: events wait for the start-up check and reach
// the analytics file as JSON lines, the remote "ads_inter_delay" reaches the profile, and a player coming
// back after three or seven days is counted once a run.
#include <gtest/gtest.h>

#include "ServicesHarness.h"
#include "platform/storage/Prefs.h"
#include "services/Analytics.h"

namespace {

using namespace servicestest;

std::filesystem::path EventsFile(test::Harness& h) {
    return h.dataDir() / "analytics.jsonl";
}

// The dump is held in a local because the loop walks a reference into it; looping over a member of
// the temporary itself would read freed memory.
std::vector<std::string> Names(test::Harness& h) {
    std::vector<std::string> names;
    const Json dump = h.dump();
    for (const Json& e : dump["analytics"]) names.push_back(e["name"]);
    return names;
}

// The check answers 0.5 s in (the default), the events go 1 s after that.
TEST(AnalyticsEvents, WaitForTheStartUpCheckThenReachTheFileAsJsonLines) {
    test::Harness h;
    // The list alternates names and values, so "b" at the end has no value. The pair is dropped,
    // and the event still goes out with {"a": "1"} alone.
    Analytics::SendEvent("odd", {"a", "1", "b"});
    Analytics::SendEvent("none", {});
    Analytics::SendEvent("two", {"a", "1", "b", "2"});
    // The events are due at 0.5 + 1 = 1.5 s. This stops 0.05 s short of that and the next wait
    // ends at 1.55 s, so the two together pin the moment from both sides.
    h.wait(1.45);
    EXPECT_FALSE(std::filesystem::exists(EventsFile(h)));
    h.wait(0.1);
    const std::vector<Json> lines = JsonLines(EventsFile(h));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Json{{"name", "odd"}, {"params", {{"a", "1"}}}}));
    EXPECT_EQ(lines[1], (Json{{"name", "none"}, {"params", Json::object()}}));
    EXPECT_EQ(lines[2], (Json{{"name", "two"}, {"params", {{"a", "1"}, {"b", "2"}}}}));
    // The dump and the file must hold the same events in the same order.
    EXPECT_EQ(h.dump()["analytics"], Json(lines));
}

TEST(AnalyticsEvents, AWonLevelIsSentWithItsMapLabel) {
    test::Harness h({"--level", "1", "--dev"});
    h.wait(6);
    h.key("w");
    h.wait(2);
    const std::vector<Json> lines = JsonLines(EventsFile(h));
    // Looks for one exact line anywhere in the file, so other events that the level sends do not
    // break the test. On failure the whole file is printed.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        Json{{"name", "amount_user_lv_completed"}, {"params", {{"level_complete", "Map1"}}}}),
              lines.end())
        << test::readFile(EventsFile(h));
}

TEST(AnalyticsEvents, AFileThatCannotBeWrittenLosesEventsAndTheGameGoesOn) {
    test::Harness h;
    // Two seconds is past the 1.5 s for which events are held back. From here SendEvent tries the
    // file at once, which is why the log can be checked below without another wait.
    h.wait(2);
    // A directory in the file's place makes opening it for appending fail whatever the user's
    // rights, which permission bits would not do for root.
    std::filesystem::create_directory(EventsFile(h));
    Analytics::SendEvent("lost", {});
    Analytics::SendEvent("lost too", {});
    EXPECT_TRUE(h.logged("analytics: cannot append to"));
    const auto& lines = h.engine().log.lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("cannot append") != std::string::npos; }),
        1)
        << "one line until it works again";
    // With the directory gone the next event creates the file. Finding "kept" as its only line
    // shows that the two lost events were not stored up and written later.
    std::filesystem::remove(EventsFile(h));
    Analytics::SendEvent("kept", {});
    h.wait(1);
    ASSERT_EQ(JsonLines(EventsFile(h)).size(), 1u);
    EXPECT_EQ(JsonLines(EventsFile(h))[0]["name"], "kept");
}

TEST(AnalyticsEvents, AreDroppedWhenTheServicesCannotRun) {
    // The remote value is set although it must not arrive: 45 in the profile would betray a fetch
    // made in spite of the missing dependencies.
    ServicesRun run(Json{{"analytics", {{"dependencies", "missing"}}},
                         {"remoteConfig", {{"values", {{"ads_inter_delay", 45}}}}}});
    Analytics::SendEvent("dropped", {"a", "1"});
    run->wait(3);
    // The first event was sent before the check had answered and this one after it failed, so both
    // the waiting events and the later ones are covered.
    Analytics::SendEvent("dropped too", {});
    run->wait(1);
    EXPECT_TRUE(run->logged("missing"));
    EXPECT_FALSE(std::filesystem::exists(EventsFile(*run)));
    EXPECT_TRUE(run->dump()["analytics"].empty());
    EXPECT_EQ(run->dump()["profile"]["ads_inter_delay"], 100) << "the remote configuration is never asked";
}

// The remote value reaches the profile whatever the fetch's outcome: the fetched one, or the active one, or
// the default 30.
TEST(RemoteConfig, TheRemoteValueOrTheActiveOneOrTheDefaultReachesTheProfile) {
    // One fetch outcome, the value the server holds, the value the profile must end with, and a
    // piece of the line the log must show.
    struct Case {
        const char* fetch;
        std::int64_t server;
        int expected;
        const char* logged;
    };
    // (1 << 32) + 45 is 4294967341, whose low 32 bits are 45, so the 64-bit remote value is
    // narrowed to an int rather than refused. The -1 shows that a negative delay passes through
    // unchanged. The failed fetches give 30 because nothing was activated before them.
    for (const Case c :
         {Case{"completed", 45, 45, "fetch completed"}, Case{"faulted", 45, 30, "fetch faulted"},
          Case{"cancelled", 45, 30, "fetch was cancelled"},
          Case{"completed", (std::int64_t{1} << 32) + 45, 45, "fetch completed"},
          Case{"completed", -1, -1, "fetch completed"}}) {
        SCOPED_TRACE(std::string(c.fetch) + " " + std::to_string(c.server));
        ServicesRun run(
            Json{{"remoteConfig", {{"fetch", c.fetch}, {"values", {{"ads_inter_delay", c.server}}}}}});
        run->wait(2);
        EXPECT_TRUE(run->logged(c.logged));
        EXPECT_EQ(run->dump()["profile"]["ads_inter_delay"], c.expected);
    }
}

TEST(RemoteConfig, AFailedFetchKeepsTheValueAnEarlierRunActivated) {
    // Three different numbers tell the sources apart: 45 is activated by this first run, 60 is
    // what the server would give in the second, and 30 is the default.
    ServicesRun run(Json{{"remoteConfig", {{"values", {{"ads_inter_delay", 45}}}}}});
    run->wait(2);
    ASSERT_EQ(run->dump()["profile"]["ads_inter_delay"], 45);
    run.write(Json{{"remoteConfig", {{"fetch", "faulted"}, {"values", {{"ads_inter_delay", 60}}}}}});
    run->restart();
    // The profile was not saved: the value comes from the service's active values.
    run->wait(2);
    EXPECT_EQ(run->dump()["profile"]["ads_inter_delay"], 45);
}

// 2024-01-01T09:00:00, the harness's clock, in ticks of 100 ns since 0001-01-01.
constexpr std::int64_t kNowTicks = 638'396'964'000'000'000;
// 3600 s of 10,000,000 ticks each.
constexpr std::int64_t kTicksPerHour = 36'000'000'000;
// The check runs 3 s after start.
constexpr std::int64_t kCheckTicks = 30'000'000;

TEST(ComeBack, TheGapSinceTheLastStartSendsTheThreeAndSevenDayEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> prefs;  // --set-pref values
        std::vector<std::string> events;
        const char* logged;
    };
    // Builds the settings of a player last seen `hours` ago; a negative number puts that start in
    // the future. The time is quoted because it is kept as a string pref, while the flag is an
    // integer. For 72 hours it is 638396964000000000 - 2592000000000 = 638394372000000000.
    const auto since = [](std::int64_t hours) {
        return std::vector<std::string>{
            "--set-pref", "WasSetTime=1", "--set-pref",
            "LastLoginTime=\"" + std::to_string(kNowTicks - hours * kTicksPerHour) + "\""};
    };
    const std::string three = "notification_comeback_3days", seven = "notification_comeback_7days";
    // The hours sit on both sides of each limit: 71 and 72 around three days, 167 and 168 around
    // seven. The check itself adds 3 s to the gap, too little to carry 71 or 167 over. A gap of
    // seven days sends both events, the three-day one first. The last value is the largest 64-bit
    // integer: it parses as a number but lies beyond the last date that ticks can express.
    const Case cases[] = {
        {"first run", {}, {}, nullptr},
        {"2 days 23 hours", since(71), {}, nullptr},
        {"3 days", since(72), {three}, nullptr},
        {"6 days 23 hours", since(167), {three}, nullptr},
        {"7 days", since(168), {three, seven}, nullptr},
        {"back in time", since(-200), {}, nullptr},
        {"not a number",
         {"--set-pref", "WasSetTime=1", "--set-pref", "LastLoginTime=\"abc\""},
         {},
         "Check time error: "},
        {"past 9999",
         {"--set-pref", "WasSetTime=1", "--set-pref", "LastLoginTime=\"9223372036854775807\""},
         {},
         "Check time error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h(c.prefs);
        // The waits end at 2.9 s and 3.1 s, on either side of the check. By then events are no
        // longer held back, so one sent at 3 s is in the dump at once.
        h.wait(2.9);
        EXPECT_TRUE(Names(h).empty()) << "the check runs 3 s in";
        h.wait(0.2);
        EXPECT_EQ(Names(h), c.events);
        if (c.logged) {
            EXPECT_TRUE(h.logged(c.logged));
        }
        const eng::Prefs& prefs = *h.engine().prefs;
        // Holds for every case, the unreadable times included: a bad value is replaced and cannot
        // fail again at the next start. The stored time is that of the check, 3 s after start, not
        // that of the start.
        EXPECT_EQ(prefs.getInt("WasSetTime"), 1);
        EXPECT_EQ(prefs.getString("LastLoginTime"), std::to_string(kNowTicks + kCheckTicks));
    }
}

TEST(ComeBack, AnEventAlreadySentThisRunIsNotSentAgain) {
    // Eight days is past both limits, so without the flag both events would be sent.
    const std::vector<std::string> eightDays = {
        "--set-pref", "WasSetTime=1", "--set-pref",
        "LastLoginTime=\"" + std::to_string(kNowTicks - 8 * 24 * kTicksPerHour) + "\""};
    {
        // The block ends this run before the next one begins. The flag is static and would outlive
        // the harness, so the second run sends both events only if a new run clears it.
        test::Harness h(eightDays);
        // The first reminder notification was opened at start.
        Analytics::wasSendEvent3DInThisSession = true;
        h.wait(4);
        EXPECT_EQ(Names(h), std::vector<std::string>{"notification_comeback_7days"});
    }
    // The next run of the application is a session of its own.
    test::Harness h(eightDays);
    h.wait(4);
    EXPECT_EQ(Names(h),
              (std::vector<std::string>{"notification_comeback_3days", "notification_comeback_7days"}));
}

}  // namespace
