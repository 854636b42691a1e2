#pragma once

#include <memory>

#include "match/model/KickEventData.h"
#include "match/model/PlayerData.h"
#include "online/models/MatchRecords.h"

// The outcome of one shot as the rules and the HUD see it. Built by the kick controller of the mode and
// passed to the rules and to every listener of the shot result.
struct ShotResultData {
    std::shared_ptr<PlayerData> player;  // who kicked
    int round = 0;                       // 1-based round at the time of the kick
    Online::Server::Models::ShotResult shotResult{};
    std::shared_ptr<KickEventData> kickEventData;  // the shot's working record

    bool IsLocalPlayer() const { return player != nullptr && player->isLocalPlayer; }
};
