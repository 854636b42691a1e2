#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"
#include "engine/platform/Device.h"
#include "frame/services/ILocalNotifications.h"
#include "frame/spine/PersistentSingleton.h"

// Reminders of what happens while the game is in the background. Other code fills a queue keyed by title
// (the manager hub, through OnLocalNotificationsWillSchedule); when the game goes to the background the
// queue's future entries are handed to the platform's scheduler and past ones dropped; when it comes back
// everything is withdrawn from the scheduler and the queue kept for the next time. The player's two
// switches ("notif_bags", "notif_tours") filter what is queued. Every frame the scheduler is given its turn
// (a desktop scheduler runs inside the game). Main thread.
class LocalNotificationsManager : public PersistentSingleton<LocalNotificationsManager>,
                                  public ILocalNotifications {
public:
    using NotificationGroup = ::NotificationGroup;

    struct NotificationDescriptor {
        std::string title;
        std::string message;
        std::int64_t utcTimestamp = 0;  // seconds since 1970-01-01 UTC
        NotificationGroup group = NotificationGroup::All;
    };

    static constexpr const char* ChannelId = "channel_id";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr int ChannelImportance = 3;
    static constexpr const char* ChannelDescription = "Generic notifications";
    static constexpr const char* SmallIcon = "small_icon";
    static constexpr const char* LargeIcon = "large_icon";

    // Shared with the interface, so listeners can register before any manager exists.
    static inline EmptyVoidDelegate& OnLocalNotificationsWillSchedule =
        ILocalNotifications::OnLocalNotificationsWillSchedule;

    // ScheduleLocalNotificationWithUtcTimestamp (from the interface) queues through the manager, when one
    // exists. This removes the queued notification with that title, if any.
    static void RemoveNotification(const std::string& title);

    // Ignored when the group's switch is off; a queued title is replaced.
    void Queue(const std::string& title, const std::string& message, std::int64_t utcTimestamp,
               NotificationGroup group) override;

    // The queue, by title.
    const engine::OrderedMap<std::string, NotificationDescriptor>& Scheduled() const {
        return ScheduledNotifications;
    }

protected:
    void OnAwake() override;
    // The queue outlives a soft reboot's reset.
    void ResetInstance() override {}
    void OnSingletonDestroy() override;
    void Update() override;

private:
    void OnApplicationPause(bool paused);
    void ScheduleAll();

    engine::OrderedMap<std::string, NotificationDescriptor> ScheduledNotifications;
    engine::Device::ListenerToken pauseListener_;
};
