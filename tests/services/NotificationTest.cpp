// The reminders on the local notification service: the table timed from the start of the game and
// scheduled when it leaves for the background, cancelled when it comes back, switched by the settings; an
// opening through reminder 0 or 1 counted once a run; the schedule kept in notifications.json across runs.
#include <gtest/gtest.h>

#include <limits>

#include "ServicesHarness.h"
#include "platform/services/NotificationService.h"
#include "profile/ControlPlayerUser.h"
#include "services/LocalPushManager.h"
#include "shell/UICanvas.h"

namespace {

using namespace servicestest;

// The game starts at 10:00; the manager takes its start time then.
const std::vector<std::string> kTen = {"--clock", "2024-01-01T10:00:00"};

// Hands out the platform service beneath LocalPushManager. Cancelling or opening a reminder
// through it leaves the manager's NotifiInThisSession as it was, and several tests rely on that to
// tell the two apart.
eng::NotificationService& Service(test::Harness& h) {
    return *h.engine().services->notifications;
}

// The scheduled reminders as the dump shows them: identifier and fire time.
std::vector<std::pair<int, std::string>> Scheduled(test::Harness& h) {
    std::vector<std::pair<int, std::string>> out;
    const Json dump = h.dump();  // kept alive for the loop
    for (const Json& n : dump["notifications"]["scheduled"]) out.emplace_back(n["id"], n["fireTime"]);
    return out;
}

// Keeps the order of the file, so comparing with an expected list also checks which event was sent
// first. A run that has written no analytics file yet gives an empty list. The file outlives a
// restart, so the names of earlier runs on the same data folder are included.
std::vector<std::string> ComeBackEvents(test::Harness& h) {
    std::vector<std::string> names;
    const std::filesystem::path file = h.dataDir() / "analytics.jsonl";
    if (!std::filesystem::exists(file)) return names;
    for (const Json& e : JsonLines(file))
        if (e["name"].get<std::string>().starts_with("notification_comeback")) names.push_back(e["name"]);
    return names;
}

// Counts the lines that contain the text anywhere, for the checks that something is logged exactly
// once; h.logged would only tell that it is there.
std::size_t LinesWith(test::Harness& h, std::string_view text) {
    const auto& lines = h.engine().log.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [text](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Started at 10:00 with the given table; the clock set to `leaveAt`, the game leaves for the background.
struct LeaveCase {
    const char* name;
    // A reminder's identifier is its position in this table. Entries that are left out do not
    // renumber the ones after them.
    std::vector<LocalPushData> table;
    const char* leaveAt;
    std::vector<std::pair<int, std::string>> scheduled;
};

TEST(Reminders, TheTableIsTimedFromTheStartAndOnlyWhatIsStillToComeIsScheduled) {
    const auto hours = [](float t) { return LocalPushData{t, TimeType::Hour, "NT_Comeback3Days"}; };
    const LocalPushData day{1, TimeType::Day, "NT_Comeback7Days"};
    // Each time counts from 10:00, and a reminder must lie strictly after the moment of leaving.
    // Two hours gives 12:00, which is past at 13:00, so only the day entry stays, still with
    // identifier 1. Three hours gives 13:00: dropped when leaving at 13:00:00, kept at 12:59:59.
    // In the fractions case 1.5 hours and 90 minutes both give 11:30, so two reminders may share a
    // fire time.
    const LeaveCase cases[] = {
        {"two hours gone, a day to come",
         {hours(2), day},
         "2024-01-01T13:00:00",
         {{1, "2024-01-02T10:00:00"}}},
        {"due exactly now", {hours(3), day}, "2024-01-01T13:00:00", {{1, "2024-01-02T10:00:00"}}},
        {"a second before",
         {hours(3), day},
         "2024-01-01T12:59:59",
         {{0, "2024-01-01T13:00:00"}, {1, "2024-01-02T10:00:00"}}},
        {"fractions",
         {hours(1.5f), LocalPushData{90, TimeType::Min, "x"}, LocalPushData{30, TimeType::Second, "x"}},
         "2024-01-01T10:00:20",
         {{0, "2024-01-01T11:30:00"}, {1, "2024-01-01T11:30:00"}, {2, "2024-01-01T10:00:30"}}},
        {"everything gone", {hours(1), hours(2)}, "2024-01-02T00:00:00", {}},
        {"an empty table", {}, "2024-01-01T10:00:05", {}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h(kTen);
        h.wait(2);
        // Replaced after the manager has started: the table is read when the pass runs, while the
        // start time it counts from stays 10:00:00 despite the two seconds waited.
        LocalPushManager::Instance()->listData = c.table;
        // The clock has to move before the background command, because the pass compares the fire
        // times with the time at which the game leaves.
        h.run(std::string("setclock ") + c.leaveAt + "\nbackground");
        EXPECT_EQ(Scheduled(h), c.scheduled);
        // Holds for the cases with nothing to schedule as well: the flag tells that a pass ran,
        // not that it found something.
        EXPECT_TRUE(LocalPushManager::NotifiInThisSession);
        for (const eng::ScheduledNotification& n : Service(h).scheduled()) {
            EXPECT_EQ(n.title, "Larkspire");
            EXPECT_EQ(n.channel, "vemora_Larkspires_channel");
            EXPECT_EQ(n.smallIcon, "icon_small");
            EXPECT_EQ(n.largeIcon, "icon_big");
            EXPECT_EQ(n.data, "");
        }
    }
}

TEST(Reminders, TheTextsAreTheCataloguesInThePlayersLanguage) {
    test::Harness h({"--clock", "2024-01-01T10:00:00", "--language", "German"});
    h.wait(2);
    h.run("background");
    const Json dump = h.dump()["notifications"];
    ASSERT_EQ(dump["scheduled"].size(), 4u) << dump;
    // The table the game comes with has four entries; the first two lie three and seven days after
    // the start, so 1 January 10:00 gives the 4th and the 8th at the same hour.
    EXPECT_EQ(dump["scheduled"][0]["fireTime"], "2024-01-04T10:00:00");
    EXPECT_EQ(dump["scheduled"][1]["fireTime"], "2024-01-08T10:00:00");
    EXPECT_EQ(dump["dateTime"], "2024-01-01T10:00:00");
    const Json language = Json::parse(
        test::readFile(std::filesystem::path(LARKSPIRE_SOURCE_TREE) / "assets/MultiLang/Language_Data.json"));
    // Stays null when the catalogue has no such key, so the is_string check below fails with a
    // clear cause before any text is compared.
    Json german;
    for (const Json& entry : language["langs"])
        if (entry["Code"] == "NT_Comeback3Days") german = entry["Contents"][3];
    ASSERT_TRUE(german.is_string());
    EXPECT_EQ(dump["scheduled"][0]["text"], german);
}

// The pass stops at the faulty entry with one log line; what was scheduled before it stays.
TEST(Reminders, AFaultyEntryEndsThePassWithNotiError) {
    // 1e30 days lies beyond any date that could be written. NaN makes every ordered comparison
    // false, so a simple check for "too large" or "already past" would let it through.
    const float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
    for (const LocalPushData& faulty :
         {LocalPushData{huge, TimeType::Day, "x"}, LocalPushData{nan, TimeType::Hour, "x"},
          LocalPushData{1, static_cast<TimeType>(7), "x"}}) {
        SCOPED_TRACE(faulty.time);
        test::Harness h(kTen);
        h.wait(2);
        // The faulty entry stands between two good ones. Reminder 0 shows that earlier work is
        // kept, and the absence of reminder 2 shows that the pass ended instead of skipping one
        // entry.
        LocalPushManager::Instance()->listData = {{1, TimeType::Day, "x"}, faulty, {2, TimeType::Day, "x"}};
        h.run("background");
        EXPECT_EQ(Scheduled(h), (std::vector<std::pair<int, std::string>>{{0, "2024-01-02T10:00:00"}}));
        EXPECT_EQ(LinesWith(h, "Noti_error reminder 1: "), 1u);
        h.run("foreground\nwait 1");
        EXPECT_TRUE(Scheduled(h).empty()) << "the game goes on";
    }
}

// NotifiInThisSession guards the pass: set when the reminders are scheduled, cleared when the game
// comes back. Without the clearing, only the first stay in the background would have reminders.
TEST(Reminders, LeavingTwiceWithoutComingBackSchedulesOnceAndComingBackCancelsAll) {
    test::Harness h(kTen);
    h.wait(2);
    h.run("background");
    ASSERT_EQ(Scheduled(h).size(), 4u);
    // The system tells of the background again: this run scheduled already.
    Service(h).cancelAll();
    // The list was emptied just before, so a second pass would show up as four new entries. With
    // the old ones still in place, a repeated pass could go unnoticed.
    LocalPushManager::Instance()->OnApplicationPause(true);
    EXPECT_TRUE(Scheduled(h).empty());

    h.run("foreground\nbackground");
    EXPECT_EQ(Scheduled(h).size(), 4u) << "a new stay in the background schedules again";
    h.run("foreground");
    EXPECT_TRUE(Scheduled(h).empty());
    EXPECT_FALSE(LocalPushManager::NotifiInThisSession);
    EXPECT_FALSE(h.dump()["notifications"]["NotifiInThisSession"]);
}

TEST(Reminders, SwitchedOffTheBackgroundSchedulesNothingButCountsThePass) {
    // The preference holds the profile as JSON inside a quoted string, hence the escaped quotes.
    // It is given at the start so that the switch is already off when the profile is loaded.
    test::Harness h({"--clock", "2024-01-01T10:00:00", "--set-pref",
                     R"(DataPlayer="{\"playerSetting\":{\"isNoti\":false}}")"});
    h.wait(2);
    h.run("background");
    EXPECT_TRUE(Scheduled(h).empty());
    EXPECT_TRUE(h.dump()["notifications"]["NotifiInThisSession"]);
}

// Leaving within the first second: the start's cleaning comes first, so the reminders stay out.
TEST(Reminders, LeavingBeforeTheManagerStartedKeepsTheReminders) {
    test::Harness h(kTen);
    h.run("background");
    // Runs past the manager's start while the game is still in the background. Were the start's
    // cleaning to come after the scheduling, the list would be empty here.
    h.wait(2);
    EXPECT_EQ(Scheduled(h).size(), 4u);
    EXPECT_TRUE(h.dump()["notifications"]["Inited"]);
}

TEST(Reminders, TheSettingsSwitchCancelsOrSchedulesAtOnceAndTheReturnCancels) {
    test::Harness h(kTen);
    // The home page must be showing before the settings can be opened, and the panel needs its own
    // short wait before the button in it can be clicked.
    h.wait(5.1);
    UICanvas::Instance->OnSettingClick();
    h.wait(0.6);
    const std::string toggle = "UICanvas/GameSetting/Body/Notification/btnNotification";
    h.click(toggle);  // off
    EXPECT_TRUE(Scheduled(h).empty());
    EXPECT_FALSE(LocalPushManager::NotifiInThisSession);
    h.click(toggle);  // on: at once, in the foreground
    EXPECT_EQ(Scheduled(h).size(), 4u);
    EXPECT_TRUE(LocalPushManager::NotifiInThisSession);

    // Empties the service only; the flag set by the switch stays, so the background that follows
    // finds its pass already done.
    Service(h).cancelAll();
    h.run("background");
    EXPECT_TRUE(Scheduled(h).empty()) << "the background does not schedule a second time";
    // Switching off and on again fills the list although a pass had already been counted for this
    // stay.
    h.click(toggle);  // off while away (a script can)
    h.click(toggle);  // on again
    EXPECT_EQ(Scheduled(h).size(), 4u);
    h.run("foreground");
    EXPECT_TRUE(Scheduled(h).empty());
}

// How the game is opened through a reminder, and the come-back events the run sends.
struct OpenCase {
    const char* name;
    std::vector<std::string> args;
    const char* script;
    std::vector<std::string> events;
};

// Reminder 0 stands for the three-day event and reminder 1 for the seven-day event; 2 and 3 send
// nothing. Once a run applies to each event separately: 0 then 1 sends both, while starting
// through 0 and returning through 0 sends one, since both ways in share the same count.
TEST(Reminders, OpeningThroughReminderZeroOrOneIsCountedOnceARun) {
    const std::string three = "notification_comeback_3days", seven = "notification_comeback_7days";
    const OpenCase cases[] = {
        {"started through 0", {"--opened-by-reminder", "0"}, "wait 4", {three}},
        {"started through 1", {"--opened-by-reminder", "1"}, "wait 4", {seven}},
        {"started through 2", {"--opened-by-reminder", "2"}, "wait 4", {}},
        {"back through 0 twice", {}, "wait 2\nopenreminder 0\nwait 1\nopenreminder 0\nwait 2", {three}},
        {"back through 1 twice", {}, "wait 2\nopenreminder 1\nwait 1\nopenreminder 1\nwait 2", {seven}},
        {"back through 0 then 1", {}, "wait 2\nopenreminder 0\nopenreminder 1\nwait 2", {three, seven}},
        {"back through 3", {}, "wait 2\nopenreminder 3\nwait 2", {}},
        {"started through 0, back through 0",
         {"--opened-by-reminder", "0"},
         "wait 2\nopenreminder 0\nwait 2",
         {three}},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h(c.args);
        h.run(c.script);
        EXPECT_EQ(ComeBackEvents(h), c.events);
    }
}

TEST(Reminders, TheComeBackCheckDoesNotCountAgainWhatAReminderCounted) {
    // Eight days away: the check 3 s in would send both, but reminder 0 was the way back.
    const std::string lastLogin = "LastLoginTime=\"638390052000000000\"";
    test::Harness h({"--opened-by-reminder", "0", "--set-pref", "WasSetTime=1", "--set-pref", lastLogin});
    h.wait(4);
    EXPECT_EQ(ComeBackEvents(h),
              (std::vector<std::string>{"notification_comeback_3days", "notification_comeback_7days"}));
    // The next run (started the same way) is a session of its own.
    h.restart();
    h.wait(4);
    // The analytics file goes on across the restart: two events from each run make four. What was
    // already counted is therefore forgotten when a run ends.
    EXPECT_EQ(ComeBackEvents(h),
              (std::vector<std::string>{"notification_comeback_3days", "notification_comeback_7days",
                                        "notification_comeback_3days", "notification_comeback_7days"}));
}

TEST(Reminders, TheReminderOpenedThroughLeavesTheListAndTheOthersStayUntilTheReturnEnds) {
    test::Harness h(kTen);
    h.wait(2);
    h.run("background");
    // Opening and entering are called directly, without the foreground command, whose return would
    // cancel the whole list. That leaves the moment visible at which only reminder 2 is gone and
    // the others keep their identifiers.
    Service(h).openThrough(2);
    LocalNotification::OnApplicationEnter();
    EXPECT_EQ(Scheduled(h),
              (std::vector<std::pair<int, std::string>>{
                  {0, "2024-01-04T10:00:00"}, {1, "2024-01-08T10:00:00"}, {3, "2024-01-15T10:00:00"}}));
    EXPECT_TRUE(h.logged("opened through reminder 2"));
    // OnApplicationEnter has already taken the opened reminder, so asking again gives nothing and
    // the same opening cannot be handled twice.
    EXPECT_FALSE(Service(h).takeOpened()) << "answered once";
    h.wait(2);
    EXPECT_TRUE(ComeBackEvents(h).empty());
}

TEST(ReminderFile, TheScheduleSurvivesARestartUntilTheNextStartCancelsIt) {
    test::Harness h(kTen);
    h.wait(2);
    h.run("background");
    // A copy, because the restart ends the run whose service holds the list.
    const std::vector<eng::ScheduledNotification> before = Service(h).scheduled();
    ASSERT_EQ(before.size(), 4u);
    const Json file = Json::parse(test::readFile(h.dataDir() / "notifications.json"));
    EXPECT_EQ(file["channel"]["id"], "vemora_Larkspires_channel");
    // The file keeps milliseconds, while the dump shows whole seconds.
    EXPECT_EQ(file["scheduled"][0]["fireTime"], "2024-01-04T10:00:00.000");

    h.restart();  // killed in the background
    // Read before any time passes: the new run's start cancels everything about a second in, so a
    // wait here would leave nothing to compare.
    const std::vector<eng::ScheduledNotification> after = Service(h).scheduled();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].text, before[i].text);
        EXPECT_EQ(after[i].fireTime, before[i].fireTime);
    }
    h.wait(1.1);
    EXPECT_TRUE(Service(h).scheduled().empty()) << "the start cancels what the last run left";
}

TEST(ReminderFile, ADamagedFileIsLoggedAndTheGameGoesOn) {
    // Left open after "data" so that each case can add its own fireTime and closing brace.
    const char* entry =
        R"({"id":0,"channel":"c","title":"t","text":"x","smallIcon":"","largeIcon":"","data":"",)";
    // Broken at different depths: no JSON, an array at the top, a list that is a number, a day
    // that does not exist (30 February), identifier 0 twice, a negative identifier, a channel that
    // is a number. One bad part refuses the whole file: in the duplicate case the first entry
    // alone would be valid, yet nothing is kept.
    const std::string damaged[] = {
        "not json",
        "[1, 2]",
        R"({"scheduled": 5})",
        std::string(R"({"scheduled":[)") + entry + R"("fireTime":"2024-02-30T10:00:00"}]})",
        std::string(R"({"scheduled":[)") + entry + R"("fireTime":"2024-02-01T10:00:00"},)" + entry +
            R"("fireTime":"2024-02-01T10:00:00"}]})",
        R"({"scheduled":[{"id":-1}]})",
        R"({"channel": 3, "scheduled": []})",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        test::Harness h(kTen);
        // The unnamed stream closes at the end of the statement, so the text is completely on disk
        // before the restart reads it.
        std::ofstream(h.dataDir() / "notifications.json", std::ios::binary) << text;
        h.restart();
        EXPECT_TRUE(h.logged("notifications.json cannot be read")) << text;
        // Checked before the wait, so the empty list comes from refusing the file and not from the
        // start's cancelling.
        EXPECT_TRUE(Service(h).scheduled().empty());
        h.wait(6);
        EXPECT_EQ(h.dump()["screen"], "home");
        h.run("background");
        EXPECT_EQ(Scheduled(h).size(), 4u);
        // The next schedule replaces the damaged file with a readable one.
        EXPECT_EQ(Json::parse(test::readFile(h.dataDir() / "notifications.json"))["scheduled"].size(), 4u);
    }
}

TEST(ReminderFile, AFileThatCannotBeWrittenIsLoggedOnceAndTheScheduleLivesInMemory) {
    test::Harness h(kTen);
    h.wait(2);
    const std::filesystem::path file = h.dataDir() / "notifications.json";
    std::filesystem::remove(file);
    // A folder under the file's name makes every write fail without depending on access rights. It
    // stays empty, so the plain remove further down can take it away.
    std::filesystem::create_directory(file);
    h.run("background");
    EXPECT_EQ(Scheduled(h).size(), 4u);
    EXPECT_EQ(LinesWith(h, "notifications: cannot keep the schedule"), 1u);
    h.run("foreground\nbackground");
    EXPECT_EQ(LinesWith(h, "notifications: cannot keep the schedule"), 1u) << "once until it works again";
    std::filesystem::remove(file);
    // Coming back cancels the reminders, and that change is the first write to succeed again. It
    // leaves an empty list in the file rather than no list at all.
    h.run("foreground");
    EXPECT_TRUE(h.logged("notifications.json is written again"));
    EXPECT_EQ(Json::parse(test::readFile(file))["scheduled"], Json::array());
}

}  // namespace
