#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Routine.h"
#include "menus/leaderboards/LeaderboardUI.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/TournamentRecords.h"

// The tournament's standing: five rows a frame, the player's row pinned at the edge of the view while it is
// scrolled out, and a promotion separator after the row at 0-based position promotableCount (so after
// promotableCount + 1 rows), except in the final round. A load while an earlier one builds stops it first.
class TournamentLeaderboardUI : public LeaderboardUI {
public:
    using Tournament = Online::Server::Models::Tournament;
    using LeaderboardSimpleResult = Online::Server::Models::LeaderboardSimpleResult;

    // Whether the last load was of a tournament in its final round; worked out again on every load, so a
    // later tournament keeps its separator.
    bool isFinalRound = false;

    void LoadLeaderboard(const Tournament& tournament, std::shared_ptr<const LeaderboardSimpleResult> result,
                         std::int64_t promotableCount);

    // Where the list scrolls for the player's row: 1 - index / entries (1 is the top).
    static float ScrollPositionFor(std::int64_t playerIndex, std::int64_t entries);
    // The pinned copy uses the player's row templates.
    LeaderboardRowUI* SpawnRowOverList(std::int64_t rank) override;
    bool IsBuilding() const { return build_.IsRunning(); }

protected:
    void StartBuild() override;
    void OnDisable() override;

private:
    engine::Routine BuildList(std::shared_ptr<const LeaderboardSimpleResult> result, std::int64_t promotable,
                              bool finalRound);

    std::shared_ptr<const LeaderboardSimpleResult> result_;
    std::int64_t promotableCount_ = 0;
    engine::RoutineHandle build_;
};
