#pragma once

#include <string>

#include "engine/text/DateTime.h"

// The platform's local-notification scheduler: notifications on a registered channel, shown at their fire
// time while the game is not in front.
class ILocalNotificationKit {
public:
    struct Channel {
        std::string id;
        std::string name;
        int importance = 3;
        std::string description;
    };
    struct Notification {
        std::string channelId;
        std::string title;
        std::string text;
        engine::DateTime fireTime;  // the device's local time
        std::string smallIcon;
        std::string largeIcon;
    };

    virtual ~ILocalNotificationKit() = default;

    virtual void RegisterChannel(const Channel& channel) = 0;
    virtual void Schedule(const Notification& notification) = 0;
    // Withdraws every notification the scheduler holds for the game.
    virtual void CancelAll() = 0;
    // A scheduler that lives in the game's own process is given each frame to deliver what is due.
    virtual void Update() = 0;
};
