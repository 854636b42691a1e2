// Stand-in until the free-kick match lands; it replaces this file with the real implementation.
#include "match/FreeKicksGameModeData.h"

#include <algorithm>
#include <utility>

#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

FreeKicksGameModeData::FreeKicksGameModeData(GameModeType mode, std::optional<std::string> leagueId)
    : GameModeData(mode), LeagueId(std::move(leagueId)) {
    if (mode == GameModeType::IntroMatch) introType = IntroType::OnlyShoot;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto profile = online ? online->UserProfile() : nullptr;
    if (profile) {
        localPlayer.playerId = profile->azure_id;
        if (profile->gameProfile) localPlayer.playerName = profile->gameProfile->playerProfile.name;
    }
}

bool FreeKicksGameModeData::IsGameFinished() const {
    if (forfeited) return true;
    const PlayerData& a = localPlayer;
    const PlayerData& b = opponentPlayer;
    const bool regularOver = a.shotsTaken >= rounds && b.shotsTaken >= rounds;
    if (!regularOver) {
        const std::int32_t leftA = std::max(0, rounds - a.shotsTaken);
        const std::int32_t leftB = std::max(0, rounds - b.shotsTaken);
        return a.goals + leftA < b.goals || b.goals + leftB < a.goals;
    }
    // Sudden death: only a round both sides have shot in can decide.
    return a.shotsTaken == b.shotsTaken && a.goals != b.goals;
}
