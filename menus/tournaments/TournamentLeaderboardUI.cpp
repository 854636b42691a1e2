/*
 * Builds the tournament's standing over several frames. LoadLeaderboard stores the data in
 * members, and StartBuild hands them to BuildList as arguments, so a running build keeps its own
 * values when the members change. BuildList clears the old rows, spawns the new ones with the
 * promotion separator, then places the scroll and the pinned player row. The containers are
 * switched last.
 */
#include "menus/tournaments/TournamentLeaderboardUI.h"

#include "menus/leaderboards/BoardSupport.h"

// The player at index 3 of 10 gives 0.7. An empty list gives the top, which also avoids a division
// by zero.
float TournamentLeaderboardUI::ScrollPositionFor(std::int64_t playerIndex, std::int64_t entries) {
    if (entries <= 0) return 1.0f;
    return 1.0f - static_cast<float>(playerIndex) / static_cast<float>(entries);
}

void TournamentLeaderboardUI::LoadLeaderboard(const Tournament& tournament,
                                              std::shared_ptr<const LeaderboardSimpleResult> result,
                                              std::int64_t promotableCount) {
    // currentRound is 0-based: with three rounds, the final is currentRound 2.
    isFinalRound = static_cast<std::int64_t>(tournament.rounds.size()) ==
                   static_cast<std::int64_t>(tournament.currentRound) + 1;
    result_ = std::move(result);
    promotableCount_ = promotableCount;
    BuildWhenShown();
}

LeaderboardRowUI* TournamentLeaderboardUI::SpawnRowOverList(std::int64_t rank) {
    return SpawnPinned(RowTemplate(true, rank));
}

void TournamentLeaderboardUI::OnDisable() {
    // The build stops before the base class does its own disabling, so no rows are added
    // afterwards.
    if (build_.IsRunning()) StopRoutine(build_);
    LeaderboardUI::OnDisable();
}

void TournamentLeaderboardUI::StartBuild() {
    if (build_.IsRunning()) StopRoutine(build_);
    build_ = StartRoutine(BuildList(result_, promotableCount_, isFinalRound));
}

engine::Routine TournamentLeaderboardUI::BuildList(std::shared_ptr<const LeaderboardSimpleResult> result,
                                                   std::int64_t promotable, bool finalRound) {
    ClearList();
    // The old rows are already gone here, so a missing or empty result leaves no earlier standing
    // behind.
    if (!result || result->entries.empty()) {
        board_support::SetActive(noDataContainer, true);
        board_support::SetActive(defaultContainer, false);
        co_return;
    }
    playerRowInList.Reset();
    localPlayerIsInLeaderboard = false;
    const auto count = static_cast<std::int64_t>(result->entries.size());
    const std::int64_t me = result->playerEntryIndex;
    for (std::int64_t i = 0; i < count; ++i) {
        // Twelve rows are spread over three frames: 0 to 4, 5 to 9, then 10 and 11.
        if (i > 0 && i % 5 == 0) co_await engine::EndOfFrame{};
        const bool isLocal = i == me;
        LeaderboardRowUI* row = SpawnRow(isLocal, i + 1);
        if (row != nullptr)
            row->LoadSimplifiedData(static_cast<std::int32_t>(i + 1),
                                    &result->entries[static_cast<std::size_t>(i)], std::string());
        if (isLocal) playerRowInList = row;
        if (i == promotable && !finalRound) SpawnPromoteRow();
    }
    // An index outside the entries means the player is not listed: no scrolling and no pinned row.
    if (me >= 0 && me < count) {
        SetScroll(ScrollPositionFor(me, count));
        localPlayerIsInLeaderboard = true;
        if (LeaderboardRowUI* pinned = SpawnRowOverList(me + 1))
            pinned->LoadSimplifiedData(static_cast<std::int32_t>(me + 1),
                                       &result->entries[static_cast<std::size_t>(me)], std::string());
        // The list has just been scrolled to the player's own row, so the pinned copy starts
        // hidden.
        if (engine::RectTransform* holder = playerRowOverListRT.Get()) holder->gameObject()->SetActive(false);
    }
    board_support::SetActive(noDataContainer, false);
    board_support::SetActive(defaultContainer, true);
}
