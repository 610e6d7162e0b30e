/*
 * Holds the notification channel, the schedule and the last opened reminder in memory, and mirrors
 * the first two to a JSON file. The constructor loads that file through read(); a later change to
 * the channel or the schedule ends in keep(), which writes the whole state again. scheduled_ stays
 * sorted by identifier with no identifier twice, which the binary search in schedule() needs and
 * read() establishes by checking and sorting. The opened reminder is not written, so it lasts only
 * for the run.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/FileWrite.h"

namespace eng {

namespace {

// More than any application schedules; a file holding more is damaged.
constexpr std::size_t kMostScheduled = 1000;

// "YYYY-MM-DDTHH:MM:SS.fff": the whole moment, so a schedule read back fires when it would have.
std::string fireTimeText(LocalTime t) {
    // floor rounds toward the past, so the remainder is not negative even for a moment before the
    // epoch. It is padded to three digits: 7 becomes ".007".
    const auto ms = (t - std::chrono::floor<std::chrono::seconds>(t)).count();
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms));
    return formatIso8601(t) + fraction;
}

// A missing member and one of another type are refused alike. The reference points into record, so
// it must be used or copied while that Json still lives.
const std::string& text(const Json& record, const char* member) {
    const auto it = record.find(member);
    if (it == record.end() || !it->is_string()) throw JsonError(member, "not a string");
    return it->get_ref<const std::string&>();
}

Json channelJson(const NotificationChannel& c) {
    return Json{{"id", c.id}, {"name", c.name}, {"description", c.description}};
}

// scheduledOf requires every member written here, so the two must change together: a member
// required there but absent from an older file makes that whole file count as damaged.
Json scheduledJson(const ScheduledNotification& n) {
    return Json{{"id", n.id},
                {"channel", n.channel},
                {"title", n.title},
                {"text", n.text},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon},
                {"data", n.data},
                {"fireTime", fireTimeText(n.fireTime)}};
}

ScheduledNotification scheduledOf(const Json& j) {
    if (!j.is_object()) throw JsonError("scheduled", "an entry is not an object");
    ScheduledNotification n;
    const auto id = j.find("id");
    // The range is checked in 64 bits before narrowing to int: 2147483647 passes, while 2147483648
    // is refused instead of wrapping round.
    if (id == j.end() || !id->is_number_integer() || id->get<std::int64_t>() < 0 ||
        id->get<std::int64_t>() > INT_MAX)
        throw JsonError("id", "not an identifier from 0");
    n.id = id->get<int>();
    n.channel = text(j, "channel");
    n.title = text(j, "title");
    n.text = text(j, "text");
    n.smallIcon = text(j, "smallIcon");
    n.largeIcon = text(j, "largeIcon");
    n.data = text(j, "data");
    const std::optional<LocalTime> fire = parseIso8601(text(j, "fireTime"));
    if (!fire) throw JsonError("fireTime", "not a local date and time");
    n.fireTime = *fire;
    return n;
}

}  // namespace

LocalNotifications::LocalNotifications(Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {
    read();
}

void LocalNotifications::read() {
    const std::optional<std::string> bytes = readFile(file_);
    // When readFile gives nothing, as on a first run, the schedule stays empty and nothing is
    // logged.
    if (!bytes) return;
    try {
        const Json file = parseJson(*bytes);
        if (!file.is_object()) throw JsonError("", "not an object");
        std::optional<NotificationChannel> channel;
        // keep() writes null while no channel is registered, so null and a missing member both
        // mean none.
        if (const auto c = file.find("channel"); c != file.end() && !c->is_null()) {
            if (!c->is_object()) throw JsonError("channel", "not an object");
            channel = NotificationChannel{text(*c, "id"), text(*c, "name"), text(*c, "description")};
        }
        std::vector<ScheduledNotification> scheduled;
        const auto list = file.find("scheduled");
        if (list == file.end() || !list->is_array()) throw JsonError("scheduled", "not a list");
        if (list->size() > kMostScheduled)
            throw JsonError("scheduled", "more entries than an application has");
        for (const Json& entry : *list) {
            ScheduledNotification n = scheduledOf(entry);
            // schedule() replaces a single entry per identifier, so a repeated one is refused
            // here. Comparing with all earlier entries stays cheap because the list is capped
            // above.
            const bool twice = std::any_of(scheduled.begin(), scheduled.end(),
                                           [&n](const ScheduledNotification& s) { return s.id == n.id; });
            if (twice) throw JsonError("scheduled", "an identifier comes twice");
            scheduled.push_back(std::move(n));
        }
        std::sort(scheduled.begin(), scheduled.end(),
                  [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.id < b.id; });
        // The members are set only once the whole file has passed, so an error halfway leaves both
        // empty, as constructed, and not partly filled.
        channel_ = std::move(channel);
        scheduled_ = std::move(scheduled);
    } catch (const JsonError& e) {
        engine_.log.warning("notifications: " + file_.string() + " cannot be read (" + e.what() + "), " +
                            keepDamaged(file_) + "; nothing is scheduled");
    }
}

void LocalNotifications::keep() {
    Json list = Json::array();
    for (const ScheduledNotification& n : scheduled_) list.push_back(scheduledJson(n));
    const Json file{{"channel", channel_ ? channelJson(*channel_) : Json()}, {"scheduled", list}};
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw from dump.
    const std::string error =
        writeFileAtomically(file_, file.dump(2, ' ', false, Json::error_handler_t::replace));
    // failing_ still holds the outcome of the previous write here, so only a change is logged:
    // good, bad, bad, good gives one warning and one info line.
    if (!error.empty() && !failing_)
        engine_.log.warning("notifications: cannot keep the schedule in " + file_.string() + " (" + error +
                            "); it is kept in memory until the file can be written");
    if (error.empty() && failing_) engine_.log.info("notifications: " + file_.string() + " is written again");
    failing_ = !error.empty();
}

void LocalNotifications::registerChannel(const NotificationChannel& channel) {
    channel_ = channel;
    keep();
}

std::optional<OpenedNotification> LocalNotifications::takeOpened() {
    return std::exchange(opened_, std::nullopt);
}

void LocalNotifications::schedule(const ScheduledNotification& n) {
    // Finds the first entry whose identifier is not below n.id. With 2, 5 and 9 scheduled, 5 is
    // replaced in place and 7 goes in before 9, which keeps the order.
    const auto at = std::lower_bound(scheduled_.begin(), scheduled_.end(), n.id,
                                     [](const ScheduledNotification& s, int id) { return s.id < id; });
    if (at != scheduled_.end() && at->id == n.id)
        *at = n;
    else
        scheduled_.insert(at, n);
    keep();
}

void LocalNotifications::cancelDisplayed(int id) {
    const auto gone = std::erase_if(scheduled_, [id](const ScheduledNotification& s) { return s.id == id; });
    // An identifier that is not scheduled changes nothing, so the file is left alone.
    if (gone > 0) keep();
}

// The registered channel stays, and so does a reminder waiting in opened_.
void LocalNotifications::cancelAll() {
    scheduled_.clear();
    keep();
}

std::vector<ScheduledNotification> LocalNotifications::scheduled() const {
    return scheduled_;
}

// The pointer leads into scheduled_, so scheduling or cancelling may leave it dangling; use it
// before the next change.
const ScheduledNotification* LocalNotifications::find(int id) const {
    const auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                                 [id](const ScheduledNotification& s) { return s.id == id; });
    return it == scheduled_.end() ? nullptr : &*it;
}

void LocalNotifications::openThrough(int id) {
    // An identifier that is not scheduled still counts as opened, with the registered channel's
    // id, or an empty one, and no data. The entry stays scheduled, and a second call before
    // takeOpened replaces the first.
    OpenedNotification opened{id, channel_ ? channel_->id : std::string(), {}};
    if (const ScheduledNotification* n = find(id)) {
        opened.channel = n->channel;
        opened.data = n->data;
    }
    opened_ = std::move(opened);
}

std::shared_ptr<NotificationService> makeNotificationService(Engine& engine,
                                                             const NotificationSettings& settings,
                                                             const std::filesystem::path& dataDir) {
    // The local service is built whatever the setting, so the kept schedule is already loaded when
    // the desktop service receives it.
    auto local = std::make_shared<LocalNotifications>(engine, dataDir / "notifications.json");
    if (settings.service == "desktop") return makeDesktopNotifications(engine, std::move(local));
    return local;
}

}  // namespace eng
