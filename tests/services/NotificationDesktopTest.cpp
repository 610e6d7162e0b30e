// The desktop's notifications against a private session bus (its own dbus-daemon) and a small notification
// server of the test's: a due reminder is shown while the game is away, a click on it is the way back, and
// without a server or a bus the game keeps its reminders as the local service does. Skipped where there is
// no dbus-daemon.
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ServicesHarness.h"
#include "services/LocalPushManager.h"

namespace {

using namespace servicestest;

// Serves both as the bus name the server owns and as the interface of its methods and signals.
constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// The bus listens on a socket under /tmp. The rules are wide open: `own` lets the fake server take
// the notification name, and the send rule lets any connection emit signals, which the test with a
// stranger needs.
const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Opens a connection of its own instead of libdbus's shared one, so that server, stranger and game
// are separate parties on the bus. Registering gives it its unique name and must come before any
// other use. Returns null on failure; otherwise the caller ends it with Close.
DBusConnection* Connect(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &error);
    if (c && !dbus_bus_register(c, &error)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
        c = nullptr;
    }
    dbus_error_free(&error);
    return c;
}

// libdbus wants a private connection closed explicitly before its last reference is dropped.
void Close(DBusConnection* c) {
    dbus_connection_close(c);
    dbus_connection_unref(c);
}

// Works from any connection, not just the server's, which is how a forged click is made. The
// arguments are passed by address, the string as the address of its pointer. The flush is needed
// because sending only queues the message.
void EmitActionInvoked(DBusConnection* from, dbus_uint32_t id, const char* key) {
    DBusMessage* s = dbus_message_new_signal(kPath, kName, "ActionInvoked");
    dbus_message_append_args(s, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    dbus_connection_send(from, s, nullptr);
    dbus_connection_flush(from);
    dbus_message_unref(s);
}

// The test's notification server: records Notify and CloseNotification and answers as a real one does.
class FakeServer {
public:
    // What one Notify call carried, with the id the server gave it.
    struct Shown {
        dbus_uint32_t id;
        std::string appName, summary, body;
        std::vector<std::string> actions;
    };

    // Without queueing, the request either makes this connection the owner at once or fails the
    // check; it never waits behind another owner.
    explicit FakeServer(const std::string& address) : bus_(Connect(address)) {
        EXPECT_TRUE(bus_);
        EXPECT_EQ(dbus_bus_request_name(bus_, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr),
                  DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
    }
    ~FakeServer() { Close(bus_); }

    // Reads what arrives within `milliseconds` and answers it.
    void pump(int milliseconds) {
        // Waits for traffic at most the given time, then answers everything that has arrived and
        // flushes the replies. The server has no thread: it answers only inside this call, so the
        // game gets its replies between frames.
        dbus_connection_read_write(bus_, milliseconds);
        while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
            answer(m);
            dbus_message_unref(m);
        }
        dbus_connection_flush(bus_);
    }
    void click(dbus_uint32_t id, const char* key = "default") { EmitActionInvoked(bus_, id, key); }

    std::vector<Shown> shown;
    std::vector<dbus_uint32_t> closed;

private:
    // Signals and calls on other interfaces, such as the bus's own messages, are passed over
    // without a reply. Each method call on the notification interface gets one, empty unless a
    // branch below fills it.
    void answer(DBusMessage* m) {
        if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL ||
            !dbus_message_has_interface(m, kName))
            return;
        DBusMessage* reply = dbus_message_new_method_return(m);
        if (dbus_message_is_method_call(m, kName, "GetServerInformation")) {
            // The order is fixed by the protocol: name, vendor, version, protocol version. The
            // game's log line "FakeServer 1.0" is made from the first and the third.
            const char *name = "FakeServer", *vendor = "tests", *version = "1.0", *protocol = "1.2";
            dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor,
                                     DBUS_TYPE_STRING, &version, DBUS_TYPE_STRING, &protocol,
                                     DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(m, kName, "Notify")) {
            // Counting up first makes the first id 1; the protocol does not allow 0 as an id.
            Shown s{++last_, {}, {}, {}, {}};
            DBusMessageIter args, list;
            dbus_message_iter_init(m, &args);
            // Reads one string argument and steps past it. An argument of another type gives an
            // empty text but is stepped over too, so the calls below must follow the order of
            // Notify's arguments exactly.
            const auto text = [&args] {
                const char* value = "";
                if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
                    dbus_message_iter_get_basic(&args, &value);
                dbus_message_iter_next(&args);
                return std::string(value);
            };
            s.appName = text();
            dbus_message_iter_next(&args);  // replaces_id
            text();                         // app_icon
            s.summary = text();
            s.body = text();
            // Actions come as one flat list of keys and labels in turn, so a single button gives
            // two entries, "default" and "Open".
            if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
                dbus_message_iter_recurse(&args, &list);
                for (; dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING;
                     dbus_message_iter_next(&list)) {
                    // The pointer leads into the message, which is released after the answer, so
                    // the text is copied into a string here.
                    const char* action = nullptr;
                    dbus_message_iter_get_basic(&list, &action);
                    s.actions.emplace_back(action);
                }
            }
            shown.push_back(s);
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &s.id, DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(m, kName, "CloseNotification")) {
            dbus_uint32_t id = 0;
            dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            closed.push_back(id);
        }
        dbus_connection_send(bus_, reply, nullptr);
        dbus_message_unref(reply);
    }

    DBusConnection* bus_;
    dbus_uint32_t last_ = 0;
};

// A session bus of the test's own, named by DBUS_SESSION_BUS_ADDRESS while the test runs.
class DesktopReminders : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-daemon here";
        const std::filesystem::path config = dir_.write("bus.conf", kBusConfig);
        // With --fork the command returns once the daemon runs in the background. Address and
        // process id are both printed to standard output, one line each and in that order, which
        // the two reads below rely on.
        const std::string command =
            "dbus-daemon --config-file=" + config.string() + " --fork --print-address=1 --print-pid=1";
        std::FILE* out = ::popen(command.c_str(), "r");
        ASSERT_TRUE(out);
        char line[512];
        if (std::fgets(line, sizeof line, out)) address_ = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, out)) daemon_ = std::atoi(line);
        ::pclose(out);
        ASSERT_FALSE(address_.empty());
        ASSERT_GT(daemon_, 0);
        if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) before_ = before;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    void TearDown() override {
        // The game goes first, while its bus is still there, and only then is the daemon stopped.
        run_.reset();
        // TearDown runs after a skipped or failed SetUp as well, when there may be no daemon. The
        // check matters because kill with 0 would signal the test's own process group.
        if (daemon_ > 0) ::kill(daemon_, SIGTERM);
        if (before_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", before_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Starts the game on the test's bus with the desktop service chosen and the clock set to a
    // fixed time. A FakeServer must exist before this if the game is to find one. The reference is
    // good until TearDown or the next Start.
    test::Harness& Start() {
        run_ = std::make_unique<ServicesRun>(Json{{"notifications", {{"service", "desktop"}}}},
                                             std::vector<std::string>{"--clock", "2024-01-01T10:00:00"});
        return **run_;
    }
    // Frames, the server answering between them, until `done` holds (a bounded number of rounds).
    template <class Done>
    bool Until(FakeServer* server, Done done) {
        // Messages cross the bus in real time while the game runs in virtual time, so the number
        // of frames needed is not known beforehand. Each round gives the server up to 2 ms, about
        // a second in all, before the wait is given up.
        for (int round = 0; round < 500; ++round) {
            if (done()) return true;
            (*run_)->frames(1);
            // Null when the test has no server; then only frames run.
            if (server) server->pump(2);
        }
        return done();
    }
    // A while of frames with the server answering: what was going to be shown by now has been.
    void Settle(FakeServer& server) {
        // A fixed number of rounds, for checks that something did not happen: there is no
        // condition to wait for.
        for (int round = 0; round < 60; ++round) {
            (*run_)->frames(1);
            server.pump(2);
        }
    }
    std::vector<std::string> ComeBackEvents() {
        std::vector<std::string> names;
        const Json dump = (*run_)->dump();  // kept alive for the loop
        for (const auto& e : dump["analytics"]) names.push_back(e["name"]);
        return names;
    }

    test::TempDir dir_;
    std::string address_;
    pid_t daemon_ = 0;
    std::optional<std::string> before_;
    std::unique_ptr<ServicesRun> run_;
};

TEST_F(DesktopReminders, ADueReminderIsShownWhileAwayAndAClickOnItIsTheWayBack) {
    FakeServer server(address_);
    test::Harness& h = Start();
    ASSERT_TRUE(Until(&server, [&h] { return h.logged("the reminders are shown by FakeServer 1.0"); }));
    h.wait(1);
    // The game's own list is replaced by reminders due after one and two minutes, so that a single
    // step of the clock separates them.
    LocalPushManager::Instance()->listData = {{1, TimeType::Min, "NT_Comeback3Days"},
                                              {2, TimeType::Min, "NT_Comeback7Days"}};
    h.run("background");
    Settle(server);
    EXPECT_TRUE(server.shown.empty()) << "nothing is due yet";

    // Sixty seconds reach the first reminder and leave the second a minute short.
    h.run("advanceclock 60");
    ASSERT_TRUE(Until(&server, [&server] { return !server.shown.empty(); }));
    // More rounds after the first one appeared, so that a repeat or the second reminder would have
    // arrived before the count.
    Settle(server);
    ASSERT_EQ(server.shown.size(), 1u) << "shown once, and only the one due";
    // The id is needed for the click and again for the closing check at the end.
    const FakeServer::Shown shown = server.shown[0];
    EXPECT_EQ(shown.summary, "Larkspire");
    EXPECT_EQ(shown.body, "Your tiles miss you! Come back for a quick match.");
    EXPECT_EQ(shown.actions, (std::vector<std::string>{"default", "Open"}));

    server.click(shown.id);
    ASSERT_TRUE(Until(&server, [&h] { return h.logged("notifications: reminder 0 was clicked"); }));
    // The clock has moved by about a minute, not three days, so the event comes from the reminder
    // that was clicked and not from the time away.
    h.run("foreground\nwait 2");
    EXPECT_EQ(ComeBackEvents(), std::vector<std::string>{"notification_comeback_3days"});
    // Coming back cancels what is still scheduled, the second reminder included, though it was
    // never due.
    EXPECT_TRUE(h.engine().services->notifications->scheduled().empty());
    // Closing is a message to the server, so it needs more rounds to arrive. The comparison also
    // demands that just this one notification is closed, and once.
    EXPECT_TRUE(Until(&server, [&] { return server.closed == std::vector<dbus_uint32_t>{shown.id}; }));
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "notifications.json")) << "the file is kept too";
}

TEST_F(DesktopReminders, NothingIsShownInTheForegroundAndOnlyTheServersClickOpens) {
    FakeServer server(address_);
    test::Harness& h = Start();
    ASSERT_TRUE(Until(&server, [&h] { return h.logged("the reminders are shown by"); }));
    h.wait(1);
    LocalPushManager::Instance()->listData = {{10, TimeType::Second, "NT_Comeback3Days"}};
    LocalPushManager::Instance()->EnableNotificationAgain();  // the settings' switch, in the foreground
    // The reminder falls due while the game is in front, so nothing may be shown.
    h.run("advanceclock 10");
    Settle(server);
    EXPECT_TRUE(server.shown.empty());

    h.run("background");
    ASSERT_TRUE(Until(&server, [&server] { return !server.shown.empty(); }));
    // The forged click carries the right id and key and differs from a real one only in its
    // sender. The next one has the right sender but a key the reminder never offered. Neither may
    // count as a click.
    DBusConnection* stranger = Connect(address_);
    ASSERT_TRUE(stranger);
    EmitActionInvoked(stranger, server.shown[0].id, "default");
    server.click(server.shown[0].id, "snooze");
    // Gives both signals time to reach the game, so that the missing log line means they were
    // ignored and not that they were late.
    Settle(server);
    Close(stranger);
    EXPECT_FALSE(h.logged("was clicked"));
    h.run("foreground\nwait 2");
    // Without an accepted click the return is an ordinary one and sends no come-back event.
    EXPECT_TRUE(ComeBackEvents().empty());
}

TEST_F(DesktopReminders, WithoutAServerOnTheBusTheRemindersAreKeptAsTheLocalServiceKeepsThem) {
    test::Harness& h = Start();
    // The bus is there but nobody owns the notification name. The game learns this from the bus's
    // answer, hence frames until the line appears.
    ASSERT_TRUE(Until(nullptr, [&h] { return h.logged("no notification server on the session bus"); }));
    h.wait(2);
    h.run("background\nwait 1");
    // The list is not replaced in this test, so these are the game's own four reminders, held both
    // in the service and in its file.
    EXPECT_EQ(h.dump()["notifications"]["scheduled"].size(), 4u);
    EXPECT_EQ(Json::parse(test::readFile(h.dataDir() / "notifications.json"))["scheduled"].size(), 4u);
    const auto& lines = h.engine().log.lines();
    // The fallback is told once: going to the background and scheduling add no further line.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("notifications: ") != std::string::npos; }),
        1);
}

TEST_F(DesktopReminders, WithoutASessionBusTheRemindersAreKeptAsTheLocalServiceKeepsThem) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    test::Harness& h = Start();
    // Checked straight after the start with no frames between: without an address there is no
    // answer to wait for, and the fallback is chosen while starting.
    EXPECT_TRUE(
        h.logged("notifications: no session bus; the reminders are kept as the local service keeps them"));
    h.wait(2);
    h.run("background");
    EXPECT_EQ(h.dump()["notifications"]["scheduled"].size(), 4u);
}

}  // namespace
