/*
 * Picks the keeper skills for the current shot from the skills manager, using the match model that
 * a routine started on enable waits for. Callers get a copy, and each failing path logs a warning
 * and returns default-built skills, so they need no null check.
 */
#include "match/keeper/GoalKeeperComponents.h"

#include "engine/core/Log.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/keeper/GoalKeeperSkillsManager.h"
#include "match/model/FreeKicksGameModeData.h"

void GoalKeeperComponents::OnEnable() {
    // Enabling again while the first search still waits must not start a second one.
    if (!match && !finding_.IsRunning()) finding_ = StartRoutine(FindMatch());
}

engine::Routine GoalKeeperComponents::FindMatch() {
    const engine::WaitUntil ready{[] {
        const Initialiser* initialiser = Initialiser::instance();
        return MatchMetaLinks::Current().HubExists() && initialiser != nullptr && initialiser->gameModeData;
    }};
    co_await ready;
    // A model of another kind casts to null, so the next enable searches again.
    if (const Initialiser* initialiser = Initialiser::instance())
        match = std::dynamic_pointer_cast<FreeKicksGameModeData>(initialiser->gameModeData);
}

GoalKeeperSkills GoalKeeperComponents::SkillsConfig() {
    const GoalKeeperSkillsManager* manager = GoalKeeperSkillsManager::instance();
    if (manager == nullptr) {
        engine::Log::Warning("GoalKeeperComponents: no keeper skills manager; the asset defaults play");
        return GoalKeeperSkills{};
    }
    std::shared_ptr<const GoalKeeperSkills> chosen;
    if (manager->IsSimulation()) {
        chosen = manager->SimualtionSkill();
    } else if (!match) {
        engine::Log::Warning("GoalKeeperComponents: no free-kick match; the default keeper skills play");
        chosen = manager->defaultGoalkeeperSkill;
    } else {
        // Both sides are fetched on the first call, whichever is needed, and then reused. A null
        // answer is not kept: the next call asks again.
        if (!_opponentGkConfig)
            _opponentGkConfig = manager->GetGoalkeeperSkill(true, match->GameMode(), match->LeagueId);
        if (!_playerGkConfig)
            _playerGkConfig = manager->GetGoalkeeperSkill(false, match->GameMode(), match->LeagueId);
        const bool playerKeeper = MatchMetaLinks::Current().HubExists() && !match->IsLocalPlayerTurn();
        chosen = playerKeeper ? _playerGkConfig : _opponentGkConfig;
    }
    if (!chosen) {
        engine::Log::Warning("GoalKeeperComponents: the skills manager has no skills for this shot");
        return GoalKeeperSkills{};
    }
    return *chosen;
}
