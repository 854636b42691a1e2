#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/leaderboards/LeaderboardRowUI.h"

// What every ranking board shares: the loading, empty and default views, row templates chosen by rank,
// the promotion and demotion separators, and the player's own row pinned at the edge of the list while
// the player's row in the list is scrolled out of view. Templates are registered template names.
class LeaderboardUI : public engine::Behaviour {
public:
    static constexpr bool showPromotionAndDemotion = true;

    // Scene data.
    engine::Ref<engine::GameObject> loadingContainer;
    engine::Ref<engine::GameObject> defaultContainer;
    engine::Ref<engine::GameObject> noDataContainer;
    engine::Ref<engine::RectTransform> listContainer;
    engine::Ref<engine::ScrollRect> scrollList;
    engine::Ref<engine::RectTransform> topLimit;
    engine::Ref<engine::RectTransform> bottomLimit;
    engine::Ref<engine::RectTransform> playerRowOverListRT;
    std::string rowPrefab, rowPrefabRank1, rowPrefabRank2, rowPrefabRank3;
    std::string rowPlayerPrefab, rowPlayerPrefabRank1, rowPlayerPrefabRank2, rowPlayerPrefabRank3;
    std::string playerRowOverListPrefab, playerRowOverListPrefab1, playerRowOverListPrefab2,
        playerRowOverListPrefab3;
    std::string rowPromotionPrefab;
    std::string rowDemotionPrefab;

    bool localPlayerIsInLeaderboard = false;
    // A load waiting for the board to be shown.
    bool callToLoad = false;
    engine::Ref<LeaderboardRowUI> playerRowInList;
    engine::Ref<LeaderboardRowUI> playerRowOverListInstance;

    // What the pinned-row rule does in one frame.
    enum class PinnedRowStep { Nothing, Hide, Keep, ShowAtTop, ShowAtBottom };
    // The rule on world heights: the row is in view strictly between the limits; out of view, a pinned
    // row already shown stays where it is, else it comes at the limit the row has passed.
    static PinnedRowStep PinnedRowRule(bool localPlayerInBoard, bool rowExists, float rowY, float topY,
                                       float bottomY, bool pinnedShown);

    void ShowLoader();
    void HideLoader();
    // Destroys every row and scrolls back to the top.
    void ClearList();
    // The template for the rank (1, 2, 3 or any other) and the player or a rival.
    std::string RowTemplate(bool isLocalPlayer, std::int64_t rank) const;
    LeaderboardRowUI* SpawnRow(bool isLocalPlayer, std::int64_t rank);
    virtual LeaderboardRowUI* SpawnRowOverList(std::int64_t rank);
    virtual void SpawnPromoteRow();
    void SpawnDemoteRow();

    // The rows in the list that are not being destroyed, separators included.
    int LiveRowCount() const;

protected:
    // Builds the rows of the lists last given.
    virtual void StartBuild() = 0;
    // Builds now when the board is shown, else when it is next shown.
    void BuildWhenShown();
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Empties the pinned holder and puts the template under it at scale 1 and (0, 0).
    LeaderboardRowUI* SpawnPinned(const std::string& prefab);
    void Spawn(const std::string& prefab);
    void SetScroll(float verticalPosition);

private:
    bool everLoaded_ = false;
};
