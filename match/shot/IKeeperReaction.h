#pragma once

#include <memory>

class KickEventData;

// What the kick controller asks of the goalkeeper at ball contact: decide from the shot's predicted flight
// how to react, start playing it out, and say whether the keeper will stop the shot.
class IKeeperReaction {
public:
    virtual ~IKeeperReaction() = default;
    virtual bool StartGoalKeeperReactionAndWillHeSaveIt(std::shared_ptr<KickEventData> kickEventData) = 0;
};
