/*
 * Holds the machinery that ranking boards build on: deferred building, view switching, row
 * spawning and the pinned copy of the player's row. A load goes through BuildWhenShown, which
 * calls the derived StartBuild now or sets callToLoad for OnEnable to pick up. The derived build
 * spawns rows and sets playerRowInList and localPlayerIsInLeaderboard, which LateUpdate reads to
 * show, place or hide the pinned holder. Disabling throws the rows away and asks for a rebuild.
 */
#include "menus/leaderboards/LeaderboardUI.h"

#include <vector>

#include "engine/core/Templates.h"
#include "engine/ui/LayoutRebuilder.h"
#include "frame/ui/UiRefs.h"

namespace {

float WorldY(const engine::RectTransform& rect) {
    return rect.position().y;
}

}  // namespace

// With limits at 10 and 2, a row at 5 is in view and gives Hide, one at 12 gives ShowAtTop and one
// at 1 gives ShowAtBottom. A row exactly on a limit counts as out of view, so 10 gives ShowAtTop.
// If the pinned row is already shown, the last three cases give Keep instead.
LeaderboardUI::PinnedRowStep LeaderboardUI::PinnedRowRule(bool localPlayerInBoard, bool rowExists, float rowY,
                                                          float topY, float bottomY, bool pinnedShown) {
    // Must come first: a board without the player leaves the holder untouched, even when there is
    // no row.
    if (!localPlayerInBoard) return PinnedRowStep::Nothing;
    if (!rowExists) return PinnedRowStep::Hide;
    if (bottomY < rowY && rowY < topY) return PinnedRowStep::Hide;
    if (pinnedShown) return PinnedRowStep::Keep;
    return rowY >= topY ? PinnedRowStep::ShowAtTop : PinnedRowStep::ShowAtBottom;
}

void LeaderboardUI::LateUpdate() {
    engine::RectTransform* holder = playerRowOverListRT.Get();
    const engine::RectTransform* top = topLimit.Get();
    const engine::RectTransform* bottom = bottomLimit.Get();
    if (holder == nullptr || top == nullptr || bottom == nullptr) return;
    LeaderboardRowUI* row = playerRowInList.Get();
    // The 0 stands in for a missing row and is never compared, since the rule decides on rowExists
    // before it looks at heights.
    const float y = row ? row->transform()->position().y : 0.0f;
    const PinnedRowStep step =
        PinnedRowRule(localPlayerIsInLeaderboard, row != nullptr && !row->IsDestroying(), y, WorldY(*top),
                      WorldY(*bottom), holder->gameObject()->activeSelf());
    switch (step) {
        case PinnedRowStep::Nothing:
        case PinnedRowStep::Keep:
            return;
        case PinnedRowStep::Hide:
            holder->gameObject()->SetActive(false);
            return;
        case PinnedRowStep::ShowAtTop:
        case PinnedRowStep::ShowAtBottom: {
            const engine::RectTransform* anchor = step == PinnedRowStep::ShowAtTop ? top : bottom;
            holder->gameObject()->SetActive(true);
            // The holder takes the limit's pivot along with its position, so both line up at the
            // same relative point, whichever limit is used.
            holder->SetPivot(anchor->pivot());
            holder->SetPosition(anchor->position());
            return;
        }
    }
}

void LeaderboardUI::BuildWhenShown() {
    // Lets OnDisable ask for a rebuild; a board that was never loaded must not build from lists it
    // was never given.
    everLoaded_ = true;
    if (gameObject()->activeInHierarchy() && enabled()) {
        // Cleared so that the next enable does not build the same load a second time.
        callToLoad = false;
        StartBuild();
        // StartBuild may only have started a routine, so the loader can go while rows are still
        // being added.
        HideLoader();
    } else {
        callToLoad = true;
    }
}

void LeaderboardUI::OnEnable() {
    if (!callToLoad) return;
    callToLoad = false;
    StartBuild();
    HideLoader();
}

// Brings the board back to an empty state: no rows, no default view, no pinned row, and no player
// reference that LateUpdate could follow.
void LeaderboardUI::OnDisable() {
    ClearList();
    ui_refs::SetActive(defaultContainer, false);
    if (engine::RectTransform* holder = playerRowOverListRT.Get()) holder->gameObject()->SetActive(false);
    playerRowInList.Reset();
    localPlayerIsInLeaderboard = false;
    // The rows go while hidden; the lists stay, so a board shown again (a tab switched back) rebuilds.
    if (everLoaded_) callToLoad = true;
}

void LeaderboardUI::ShowLoader() {
    // The three other views are switched off first, so the loader is the only one left showing.
    ui_refs::SetActive(defaultContainer, false);
    if (engine::RectTransform* holder = playerRowOverListRT.Get()) holder->gameObject()->SetActive(false);
    ui_refs::SetActive(noDataContainer, false);
    ui_refs::SetActive(loadingContainer, true);
}

void LeaderboardUI::HideLoader() {
    ui_refs::SetActive(loadingContainer, false);
}

void LeaderboardUI::ClearList() {
    engine::RectTransform* list = listContainer.Get();
    // An empty list returns here, which also leaves its scroll position as it is.
    if (list == nullptr || list->childCount() == 0) return;
    // The children are gathered before the first one is destroyed, so the loop does not depend on
    // how destroying affects the child list.
    std::vector<engine::GameObject*> rows;
    for (int i = 0; i < list->childCount(); ++i) rows.push_back(list->GetChild(i)->gameObject());
    for (engine::GameObject* row : rows) engine::Destroy(row);
    SetScroll(1.0f);
}

// Rows marked for destruction can still be children of the list, so childCount alone would count
// rows of the previous build.
int LeaderboardUI::LiveRowCount() const {
    const engine::RectTransform* list = listContainer.Get();
    if (list == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < list->childCount(); ++i)
        if (!list->GetChild(i)->gameObject()->IsDestroying()) ++count;
    return count;
}

void LeaderboardUI::SetScroll(float verticalPosition) {
    engine::ScrollRect* scroll = scrollList.Get();
    if (scroll == nullptr) return;
    // The layout is rebuilt first so that the normalized position applies to the current content
    // height, not to the one before rows were added or removed.
    if (engine::RectTransform* list = listContainer.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    scroll->SetVerticalNormalizedPosition(verticalPosition);
}

// Rank 2 gives the player rowPlayerPrefabRank2 and a rival rowPrefabRank2; rank 4, and also 0 or a
// negative rank, falls to the plain pair.
std::string LeaderboardUI::RowTemplate(bool isLocalPlayer, std::int64_t rank) const {
    switch (rank) {
        case 1:
            return isLocalPlayer ? rowPlayerPrefabRank1 : rowPrefabRank1;
        case 2:
            return isLocalPlayer ? rowPlayerPrefabRank2 : rowPrefabRank2;
        case 3:
            return isLocalPlayer ? rowPlayerPrefabRank3 : rowPrefabRank3;
        default:
            return isLocalPlayer ? rowPlayerPrefab : rowPrefab;
    }
}

// Returns null for an empty template name, a failed instantiation or a template without a row
// component, so callers have to check the result.
LeaderboardRowUI* LeaderboardUI::SpawnRow(bool isLocalPlayer, std::int64_t rank) {
    const std::string prefab = RowTemplate(isLocalPlayer, rank);
    if (prefab.empty()) return nullptr;
    engine::GameObject* go = engine::Templates::Instantiate(prefab, listContainer.Get());
    return go ? go->GetComponent<LeaderboardRowUI>() : nullptr;
}

LeaderboardRowUI* LeaderboardUI::SpawnPinned(const std::string& prefab) {
    engine::RectTransform* holder = playerRowOverListRT.Get();
    if (holder == nullptr) return nullptr;
    // The old pinned row goes before the template name is checked, so an empty name leaves the
    // holder empty instead of showing an outdated row.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < holder->childCount(); ++i) old.push_back(holder->GetChild(i)->gameObject());
    for (engine::GameObject* go : old) engine::Destroy(go);
    if (prefab.empty()) return nullptr;
    engine::GameObject* go = engine::Templates::Instantiate(prefab, holder);
    if (go == nullptr) return nullptr;
    go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Only a RectTransform has an anchored position; an object with a plain transform is left
    // where it was created.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform()))
        rect->SetAnchoredPosition({0.0f, 0.0f});
    return go->GetComponent<LeaderboardRowUI>();
}

LeaderboardRowUI* LeaderboardUI::SpawnRowOverList(std::int64_t rank) {
    switch (rank) {
        case 1:
            return SpawnPinned(playerRowOverListPrefab1);
        case 2:
            return SpawnPinned(playerRowOverListPrefab2);
        case 3:
            return SpawnPinned(playerRowOverListPrefab3);
        default:
            return SpawnPinned(playerRowOverListPrefab);
    }
}

// Used for separators, which carry no player data, so the new object is not handed back.
void LeaderboardUI::Spawn(const std::string& prefab) {
    if (prefab.empty()) return;
    engine::Templates::Instantiate(prefab, listContainer.Get());
}

void LeaderboardUI::SpawnPromoteRow() {
    Spawn(rowPromotionPrefab);
}

void LeaderboardUI::SpawnDemoteRow() {
    Spawn(rowDemotionPrefab);
}
