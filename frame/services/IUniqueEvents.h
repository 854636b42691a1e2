#pragma once

#include "frame/spine/InstalledInterface.h"
#include "online/models/MissionRecords.h"
#include "online/models/ProfileRecords.h"

// The one-shot attribution events as the match, the managers and the screens reach them: each goes out once
// per account. The one-shot tracker installs it while it lives.
class IUniqueEvents : public InstalledInterface<IUniqueEvents> {
public:
    using Events = Online::Server::Models::AttributionProfile::Events;

    virtual ~IUniqueEvents() = default;

    // True when the event went out now; false when it had gone out before or cannot be recorded yet.
    virtual bool TrackUniqueEvent(Events event) = 0;

    // Through the installed tracker; false when there is none.
    static bool Track(Events event) {
        IUniqueEvents* events = Instance();
        return events != nullptr && events->TrackUniqueEvent(event);
    }

    // A mission reward claimed: a daily mission's counts as the first tournament join; others send nothing.
    static bool TrackMissionRewardClaimed(Missions::MissionGroup group) {
        return group == Missions::MissionGroup::Group_Daily && Track(Events::first_tournament_join);
    }
};
