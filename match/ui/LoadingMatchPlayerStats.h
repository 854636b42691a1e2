/*
 * Holds the scene references for the two players' halves of the versus screen, kept as parallel
 * sets of name, rating and stat items so that one static routine can fill either half.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "match/ui/LoadingMatchPlayerStatsItem.h"

class PlayerData;

// Both players' names, stat bars and (for developers) skill ratings on the versus screen.
class LoadingMatchPlayerStats : public engine::Behaviour {
public:
    // Seconds before the first bar of a side starts; both sides use the same timing.
    static constexpr float initialDelay = 0.1f;
    // Seconds added for each further item, shorter than one bar's animation, so neighbouring bars
    // overlap.
    static constexpr float showDelay = 0.2f;

    // Scene data.
    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Label> opponentName;
    // The order of the items is the order in which their bars start.
    std::vector<engine::Ref<LoadingMatchPlayerStatsItem>> playerStats;
    std::vector<engine::Ref<LoadingMatchPlayerStatsItem>> opponentStats;
    engine::Ref<engine::GameObject> debugSkillRatingHolder;
    engine::Ref<engine::Label> playerSkillRating;
    engine::Ref<engine::Label> opponentSkillRating;

    void LoadLocalPlayer(const std::string& name, const PlayerData& character);
    void LoadOpponent(const std::string& name, const PlayerData& character);
    void ToggleSkillRatingDebug();

protected:
    void Awake() override;

private:
    static void Load(const engine::Ref<engine::Label>& nameLabel, const engine::Ref<engine::Label>& rating,
                     const std::vector<engine::Ref<LoadingMatchPlayerStatsItem>>& items,
                     const std::string& name, const PlayerData& character);
};
