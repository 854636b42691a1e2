/*
 * Shows the player's league group and makes up leaderboards for trying out standings.
 * LoadDummyData collects the player's id and name, has BuildDummyBoard make the entries, passes
 * the board to the leaderboard manager and describes it in a label.
 */
#include "menus/developer/DebugUIPanelLeaguesTab.h"

#include <memory>

#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/hub/LeaderboardManager.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

void DebugUIPanelLeaguesTab::LoadInfo() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    // Without a profile the label is emptied, so no earlier group id stays visible.
    if (engine::Label* label = groupIdLabel.Get())
        label->SetText(engine::RichText::Escape(profile ? profile->groupProfile.groupId : std::string()));
}

DebugUIPanelLeaguesTab::LeaderboardEntriesResult DebugUIPanelLeaguesTab::BuildDummyBoard(
    std::int32_t playerRank, std::int32_t count, const std::string& boardId, const std::string& playerId,
    const std::string& playerName) {
    LeaderboardEntriesResult board;
    for (std::int32_t i = 0; i < count; ++i) {
        Online::Server::Models::LeaderboardEntry entry;
        entry.leaderboardId = boardId;
        // Ranks start at 1 and i at 0. With playerRank 2 and count 3 the entries are Dummy0 with
        // score 3, the player with 2 and Dummy2 with 1, so the list is already in falling score
        // order. A rank outside 1 to count gives a board without the player.
        const bool player = i + 1 == playerRank;
        entry.azureId = player ? playerId : "Dummy" + std::to_string(i);
        entry.name = player ? playerName : "Dummy" + std::to_string(i);
        entry.score = count - i;
        board.entries.push_back(std::move(entry));
    }
    board.leaderboardModel = std::make_shared<Online::Server::Models::Leaderboard>();
    board.leaderboardModel->id = boardId;
    board.leaderboardModel->endsInSeconds = 1000;
    return board;
}

void DebugUIPanelLeaguesTab::LoadDummyData(std::int32_t playerRank, std::int32_t count,
                                           std::optional<std::string> leagueId) {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto user = online ? online->UserProfile() : nullptr;
    const auto profile = online ? online->GameProfile() : nullptr;
    // A missing user or game profile gives the player's entry an empty id or name; the board is
    // built all the same.
    const LeaderboardEntriesResult board = BuildDummyBoard(
        playerRank, count, DeviceIdHelper::GetRandomID(), user ? user->azure_id : std::string(),
        profile ? profile->playerProfile.name : std::string());
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    // No league is passed on as an empty string, while the label below shows it as "--".
    if (LeaderboardManager* leaderboards = host ? host->LeaderboardManager() : nullptr)
        leaderboards->CheatSetTopLeaderboard(board, leagueId.value_or(std::string()));
    if (engine::Label* label = boardLabel.Get())
        label->SetText(engine::Format("Board {0}: {1} entries, you at {2}, league {3}",
                                      board.leaderboardModel->id, board.entries.size(), playerRank,
                                      engine::RichText::Escape(leagueId.value_or("--"))));
}

}  // namespace DebugUI
