#include "meta/hub/HubMatchLinks.h"

#include <utility>

#include "engine/core/Log.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"

namespace {

GameplayManagerHost* HostForReport() {
    GameplayManagerHost* host = GameplayManagerHost::instance();
    if (host == nullptr) engine::Log::Error("No manager hub to report the match to; the result is dropped");
    return host;
}

}  // namespace

bool HubMatchLinks::HubExists() const {
    return GameplayManagerHost::exists();
}

std::shared_ptr<const MatchMetaLinks::LoadoutModel> HubMatchLinks::CurrentLoadout() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    return loadout ? loadout->CurrentLoadout() : nullptr;
}

std::map<MatchMetaLinks::CharacterStatEnum, std::int32_t> HubMatchLinks::GetTotalStats() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    return loadout ? loadout->GetTotalStats() : std::map<CharacterStatEnum, std::int32_t>{};
}

bool HubMatchLinks::ShouldPlayIntroMatch() const {
    const FTUEManager* ftue = FTUEManager::instance();
    return ftue != nullptr && ftue->ShouldPlayIntroMatch();
}

void HubMatchLinks::OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    if (GameplayManagerHost* host = HostForReport()) host->OnLeagueGameFinishedAsync(std::move(match));
}

void HubMatchLinks::ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) {
    if (GameplayManagerHost* host = HostForReport()) host->ForfaitLeagueMatch(std::move(match));
}

void HubMatchLinks::OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    if (GameplayManagerHost* host = HostForReport()) host->OnTournamentGameFinishedAsync(std::move(match));
}

void HubMatchLinks::ForfeitTournamentMatch() {
    if (GameplayManagerHost* host = HostForReport()) host->ForfeitTournamentMatch();
}
