#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "menus/leaderboards/DivisionLeaderboardUIRow.h"
#include "menus/leaderboards/LeaderboardUI.h"
#include "online/models/LeaderboardRecords.h"

// The game-wide ranking: the top of the list, then (after a separator row when they do not meet) the
// stretch around the player, entries already shown in the top part skipped. Five rows a frame; a load
// while an earlier one builds stops that build and its glide first. When the player is far down, the list
// glides towards the player's row after opening.
class GlobalLeaderboardUI : public LeaderboardUI {
public:
    using GenericLeaderboardEntry = Online::Server::Models::GenericLeaderboardEntry;

    // Scene data.
    std::string rowPlayerPrefabRankOver;
    std::string dotRowPrefab;
    float animationSpeed = 1.0f;

    std::vector<GenericLeaderboardEntry> topLeaderboard;
    std::vector<GenericLeaderboardEntry> aroundMeLeaderboard;
    std::int32_t overlapOffset = 0;

    void LoadLeaderboard(const std::vector<GenericLeaderboardEntry>& top,
                         const std::vector<GenericLeaderboardEntry>& aroundMe);
    LeaderboardRowUI* SpawnRowOverList(std::int64_t rank) override;
    void SpawnDotRow();

    // The player's row index in the list as shown, -1 when the player is in neither list.
    static std::int64_t GetPlayerIndex(const std::vector<GenericLeaderboardEntry>& top,
                                       const std::vector<GenericLeaderboardEntry>& aroundMe,
                                       const std::string& accountId);
    // Where the glide ends for display index k in a list of b rows, kept within the list's reach [0, 1].
    static float GlideTarget(std::int64_t k, std::int64_t b);

    bool IsBuilding() const { return build_.IsRunning(); }
    bool IsGliding() const { return glide_.IsRunning(); }

protected:
    void StartBuild() override;
    void OnDisable() override;

private:
    void StopBuild();
    engine::Routine BuildList(std::vector<GenericLeaderboardEntry> top,
                              std::vector<GenericLeaderboardEntry> aroundMe);
    engine::Routine ScrolList(std::int64_t index);

    engine::RoutineHandle build_;
    engine::RoutineHandle glide_;
};
