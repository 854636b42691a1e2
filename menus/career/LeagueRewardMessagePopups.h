#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// A league reward message that reaches the inbox also comes up in the menu as the league reward popup, once
// per message: each one held is queued on the menu's popup queue (whose claim button claims it), and the
// queue is worked off when the player is on the home screen. Claimed or not, the message stays in the inbox
// until it is claimed.
class LeagueRewardMessagePopups : public engine::Behaviour {
public:
    static constexpr const char* MessageType = "LeaderboardReward";

    // Queues the held league reward messages not queued before; true when one was.
    bool QueueNewMessages();

    // The message ids queued in this run of the game.
    static std::set<std::string>& Queued();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine QueueOnceTheMenuIsUp();
    void OnMessagesUpdated(std::int64_t count);
    void Unsubscribe();
};
