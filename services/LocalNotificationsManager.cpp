/*
 * Queueing and scheduling are separate steps: Queue and RemoveNotification change only the map,
 * and the kit gets entries only when the pause listener reports that the game was paused.
 * ScheduleAll then lets the listeners add their reminders before it walks the map. On resume the
 * kit is emptied while the map stays, so the next pause can schedule the same entries again
 * without doubling them.
 */
#include "services/LocalNotificationsManager.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/spine/TimerUtility.h"
#include "services/kits/Kits.h"

void LocalNotificationsManager::OnAwake() {
    ILocalNotifications::SetInstance(this);
    ILocalNotificationKit& kit = Kits::LocalNotifications();
    kit.RegisterChannel({ChannelId, ChannelName, ChannelImportance, ChannelDescription});
    // The map starts empty, so whatever the kit still holds at this point comes from an earlier
    // run.
    kit.CancelAll();
    const engine::Ref<LocalNotificationsManager> self(this);
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        if (LocalNotificationsManager* manager = self.Get()) manager->OnApplicationPause(paused);
    });
}

void LocalNotificationsManager::OnSingletonDestroy() {
    pauseListener_.Remove();
    ILocalNotifications::ClearInstance(this);
}

void LocalNotificationsManager::Update() {
    Kits::LocalNotifications().Update();
}

void LocalNotificationsManager::RemoveNotification(const std::string& title) {
    if (LocalNotificationsManager* manager = instance()) manager->ScheduledNotifications.erase(title);
}

void LocalNotificationsManager::Queue(const std::string& title, const std::string& message,
                                      std::int64_t utcTimestamp, NotificationGroup group) {
    // The two switches are read only at this moment; ScheduleAll does not look at them again.
    // Other groups pass unfiltered.
    if (group == NotificationGroup::FreeBags &&
        !PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::BagNotificationsKey))
        return;
    if (group == NotificationGroup::Tournaments &&
        !PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::TournamentsNotificationsKey))
        return;
    ScheduledNotifications.insert_or_assign(title,
                                            NotificationDescriptor{title, message, utcTimestamp, group});
}

void LocalNotificationsManager::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleAll();
    else
        Kits::LocalNotifications().CancelAll();
}

void LocalNotificationsManager::ScheduleAll() {
    // Has to come before the loop: listeners insert into the map that the loop walks.
    OnLocalNotificationsWillSchedule.NotifyAction();
    const std::int64_t now = TimerUtility::CurrentTs();
    ILocalNotificationKit& kit = Kits::LocalNotifications();
    std::vector<std::string> past;
    for (const auto& [title, descriptor] : ScheduledNotifications) {
        // With now at 1000, an entry for 1000 counts as past and one for 1001 is scheduled. Titles
        // are only collected here, because erasing would disturb the running iteration.
        if (now >= descriptor.utcTimestamp) {
            past.push_back(title);
            continue;
        }
        engine::DateTime fireTime;
        // One timestamp that cannot be converted costs only its own entry; the rest are still
        // scheduled.
        try {
            fireTime = TimerUtility::ConvertToDateTime(descriptor.utcTimestamp).ToLocalTime();
        } catch (const std::out_of_range&) {
            engine::Log::Warning("Notifications: dropping a notification whose time is out of range");
            past.push_back(title);
            continue;
        }
        kit.Schedule({ChannelId, descriptor.title, descriptor.message, fireTime, SmallIcon, LargeIcon});
    }
    for (const std::string& title : past) ScheduledNotifications.erase(title);
}
