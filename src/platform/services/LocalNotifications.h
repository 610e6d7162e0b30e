#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/services/NotificationService.h"

namespace eng {

class Engine;

// The local notification service: nothing is shown, but the schedule is kept as a device keeps it, across
// runs, in a file of the data folder (written all or nothing at each change). A file that cannot be
// written is logged once until it works again, and the schedule lives on in memory; a damaged file at
// start is logged and the schedule starts empty. The application is "opened through" a reminder by
// openThrough (the script command, the command-line option), and takeOpened answers it once.
class LocalNotifications : public NotificationService {
public:
    LocalNotifications(Engine& engine, std::filesystem::path file);

    void registerChannel(const NotificationChannel& channel) override;
    std::optional<OpenedNotification> takeOpened() override;
    void schedule(const ScheduledNotification& n) override;
    void cancelDisplayed(int id) override;
    void cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override;
    void openThrough(int id) override;

    // The scheduled notification under `id`, null when there is none.
    const ScheduledNotification* find(int id) const;

private:
    void read();
    void keep();

    Engine& engine_;
    std::filesystem::path file_;
    std::optional<NotificationChannel> channel_;
    std::vector<ScheduledNotification> scheduled_;  // by identifier
    std::optional<OpenedNotification> opened_;
    bool failing_ = false;
};

}  // namespace eng
