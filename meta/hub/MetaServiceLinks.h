#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame/spine/CallbackGenerics.h"

// What the meta managers need of the platform services (privacy checks, local notifications, play time).
// The services are built on top of the managers, so the game installs an implementation when it registers
// its scenes; until it does (and in tests that want none) the privacy checks count as not done, nothing is
// scheduled and there is no play time. Main thread only.
class MetaServiceLinks {
public:
    enum class NotificationGroup : std::int32_t { All = 0, Tournaments = 1, FreeBags = 2 };

    virtual ~MetaServiceLinks() = default;

    // The consent manager exists and its privacy checks are done.
    virtual bool HasCompletedPrivacyChecks() const { return false; }

    // The notification service's "about to hand its list to the platform" event; null without the service.
    virtual EmptyVoidDelegate* OnLocalNotificationsWillSchedule() { return nullptr; }
    // Adds an entry keyed by its title; nothing without the service.
    virtual void ScheduleLocalNotificationWithUtcTimestamp(const std::string& title,
                                                           const std::string& message,
                                                           std::int64_t utcTimestamp,
                                                           NotificationGroup group) {
        (void)title;
        (void)message;
        (void)utcTimestamp;
        (void)group;
    }

    // The play time of the gameplay state in whole seconds; none without the play-time service.
    virtual std::optional<std::int32_t> GetCurrentGamePlayTime() const { return std::nullopt; }

    // The installed links; the empty ones when nothing is installed.
    static MetaServiceLinks& Current();
    // Replaces the installed links; null puts the empty ones back.
    static void Install(std::shared_ptr<MetaServiceLinks> links);
};
