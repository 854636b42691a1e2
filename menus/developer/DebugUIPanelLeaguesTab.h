#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "menus/developer/DebugUIPanelTab.h"
#include "online/models/LeaderboardRecords.h"

namespace DebugUI {

// The leagues tab: the player's league group, and the dummy boards handed to the leaderboard manager's
// developer hook.
class DebugUIPanelLeaguesTab : public DebugUIPanelTab {
public:
    using LeaderboardEntriesResult = Online::Server::Models::LeaderboardEntriesResult;

    // One dummy-board control: where the player stands, how many entries, which league (none: the player's).
    struct DummyBoard {
        const char* control;
        std::int32_t playerRank;
        std::int32_t count;
        const char* leagueId;  // null for none
    };
    static constexpr std::array<DummyBoard, 12> DummyBoards{{
        {"LoadDummyData_FirstPlace", 1, 100, nullptr},
        {"LoadDummyData_SecondPlace", 2, 100, nullptr},
        {"LoadDummyData_ThirdPlace", 3, 100, nullptr},
        {"LoadDummyData_FourthPlace", 4, 100, nullptr},
        {"LoadDummyData_MiddlePlace", 50, 100, nullptr},
        {"LoadDummyData_LastPlace", 100, 100, nullptr},
        {"LoadDummyData_SilverMiddlePlace", 50, 100, "League_5"},
        {"LoadDummyData_Silver15Players", 15, 15, "League_5"},
        {"LoadDummyData_Silver20Players", 15, 20, "League_5"},
        {"LoadDummyData_Silver90Players", 15, 90, "League_5"},
        {"LoadDummyData_Silver91Players", 91, 91, "League_5"},
        {"LoadDummyData_TorvaleMiddlePlace", 50, 100, "League_10"},
    }};

    // Scene data.
    engine::Ref<engine::Label> groupIdLabel;
    engine::Ref<engine::Label> boardLabel;  // what the last control handed over

    void LoadInfo() override;

    // Bound to the controls. The leaderboard manager keeps its own updates running: the hook it hands the
    // board to does nothing, so stopping them would only leave the boards stale.
    void LoadDummyData(std::int32_t playerRank, std::int32_t count, std::optional<std::string> leagueId);

    // count entries sharing boardId; entry i is the player's when i + 1 is playerRank, else "Dummy" + i; its
    // score is count - i. The board's model ends in 1000 s.
    static LeaderboardEntriesResult BuildDummyBoard(std::int32_t playerRank, std::int32_t count,
                                                    const std::string& boardId, const std::string& playerId,
                                                    const std::string& playerName);
};

}  // namespace DebugUI
