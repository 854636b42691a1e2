#pragma once

#include "meta/hub/MetaServiceLinks.h"

namespace scenes {

// The meta managers' view of the platform services, answered from the real managers. Installed by
// RegisterAll.
class ServiceLinks final : public MetaServiceLinks {
public:
    bool HasCompletedPrivacyChecks() const override;
    EmptyVoidDelegate* OnLocalNotificationsWillSchedule() override;
    void ScheduleLocalNotificationWithUtcTimestamp(const std::string& title, const std::string& message,
                                                   std::int64_t utcTimestamp,
                                                   NotificationGroup group) override;

    // Installs one instance (again: a fresh one).
    static void Install();
};

}  // namespace scenes
