/*
 * Builds a division's board in a coroutine that spreads the rows over several frames.
 * LoadLeaderboard stores the entries and the model's counts and asks for a build, and StartBuild
 * replaces a running BuildList with a new one. BuildList spawns the rows and separators, scrolls
 * towards the player and fills the pinned copy of the player's row. The handle build_ is what lets
 * a new load or OnDisable stop a half-finished list.
 */
#include "menus/leaderboards/DivisionLeaderboardUI.h"

#include "menus/leaderboards/BoardSupport.h"

void DivisionLeaderboardUI::LoadLeaderboard(const std::vector<DivisionLeaderboardEntry>& entries,
                                            const DivisionLeaderboardModel& divisionModel) {
    leaderboard = entries;
    model = divisionModel;
    promotableCount = model.promotionCount;
    demotableCount = model.demotionCount;
    BuildWhenShown();
}

void DivisionLeaderboardUI::OnDisable() {
    if (build_.IsRunning()) StopRoutine(build_);
    LeaderboardUI::OnDisable();
}

void DivisionLeaderboardUI::StartBuild() {
    if (build_.IsRunning()) StopRoutine(build_);
    build_ = StartRoutine(BuildList(leaderboard, promotableCount, demotableCount));
}

LeaderboardRowUI* DivisionLeaderboardUI::SpawnRowOverList(std::int64_t) {
    return SpawnPinned(rowPlayerPrefabRankOver);
}

void DivisionLeaderboardUI::LoadRow(DivisionLeaderboardUIRow* row, std::size_t index,
                                    const DivisionLeaderboardEntry& entry) const {
    if (row == nullptr) return;
    const auto rank = static_cast<std::int32_t>(index + 1);
    row->playerId = entry._id;
    row->LoadData(rank, entry.name, entry.score, model.GetRewardBundleId(rank), entry.characterId);
}

// The entries come by value because the routine suspends between frames: its own copy stays valid
// when LoadLeaderboard overwrites the member meanwhile.
engine::Routine DivisionLeaderboardUI::BuildList(std::vector<DivisionLeaderboardEntry> entries,
                                                 std::int32_t promotion, std::int32_t demotion) {
    ClearList();
    if (entries.empty()) {
        board_support::SetActive(noDataContainer, true);
        board_support::SetActive(defaultContainer, false);
        co_return;
    }
    playerRowInList.Reset();
    localPlayerIsInLeaderboard = false;
    std::int64_t localIndex = -1;
    const std::string me = board_support::LocalAccountId();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && i % 5 == 0) co_await engine::EndOfFrame{};
        const DivisionLeaderboardEntry& entry = entries[i];
        // Without an account id no row counts as local, even if an entry's id is empty too.
        const bool isLocal = !me.empty() && entry._id == me;
        auto* row =
            dynamic_cast<DivisionLeaderboardUIRow*>(SpawnRow(isLocal, static_cast<std::int64_t>(i + 1)));
        LoadRow(row, i, entry);
        if (isLocal) {
            localIndex = static_cast<std::int64_t>(i);
            playerRowInList = row;
        }
        const auto place = static_cast<std::int32_t>(i + 1);
        // With 20 entries, promotion 5 and demotion 5, the separators follow places 5 and 15.
        if (place == promotion) SpawnPromoteRow();
        // The demotion count is the number of places at the bottom that go down: the separator stands above
        // them.
        if (demotion > 0 && place == static_cast<std::int32_t>(entries.size()) - demotion) SpawnDemoteRow();
    }
    if (localIndex >= 0) {
        // The first place gives 1.0 and later places less: index 5 of 20 gives 0.75.
        SetScroll(1.0f - static_cast<float>(localIndex) / static_cast<float>(entries.size()));
        localPlayerIsInLeaderboard = true;
        LoadRow(dynamic_cast<DivisionLeaderboardUIRow*>(SpawnRowOverList(localIndex + 1)),
                static_cast<std::size_t>(localIndex), entries[static_cast<std::size_t>(localIndex)]);
        if (engine::RectTransform* holder = playerRowOverListRT.Get()) holder->gameObject()->SetActive(false);
    }
    // On a board shorter than the promotion count the loop never reaches that place, so the
    // separator goes below the last row: 3 entries with promotion 5 get it after place 3.
    if (static_cast<std::int64_t>(entries.size()) < promotion) SpawnPromoteRow();
    board_support::SetActive(noDataContainer, false);
    board_support::SetActive(defaultContainer, true);
}
