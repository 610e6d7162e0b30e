/*
 * Registers what scripts and the command line can do with the online services: a start option, a
 * script command and three dump members. The option's check and the start hook read the same text
 * through ParseReminder, so a text that passes the check gives the hook a number from 0 to 999.
 * Hook and command both reach the notification service through Notifications and must test its
 * answer for null.
 */
#include "app/ServiceCommands.h"

#include <charconv>
#include <string>

#include "app/Driver.h"
#include "app/Registry.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "services/FaceBookScripts.h"
#include "services/LocalPushManager.h"
#include "services/PlayFabsManager.h"

namespace app {

namespace {

constexpr int kMostReminders = 1000;

// A reminder's identifier of the command line: 0 to kMostReminders - 1, or -1 for anything else.
int ParseReminder(const std::string& text) {
    int id = -1;
    // Reading stops at the first character that is no digit, so "7x" leaves end short of the
    // text's end and gives -1, as does an empty text.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    const bool whole = ec == std::errc() && end == text.data() + text.size();
    return whole && id >= 0 && id < kMostReminders ? id : -1;
}

eng::NotificationService* Notifications(Driver& d) {
    // The pointer is borrowed: the services object keeps ownership.
    const auto& services = d.engine().services;
    return services ? services->notifications.get() : nullptr;
}

}  // namespace

void addServiceCommands(Registry& registry) {
    registry.addOption({"--opened-by-reminder", "N",
                        "start as if the player had tapped reminder N (0, 1, ...) of the notification list",
                        [](const std::string& v) {
                            return ParseReminder(v) >= 0 ? std::string()
                                                         : "'" + v + "' is not a reminder number";
                        }});
    registry.onStart([](Driver& d) {
        const auto& extra = d.options().extra;
        const auto opened = extra.find("--opened-by-reminder");
        if (opened == extra.end()) return;
        // Without a notification service the option does nothing, whereas openreminder throws
        // CommandError.
        if (eng::NotificationService* n = Notifications(d)) n->openThrough(ParseReminder(opened->second));
    });
    // The player taps reminder N while the game is in the background: the game comes back through it.
    registry.addCommand(
        {"openreminder", "openreminder N", {Arg::Index}, [](Driver& d, const ScriptLine& line) {
             eng::NotificationService* n = Notifications(d);
             if (!n) throw CommandError("there is no notification service");
             d.background();
             // Arg::Index has already held the number between 0 and the largest int, so the cast
             // loses nothing.
             n->openThrough(static_cast<int>(line.integer(0)));
             d.foreground();
         }});
    registry.addDumpMember("notifications", [](Driver&) { return LocalPushManager::DumpState(); });
    registry.addDumpMember("social", [](Driver&) { return FaceBookScripts::DumpState(); });
    registry.addDumpMember("cloud", [](Driver&) { return PlayFabsManager::DumpState(); });
}

}  // namespace app
