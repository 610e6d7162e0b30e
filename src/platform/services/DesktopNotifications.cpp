/*
 * Hands each reminder that falls due in the background to the notification server over D-Bus, and
 * turns a click on one into an opening in the wrapped local service. A successful make connects,
 * asks whether a server is there and arms poll, which then drives the rest: it reads the bus,
 * collects answers, hands over due reminders and re-arms itself. The map shown_, keyed by reminder
 * id, ties the three together, since an entry stops a reminder from being sent twice and holds the
 * server's number that signals are matched against. Once giveUp has run, polling ends and the
 * object merely forwards to the local service.
 */
#include "platform/services/DesktopNotifications.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"

namespace eng {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kFallback = "; the reminders are kept as the local service keeps them";
// How often the connection is read and written, in real seconds: a click is heard within it.
constexpr double kPollSeconds = 0.05;
// How long the bus may take to answer whether a server is there (it may start one first).
constexpr double kServerSeconds = 30;
// Longer than a peer's name or version is worth in the log.
constexpr std::size_t kLongestShown = 60;

// The caller owns the message and must unref it; libdbus returns null when memory runs out.
DBusMessage* methodCall(const char* method) {
    return dbus_message_new_method_call(kName, kPath, kInterface, method);
}

// The error a reply carries, empty when it is none.
std::string errorOf(DBusMessage* reply) {
    if (dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_ERROR) return {};
    const char* name = dbus_message_get_error_name(reply);
    return name ? name : "an error";
}

// A peer's text as the log may show it: printable, and not too long.
std::string printable(const char* text) {
    // The cast keeps bytes of 0x80 and above: as a signed char they would be negative, fall below
    // 0x20 and turn every accented letter into '?'. A line break does become '?', so "a\nb" is
    // logged as "a?b" and a peer cannot start a log line of its own.
    std::string out;
    for (const char* c = text; *c && out.size() < kLongestShown; ++c)
        out += static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f ? '?' : *c;
    return out;
}

// The reply of a completed call, taken from it; the call is released. Null while it is not complete.
DBusMessage* takeReply(DBusPendingCall*& pending) {
    // Never blocks. The reference parameter is nulled once the reply is taken, so the next poll
    // does not take the same answer again; the caller must unref the reply.
    if (!pending || !dbus_pending_call_get_completed(pending)) return nullptr;
    DBusMessage* reply = dbus_pending_call_steal_reply(pending);
    dbus_pending_call_unref(pending);
    pending = nullptr;
    return reply;
}

// Cancelling comes before the unref, so that an answer still on its way is ignored. A null call is
// accepted, which lets giveUp, hide and the destructor use this without checking.
void dropCall(DBusPendingCall*& pending) {
    if (!pending) return;
    dbus_pending_call_cancel(pending);
    dbus_pending_call_unref(pending);
    pending = nullptr;
}

// Appends a string argument; false for a text the bus refuses (not UTF-8), which libdbus would abort on.
bool appendText(DBusMessageIter& args, const std::string& text) {
    if (!dbus_validate_utf8(text.c_str(), nullptr)) return false;
    const char* value = text.c_str();
    // For a string libdbus wants the address of the pointer, not the pointer itself, and copies
    // the characters into the message.
    return dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &value);
}

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout) for n; null when a
// text cannot go over the bus.
DBusMessage* notifyCall(const ScheduledNotification& n) {
    DBusMessage* call = methodCall("Notify");
    if (!call) return nullptr;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t expire = -1;  // the server's own time
    // The appends run in the order of Notify's signature, and the first failure skips the rest.
    // The title goes in twice, as the application's name and as the summary. A replaces value of 0
    // asks for a new notification rather than the update of an old one.
    bool ok = appendText(args, n.title) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) && appendText(args, "") &&
              appendText(args, n.title) && appendText(args, n.text);
    if (ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions)) {
        // "default" is a click on the notification itself.
        ok = appendText(actions, "default") && appendText(actions, "Open");
        // The close stands before "&& ok" so that it runs even when an append inside the array
        // failed; the other way round, the container would be left open.
        ok = dbus_message_iter_close_container(&args, &actions) && ok;
    } else {
        ok = false;
    }
    // No hints are given, but the empty dictionary has to be there, or the message would not match
    // the signature of Notify.
    if (ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints))
        ok = dbus_message_iter_close_container(&args, &hints);
    else
        ok = false;
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    if (ok) return call;
    // A half-built message is dropped here, so the caller gets either a complete call or null.
    dbus_message_unref(call);
    return nullptr;
}

}  // namespace

std::shared_ptr<NotificationService> DesktopNotifications::make(Engine& engine,
                                                                std::shared_ptr<LocalNotifications> local) {
    // Only an address given: without one, libdbus would try to launch a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        engine.log.info(std::string("notifications: no session bus") + kFallback);
        return local;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address, &error);
    // A connection opened directly has to register with the bus before it may send anything else.
    // A private one must also be closed before its last reference goes, hence the close and unref
    // on failure.
    if (bus && !dbus_bus_register(bus, &error)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        engine.log.info(std::string("notifications: cannot reach the session bus (") +
                        (error.message ? printable(error.message) : "no reason given") + ")" + kFallback);
        dbus_error_free(&error);
        return local;
    }
    // The polling starts here and not in the constructor because weak_from_this yields nothing
    // until a shared_ptr owns the object. If askServer has already given up, the first poll sees
    // Absent and does not re-arm.
    auto desktop = std::make_shared<DesktopNotifications>(engine, std::move(local), bus);
    desktop->askServer();
    desktop->arm();
    return desktop;
}

DesktopNotifications::DesktopNotifications(Engine& engine, std::shared_ptr<LocalNotifications> local,
                                           DBusConnection* bus)
    : engine_(engine), local_(std::move(local)), bus_(bus) {
    // With this on, libdbus would end the whole process when the bus goes away. Off, the loss is
    // noticed by poll, which gives up and leaves the local service running.
    dbus_connection_set_exit_on_disconnect(bus_, FALSE);
    // The filter lives as long as the connection, which is closed with this object and never read again.
    dbus_connection_add_filter(
        bus_,
        [](DBusConnection*, DBusMessage* message, void* self) {
            return static_cast<DesktopNotifications*>(self)->signal(message)
                       ? DBUS_HANDLER_RESULT_HANDLED
                       : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        },
        this, nullptr);
    // Sent without waiting for the bus's answer.
    dbus_bus_add_match(bus_, "type='signal',interface='org.freedesktop.Notifications'", nullptr);
}

// Waiting calls are dropped while the connection still exists; the connection is private, so it
// has to be closed before it is unreferenced.
DesktopNotifications::~DesktopNotifications() {
    dropCall(serverCheck_);
    for (auto& [id, shown] : shown_) dropCall(shown.pending);
    dbus_connection_close(bus_);
    dbus_connection_unref(bus_);
}

void DesktopNotifications::askServer() {
    DBusMessage* call = methodCall("GetServerInformation");
    const bool sent =
        call && dbus_connection_send_with_reply(bus_, call, &serverCheck_, DBUS_TIMEOUT_INFINITE);
    if (call) dbus_message_unref(call);
    // On a connection already lost, libdbus reports success but leaves the pending call null, so
    // both are tested. Without the second test poll would wait for an answer with no call and no
    // time limit.
    if (!sent || !serverCheck_) {
        giveUp("cannot ask the session bus for a notification server");
        return;
    }
    serverAskedAt_ = engine_.clock.unscaledTime();
}

void DesktopNotifications::arm() {
    // The weak pointer keeps the timer from holding the service alive: once the last owner lets
    // go, the next tick finds nothing and the chain ends.
    engine_.scheduler.afterUnscaled(kPollSeconds, [self = weak_from_this()] {
        if (const auto me = self.lock()) me->poll();
    });
}

// One tick. Every path that returns before arm() ends the polling for good, so those returns
// belong only where the server is Absent.
void DesktopNotifications::poll() {
    if (server_ == Server::Absent) return;
    if (!dbus_connection_get_is_connected(bus_)) {
        giveUp("the session bus closed the connection");
        return;
    }
    // A timeout of 0 moves whatever bytes are ready and returns at once. Dispatching then passes
    // signals to the filter and completes pending calls, so it has to come before the takeReply
    // calls below.
    dbus_connection_read_write(bus_, 0);
    while (dbus_connection_dispatch(bus_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    if (DBusMessage* reply = takeReply(serverCheck_)) {
        serverAnswered(reply);
        // A call asked at 100 s is given up at the first poll after 130 s. The call itself was
        // sent without a timeout, so this test is what ends the wait.
        dbus_message_unref(reply);
    } else if (serverCheck_ && engine_.clock.unscaledTime() - serverAskedAt_ > kServerSeconds) {
        giveUp("the session bus did not say whether a notification server is there");
    }
    // The state is tested again because the answer, or the lack of one, may have led to giveUp
    // within this same tick.
    if (server_ == Server::Absent) return;
    for (auto& [id, shown] : shown_) {
        if (DBusMessage* reply = takeReply(shown.pending)) {
            shownAnswered(id, shown, reply);
            dbus_message_unref(reply);
        }
    }
    // Nothing is handed over while the application is in front or the server has not yet answered.
    if (server_ == Server::Present && background_) showDue();
    arm();
}

void DesktopNotifications::serverAnswered(DBusMessage* reply) {
    if (const std::string error = errorOf(reply); !error.empty()) {
        giveUp("no notification server on the session bus (" + printable(error.c_str()) + ")");
        return;
    }
    const char *name = nullptr, *vendor = nullptr, *version = nullptr, *specVersion = nullptr;
    const char* sender = dbus_message_get_sender(reply);
    // The strings point into the reply and live only as long as it does, which is why the sender
    // is copied into serverName_. That sender is the unique name the bus gives a connection, not
    // the well-known name in kName, and signals carry the same one.
    if (!sender || !dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor,
                                          DBUS_TYPE_STRING, &version, DBUS_TYPE_STRING, &specVersion,
                                          DBUS_TYPE_INVALID)) {
        giveUp("the notification server's answer is not one");
        return;
    }
    serverName_ = sender;
    server_ = Server::Present;
    engine_.log.info("notifications: the reminders are shown by " + printable(name) + " " +
                     printable(version));
}

void DesktopNotifications::showDue() {
    if (!engine_.culture) return;
    const LocalTime now = engine_.culture->now();
    for (const ScheduledNotification& n : local_->scheduled()) {
        // An entry counts whatever became of it: waiting, shown, refused or closed. Only hide and
        // giveUp remove entries.
        if (n.fireTime > now || shown_.count(n.id)) continue;
        // The entry is made before the call is built, so a reminder that cannot be sent is logged
        // once and not tried again at every poll, twenty times a second.
        Shown& shown = shown_[n.id];
        DBusMessage* call = notifyCall(n);
        if (!call) {
            engine_.log.warning("notifications: reminder " + std::to_string(n.id) +
                                " has a text the session bus cannot carry; it is not shown");
            continue;
        }
        if (!dbus_connection_send_with_reply(bus_, call, &shown.pending, DBUS_TIMEOUT_INFINITE))
            shown.pending = nullptr;
        dbus_message_unref(call);
    }
}

// A refusal or a malformed answer leaves the identifier at 0. The entry remains, so the reminder
// is not sent again, and no signal can match it.
void DesktopNotifications::shownAnswered(int id, Shown& shown, DBusMessage* reply) {
    dbus_uint32_t serverId = 0;
    if (const std::string error = errorOf(reply); !error.empty()) {
        engine_.log.warning("notifications: the notification server refused reminder " + std::to_string(id) +
                            " (" + printable(error.c_str()) + ")");
    } else if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &serverId, DBUS_TYPE_INVALID)) {
        engine_.log.warning("notifications: the notification server's answer for reminder " +
                            std::to_string(id) + " is not one");
    }
    shown.serverId = serverId;
}

// Forgets that a reminder was handed over, and takes it off the screen when its server number is
// known. The close request is only queued, with no answer awaited. An id that was never shown is
// ignored.
void DesktopNotifications::hide(int id) {
    const auto it = shown_.find(id);
    if (it == shown_.end()) return;
    dropCall(it->second.pending);
    if (it->second.serverId != 0 && server_ == Server::Present) {
        if (DBusMessage* call = methodCall("CloseNotification")) {
            const dbus_uint32_t serverId = it->second.serverId;
            if (dbus_message_append_args(call, DBUS_TYPE_UINT32, &serverId, DBUS_TYPE_INVALID))
                dbus_connection_send(bus_, call, nullptr);
            dbus_message_unref(call);
        }
    }
    shown_.erase(it);
}

bool DesktopNotifications::signal(DBusMessage* message) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL ||
        !dbus_message_has_interface(message, kInterface))
        return false;
    // Only the server the reminders were handed to speaks for them.
    const char* sender = dbus_message_get_sender(message);
    // Returning true marks the signal as handled even though it is ignored: it belongs to this
    // interface but comes from another sender, or before the server is known.
    if (serverName_.empty() || !sender || serverName_ != sender) return true;
    dbus_uint32_t serverId = 0;
    const char* action = nullptr;
    dbus_uint32_t reason = 0;
    const auto shownAs = [this](dbus_uint32_t serverId) {
        return std::find_if(shown_.begin(), shown_.end(), [serverId](const auto& entry) {
            // 0 stands for "no number", and several entries may hold it at once, so it must not
            // match any of them.
            return serverId != 0 && entry.second.serverId == serverId;
        });
    };
    if (dbus_message_is_signal(message, kInterface, "ActionInvoked") &&
        dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &serverId, DBUS_TYPE_STRING, &action,
                              DBUS_TYPE_INVALID)) {
        const auto shown = shownAs(serverId);
        // If the server gave reminder 3 the number 7, then ActionInvoked(7, "default") opens
        // reminder 3. Other action keys are ignored.
        if (shown != shown_.end() && std::string_view(action) == "default") {
            engine_.log.info("notifications: reminder " + std::to_string(shown->first) + " was clicked");
            local_->openThrough(shown->first);
        }
    } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed") &&
               dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &serverId, DBUS_TYPE_UINT32, &reason,
                                     DBUS_TYPE_INVALID)) {
        // Gone from the screen; it stays among the shown, so it is not shown again.
        if (const auto shown = shownAs(serverId); shown != shown_.end()) shown->second.serverId = 0;
    }
    return true;
}

// Used for a failure at the start as well as a later loss. Clearing shown_ makes hide do nothing
// from here on, so schedule and the cancels reduce to the local service's work.
void DesktopNotifications::giveUp(const std::string& why) {
    engine_.log.info("notifications: " + why + kFallback);
    server_ = Server::Absent;
    dropCall(serverCheck_);
    for (auto& [id, shown] : shown_) dropCall(shown.pending);
    shown_.clear();
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
    local_->registerChannel(channel);
}

std::optional<OpenedNotification> DesktopNotifications::takeOpened() {
    return local_->takeOpened();
}

void DesktopNotifications::schedule(const ScheduledNotification& n) {
    // A notification scheduled again is shown again when it falls due.
    hide(n.id);
    local_->schedule(n);
}

void DesktopNotifications::cancelDisplayed(int id) {
    hide(id);
    local_->cancelDisplayed(id);
}

// Each hide erases the entry it is given, so taking the first one repeatedly empties the map; a
// range loop would be left with an invalid iterator.
void DesktopNotifications::cancelAll() {
    while (!shown_.empty()) hide(shown_.begin()->first);
    local_->cancelAll();
}

std::vector<ScheduledNotification> DesktopNotifications::scheduled() const {
    return local_->scheduled();
}

void DesktopNotifications::openThrough(int id) {
    local_->openThrough(id);
}

// Only records the state; the next poll acts on it, so due reminders go out up to one poll
// interval later.
void DesktopNotifications::setInBackground(bool inBackground) {
    background_ = inBackground;
}

}  // namespace eng
