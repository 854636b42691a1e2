#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/PersistentSingleton.h"

// Stand-in until the local-notification glue lands; it replaces this file with the real manager, keeping
// these members. The local notifications: entries are kept by title (a later one replaces an earlier one of
// the same title); nothing hands them to a platform yet.
class LocalNotificationsManager : public PersistentSingleton<LocalNotificationsManager> {
public:
    enum class NotificationGroup : std::int32_t { All = 0, Tournaments = 1, FreeBags = 2 };

    struct ScheduledNotification {
        std::string title;
        std::string message;
        std::int64_t utcTimestamp = 0;
        NotificationGroup group = NotificationGroup::All;
    };

    // Raised just before the list goes to the platform, so that other parts can add entries.
    static inline EmptyVoidDelegate OnLocalNotificationsWillSchedule;

    // Nothing when no manager exists.
    static void ScheduleLocalNotificationWithUtcTimestamp(const std::string& title,
                                                          const std::string& message,
                                                          std::int64_t utcTimestamp,
                                                          NotificationGroup group) {
        if (LocalNotificationsManager* manager = instance())
            manager->scheduled_[title] = ScheduledNotification{title, message, utcTimestamp, group};
    }

    const engine::OrderedMap<std::string, ScheduledNotification>& Scheduled() const { return scheduled_; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}

private:
    engine::OrderedMap<std::string, ScheduledNotification> scheduled_;
};
