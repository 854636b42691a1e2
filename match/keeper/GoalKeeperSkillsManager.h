#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/spine/SceneSingleton.h"
#include "match/keeper/GoalKeeperSkills.h"
#include "online/models/GameModeType.h"

// Chooses the keeper skills of a match: by match kind, and for league matches by the league's keeper id
// from the game configuration. Scene data of the match scene; main thread only.
class GoalKeeperSkillsManager : public SceneSingleton<GoalKeeperSkillsManager> {
public:
    using GameModeType = Online::Server::Models::GameModeType;
    using Skills = std::shared_ptr<const GoalKeeperSkills>;

    // One league keeper: the skills the local player shoots at (its asset name is the rating's key), and
    // those of the local player's own keeper in that league (unset: the same as the opponent's).
    struct GoalkeeperSkillRating {
        Skills opponentGoalkeeperSkill;
        Skills playerGoalkeeperSkill;
    };

    // Scene data.
    std::vector<GoalkeeperSkillRating> goalkeeperSkillPoliciesList;
    Skills defaultGoalkeeperSkill;  // when no rating answers (logged)
    Skills tournamentGoalkeeperSkill;
    Skills introSkill;          // the keeper the local player shoots at in the intro match
    Skills opponentIntroSkill;  // the local player's own keeper in the intro match
    bool isSimulation = false;
    Skills simulationSkill;

    bool IsSimulation() const { return isSimulation; }
    const Skills& SimualtionSkill() const { return simulationSkill; }

    // The skills of the keeper the local player shoots at (opponentConfig) or of his own keeper. A league
    // (any mode but the tournament and the intro match) whose keeper id has no rating, or no definition in
    // the game configuration, gets defaultGoalkeeperSkill, logged. Never null while defaultGoalkeeperSkill
    // is set.
    Skills GetGoalkeeperSkill(bool opponentConfig, GameModeType gameMode,
                              const std::optional<std::string>& leagueId) const;

    // The goalKeeperId of the first league definition of the game configuration whose leagueId is the one
    // asked for; none without a configuration, a league id or a match.
    static std::optional<std::string> LeagueGoalkeeperId(const std::optional<std::string>& leagueId);

protected:
    void OnAwake() override {}

private:
    Skills Default(const std::string& why) const;
};
