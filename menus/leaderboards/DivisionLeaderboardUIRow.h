#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "menus/leaderboards/LeaderboardRowUI.h"

// A row of the division and global boards: the board row with the player's character as avatar.
class DivisionLeaderboardUIRow : public LeaderboardRowUI {
public:
    // Scene data.
    engine::Ref<engine::Transform> avatarIconContainer;
    engine::Ref<engine::GameObject> avatarIcon;
    // The server's character number -> character id.
    std::vector<std::string> characterIds;
    // Shown for a character whose own small card is not among the templates.
    std::string plainAvatarPrefab;

    // Without a bundle id (nullopt) the reward group keeps its template state.
    virtual void LoadData(std::int32_t rank, const std::string& name, std::int64_t points,
                          const std::optional<std::string>& bundleId, std::int32_t charId);
    using LeaderboardRowUI::LoadData;

    // No avatar for a number outside characterIds.
    void LoadCharacter(std::int32_t charId);
};
