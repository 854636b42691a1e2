/*
 * Forwards the meta layer's calls to the consent and local notification managers and keeps no
 * state of its own; Install hands one shared instance to the MetaServiceLinks base.
 */
#include "scenes/ServiceLinks.h"

#include <memory>

#include "services/ConsentManager.h"
#include "services/LocalNotificationsManager.h"

namespace scenes {

bool ServiceLinks::HasCompletedPrivacyChecks() const {
    const ConsentManager* consent = ConsentManager::instance();
    // A missing consent manager reads as checks not completed instead of being dereferenced.
    return consent != nullptr && consent->HasCompletedPrivacyChecks();
}

EmptyVoidDelegate* ServiceLinks::OnLocalNotificationsWillSchedule() {
    return &LocalNotificationsManager::OnLocalNotificationsWillSchedule;
}

void ServiceLinks::ScheduleLocalNotificationWithUtcTimestamp(const std::string& title,
                                                             const std::string& message,
                                                             std::int64_t utcTimestamp,
                                                             NotificationGroup group) {
    // The group crosses between two enums by number, so their enumerators must keep equal values.
    LocalNotificationsManager::ScheduleLocalNotificationWithUtcTimestamp(
        title, message, utcTimestamp, static_cast<LocalNotificationsManager::NotificationGroup>(group));
}

void ServiceLinks::Install() {
    MetaServiceLinks::Install(std::make_shared<ServiceLinks>());
}

}  // namespace scenes
