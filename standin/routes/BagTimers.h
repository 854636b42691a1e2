#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "online/models/BagRecords.h"
#include "standin/routes/RouteSupport.h"

namespace standin::routes {

// The bags' clocks. The game sees them only as seconds left, counted from each answer, so the stand-in keeps
// the end of every running unlock and the time of the next free bag in the account's "bags" part and works
// the seconds out again before every request:
// - a slot bag that is not unlocking shows its bundle's full unlock time;
// - the free-bag queue holds at most freeBagMaxCount bags; while it has room, a bag of the career stage's
//   free-bag bundle arrives every freeBagTimer seconds; a full queue holds its countdown at the full time;
// - the ad-skip count goes back to 0 once skipBag_countResetCooldownHours have passed since the skip that
//   started the count.
class BagTimers {
public:
    static void Refresh(Turn& turn);

    // The configured unlock time of a bag bundle; 0 without settings.
    static std::int64_t UnlockSeconds(const Turn& turn, const std::string& bundleId);
    // Seconds until an unlocking bag may be claimed (0 when it may); the full time for one not unlocking.
    static std::int64_t SecondsLeft(const Turn& turn, const Online::Server::Models::BagModel& bag);
    // Sets an unlocking bag's remaining time (and marks it unlocking).
    static void SetSecondsLeft(Turn& turn, Online::Server::Models::BagModel& bag, std::int64_t seconds);
    // Drops the clock of a bag that leaves its slot.
    static void Forget(Turn& turn, const std::string& guid);
    // Starts the countdown to the next free bag afresh (when a full queue gets room again).
    static void RestartFreeBagCountdown(Turn& turn);

    // The lowest empty slot below defaultBagMaxCount; nullopt when every slot holds a bag.
    static std::optional<std::int32_t> FreeSlot(const Turn& turn);
    static Online::Server::Models::BagModel NewBag(Turn& turn, const std::string& bundleId);
};

}  // namespace standin::routes
