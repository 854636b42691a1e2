#pragma once

#include <cstdint>
#include <string>

#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/InstalledInterface.h"

// Which of the player's two notification switches filters a notification; All passes both.
enum class NotificationGroup : std::int32_t { All = 0, Tournaments = 1, FreeBags = 2 };

// The local notifications as the meta managers fill them. The event is shared, so a listener can register
// before the manager exists; the local-notifications manager installs the queue while it lives.
class ILocalNotifications : public InstalledInterface<ILocalNotifications> {
public:
    // Raised just before the queue is handed to the platform's scheduler: listeners queue theirs now.
    static inline EmptyVoidDelegate OnLocalNotificationsWillSchedule;

    virtual ~ILocalNotifications() = default;

    // Queues a notification keyed by its title (a later one of the same title replaces it), unless the
    // player's switch for its group is off.
    virtual void Queue(const std::string& title, const std::string& message, std::int64_t utcTimestamp,
                       NotificationGroup group) = 0;

    // Through the installed queue; nothing without one.
    static void ScheduleLocalNotificationWithUtcTimestamp(const std::string& title,
                                                          const std::string& message,
                                                          std::int64_t utcTimestamp,
                                                          NotificationGroup group) {
        if (ILocalNotifications* notifications = Instance())
            notifications->Queue(title, message, utcTimestamp, group);
    }
};
