#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "menus/leaderboards/DivisionLeaderboardUIRow.h"
#include "menus/leaderboards/LeaderboardUI.h"
#include "online/models/LeaderboardRecords.h"

// The board of one division: every member in place order, five rows a frame, with separators at the
// promotion and demotion places, opened near the player's row. A load while an earlier one still builds
// stops that build first, so no row is added twice.
class DivisionLeaderboardUI : public LeaderboardUI {
public:
    using DivisionLeaderboardEntry = Online::Server::Models::DivisionLeaderboardEntry;
    using DivisionLeaderboardModel = Online::Server::Models::DivisionLeaderboardModel;

    // Scene data.
    std::string rowPlayerPrefabRankOver;

    std::vector<DivisionLeaderboardEntry> leaderboard;
    std::int32_t promotableCount = 0;
    std::int32_t demotableCount = 1000000;
    DivisionLeaderboardModel model;

    // A load while the board is hidden waits until it is shown.
    void LoadLeaderboard(const std::vector<DivisionLeaderboardEntry>& entries,
                         const DivisionLeaderboardModel& divisionModel);
    LeaderboardRowUI* SpawnRowOverList(std::int64_t rank) override;

    bool IsBuilding() const { return build_.IsRunning(); }

protected:
    void StartBuild() override;
    void OnDisable() override;

private:
    engine::Routine BuildList(std::vector<DivisionLeaderboardEntry> entries, std::int32_t promotion,
                              std::int32_t demotion);
    void LoadRow(DivisionLeaderboardUIRow* row, std::size_t index,
                 const DivisionLeaderboardEntry& entry) const;

    engine::RoutineHandle build_;
};
