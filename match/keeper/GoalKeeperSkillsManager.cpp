/*
 * Picks keeper skills by a fixed precedence: simulation, then tournament, then intro match, then
 * the league's keeper id. The league path first turns the league id into a keeper id through the
 * game configuration, then searches the ratings for that id. A miss in either step ends in the
 * logged default.
 */
#include "match/keeper/GoalKeeperSkillsManager.h"

#include "engine/core/Log.h"
#include "frame/boot/GameFlowLinks.h"
#include "online/models/ArenaRecords.h"
#include "online/models/GameConfigRecords.h"

std::optional<std::string> GoalKeeperSkillsManager::LeagueGoalkeeperId(
    const std::optional<std::string>& leagueId) {
    if (!leagueId) return std::nullopt;
    const auto config = GameFlowLinks::Current().GameConfig();
    if (!config || !config->arenasConfig) return std::nullopt;
    // The match is on the definition's own leagueId, not on the dictionary key, hence the walk
    // over the entries instead of a lookup by key.
    for (const auto& [key, league] : config->arenasConfig->newLeaguesDefinitionsDict)
        if (league.leagueId == *leagueId) return league.goalKeeperId;
    return std::nullopt;
}

GoalKeeperSkillsManager::Skills GoalKeeperSkillsManager::Default(const std::string& why) const {
    engine::Log::Warning("GoalKeeperSkillsManager: " + why + "; the default keeper skills play");
    return defaultGoalkeeperSkill;
}

GoalKeeperSkillsManager::Skills GoalKeeperSkillsManager::GetGoalkeeperSkill(
    bool opponentConfig, GameModeType gameMode, const std::optional<std::string>& leagueId) const {
    // Tested first, so a simulation overrides even the tournament and intro skills.
    if (isSimulation) return simulationSkill;
    if (gameMode == GameModeType::Tournament) return tournamentGoalkeeperSkill;
    if (gameMode == GameModeType::IntroMatch) return opponentConfig ? introSkill : opponentIntroSkill;

    const std::optional<std::string> skillId = LeagueGoalkeeperId(leagueId);
    if (!skillId)
        return Default("no league definition names a keeper for league \"" + leagueId.value_or("") + "\"");
    for (const GoalkeeperSkillRating& rating : goalkeeperSkillPoliciesList) {
        // A rating without opponent skills has no name to compare and is skipped. The first match
        // wins, so a later rating with the same name is not reached.
        if (!rating.opponentGoalkeeperSkill || rating.opponentGoalkeeperSkill->name != *skillId) continue;
        if (opponentConfig || !rating.playerGoalkeeperSkill) return rating.opponentGoalkeeperSkill;
        return rating.playerGoalkeeperSkill;
    }
    return Default("no skill rating for keeper \"" + *skillId + "\"");
}
