/*
 * Turns two record lists, the top of the ranking and the stretch around the player, into rows
 * spread over several frames, and glides the scroll down towards the player's row. LoadLeaderboard
 * stores the lists and leaves the timing to the base class, which calls StartBuild at once or on
 * the next enable. BuildList then runs as a routine on its own copies, starts ScrolList for a
 * player far down, and sets the row reference and flag that the base class reads to pin the
 * player's row. StopBuild ends both routines and has to run before the rows are cleared or a new
 * build starts.
 */
#include "menus/leaderboards/GlobalLeaderboardUI.h"

#include <algorithm>

#include "menus/leaderboards/BoardSupport.h"

namespace {

void LoadRow(LeaderboardRowUI* row, const Online::Server::Models::GenericLeaderboardEntry& entry) {
    // The cast also yields null for a null row, which SpawnRow returns when a template is missing,
    // so such an entry is passed over without ending the build.
    auto* divisionRow = dynamic_cast<DivisionLeaderboardUIRow*>(row);
    if (divisionRow == nullptr) return;
    divisionRow->playerId = entry._id;
    divisionRow->LoadData(static_cast<std::int32_t>(entry.rank), entry.name, entry.score, std::nullopt,
                          entry.characterId);
}

}  // namespace

// In the top list the index comes from the rank; in the second list it comes from the position,
// less the entries skipped as overlap. With 10 top entries and a second list of ranks 8 to 14, a
// player of rank 12 sits at j = 4 with three skipped, giving 4 + 10 - 3 = 11, the twelfth row.
std::int64_t GlobalLeaderboardUI::GetPlayerIndex(const std::vector<GenericLeaderboardEntry>& top,
                                                 const std::vector<GenericLeaderboardEntry>& aroundMe,
                                                 const std::string& accountId) {
    std::int64_t index = -1;
    // Without this an empty id would match an entry whose own id is empty.
    if (accountId.empty()) return index;
    for (const GenericLeaderboardEntry& entry : top)
        if (entry._id == accountId && entry.rank - 1 >= 0) {
            index = entry.rank - 1;
            break;
        }
    if (index >= 0) return index;
    const auto topSize = static_cast<std::int64_t>(top.size());
    std::int64_t shownAbove = 0;
    for (std::size_t j = 0; j < aroundMe.size(); ++j) {
        const GenericLeaderboardEntry& entry = aroundMe[j];
        // Uses the same test as BuildList, so the rows counted here are the ones it spawns.
        if (entry.rank <= topSize) {
            ++shownAbove;
            continue;
        }
        if (entry._id == accountId) return static_cast<std::int64_t>(j) + topSize - shownAbove;
    }
    return -1;
}

// Scroll position 1 is the top and 0 the bottom. The index is pushed outwards by 5 rows in the
// outer quarters and by 2 in the inner ones: k = 11 of b = 17 lies below 12.75, becomes 13 and
// gives 1 - 13/17, about 0.24. For k = 2 of 100 the result would be 1.03, which the clamp brings
// back to 1.
float GlobalLeaderboardUI::GlideTarget(std::int64_t k, std::int64_t b) {
    if (b <= 0) return 1.0f;
    const double c = static_cast<double>(k);
    const double size = static_cast<double>(b);
    if (c < size / 4.0)
        k -= 5;
    else if (c < size / 2.0)
        k -= 2;
    else if (c < 3.0 * size / 4.0)
        k += 2;
    else
        k += 5;
    // Near the end of a long list the target falls below what the list can reach.
    return std::clamp(1.0f - static_cast<float>(k) / static_cast<float>(b), 0.0f, 1.0f);
}

void GlobalLeaderboardUI::LoadLeaderboard(const std::vector<GenericLeaderboardEntry>& top,
                                          const std::vector<GenericLeaderboardEntry>& aroundMe) {
    // The lists stay in the members after the build, because a board that is hidden and shown
    // again rebuilds from them.
    topLeaderboard = top;
    aroundMeLeaderboard = aroundMe;
    BuildWhenShown();
}

void GlobalLeaderboardUI::OnDisable() {
    // Comes before the base call, which clears the rows; a build still running could add rows to
    // the emptied list.
    StopBuild();
    LeaderboardUI::OnDisable();
}

void GlobalLeaderboardUI::StopBuild() {
    if (build_.IsRunning()) StopRoutine(build_);
    if (glide_.IsRunning()) StopRoutine(glide_);
}

void GlobalLeaderboardUI::StartBuild() {
    StopBuild();
    // The routine takes the lists by value, so a new load that overwrites the members cannot
    // change what a suspended build is reading.
    build_ = StartRoutine(BuildList(topLeaderboard, aroundMeLeaderboard));
}

LeaderboardRowUI* GlobalLeaderboardUI::SpawnRowOverList(std::int64_t) {
    // The rank plays no part here: this board has one pinned template, where the base class picks
    // one by rank.
    return SpawnPinned(rowPlayerPrefabRankOver);
}

void GlobalLeaderboardUI::SpawnDotRow() {
    Spawn(dotRowPrefab);
}

engine::Routine GlobalLeaderboardUI::BuildList(std::vector<GenericLeaderboardEntry> top,
                                               std::vector<GenericLeaderboardEntry> aroundMe) {
    overlapOffset = 0;
    ClearList();
    if (top.empty() && aroundMe.empty()) {
        board_support::SetActive(noDataContainer, true);
        board_support::SetActive(defaultContainer, false);
        co_return;
    }
    const std::string me = board_support::LocalAccountId();
    const std::int64_t index = GetPlayerIndex(top, aroundMe, me);
    // Indexes 0 to 9 start no glide; the eleventh row is the first that does.
    if (index > 9) glide_ = StartRoutine(ScrolList(index));
    playerRowInList.Reset();
    localPlayerIsInLeaderboard = false;
    const GenericLeaderboardEntry* local = nullptr;
    for (std::size_t i = 0; i < top.size(); ++i) {
        // Yields before rows 5, 10, 15 and so on, so the first five come without a wait.
        if (i > 0 && i % 5 == 0) co_await engine::EndOfFrame{};
        const bool isLocal = !me.empty() && top[i]._id == me;
        LeaderboardRowUI* row = SpawnRow(isLocal, top[i].rank);
        LoadRow(row, top[i]);
        if (isLocal) {
            local = &top[i];
            playerRowInList = row;
        }
    }
    const auto topSize = static_cast<std::int64_t>(top.size());
    // A gap is needed for the separator: after 10 top rows, a second list starting at rank 11
    // follows directly, while one starting at rank 14 gets the dots. The emptiness test must come
    // first, since front() on an empty vector is undefined.
    if (!aroundMe.empty() && topSize + 1 < aroundMe.front().rank) SpawnDotRow();
    for (std::size_t j = 0; j < aroundMe.size(); ++j) {
        if (aroundMe[j].rank <= topSize) {
            ++overlapOffset;
            continue;
        }
        if (j > 0 && j % 5 == 0) co_await engine::EndOfFrame{};
        const bool isLocal = !me.empty() && aroundMe[j]._id == me;
        LeaderboardRowUI* row = SpawnRow(isLocal, aroundMe[j].rank);
        LoadRow(row, aroundMe[j]);
        if (isLocal) {
            local = &aroundMe[j];
            playerRowInList = row;
        }
    }
    if (local != nullptr) {
        localPlayerIsInLeaderboard = true;
        // The pinned copy is filled once and then hidden. LateUpdate leaves a visible holder where
        // it is, so only a hidden one gets placed at the proper limit when the row leaves the
        // view.
        LoadRow(SpawnRowOverList(local->rank), *local);
        if (engine::RectTransform* holder = playerRowOverListRT.Get()) holder->gameObject()->SetActive(false);
    }
    board_support::SetActive(noDataContainer, false);
    board_support::SetActive(defaultContainer, true);
}

engine::Routine GlobalLeaderboardUI::ScrolList(std::int64_t index) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (topLeaderboard.empty() && aroundMeLeaderboard.empty()) co_return;
    const auto rows =
        static_cast<std::int64_t>(topLeaderboard.size() + aroundMeLeaderboard.size()) - overlapOffset;
    const float target = GlideTarget(index, rows);
    while (true) {
        engine::ScrollRect* scroll = scrollList.Get();
        if (scroll == nullptr) co_return;
        const float position = scroll->verticalNormalizedPosition();
        // The glide only ever moves down; a list already at or below the target is set to it in
        // one step.
        if (position <= target) {
            scroll->SetVerticalNormalizedPosition(target);
            co_return;
        }
        // At the default speed of 1 each frame moves 0.01 of the scroll range, so going from 1 to
        // 0.24 takes about 76 frames.
        scroll->SetVerticalNormalizedPosition(position - animationSpeed * 0.01f);
        // A list that cannot move further (too short to scroll) ends the glide too.
        if (scroll->verticalNormalizedPosition() >= position) {
            scroll->SetVerticalNormalizedPosition(target);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
