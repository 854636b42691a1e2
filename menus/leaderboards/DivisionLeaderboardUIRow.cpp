/*
 * Fills a board row and swaps its avatar for the card of the entry's character. LoadData writes
 * the texts and the reward, then LoadCharacter replaces the avatar, so a row can be loaded again
 * without stacking avatars.
 */
#include "menus/leaderboards/DivisionLeaderboardUIRow.h"

#include "engine/core/Templates.h"
#include "frame/ui/UIPrefabsReferenceManager.h"

void DivisionLeaderboardUIRow::LoadData(std::int32_t rank, const std::string& name, std::int64_t points,
                                        const std::optional<std::string>& bundleId, std::int32_t charId) {
    SetTexts(std::to_string(rank), name, points);
    if (bundleId) {
        // Without a reward container there is nothing to draw, and the id is only remembered.
        if (rewardIconContainer)
            SetReward(*bundleId);
        else
            rewardBundleId = *bundleId;
    }
    LoadCharacter(charId);
}

void DivisionLeaderboardUIRow::LoadCharacter(std::int32_t charId) {
    // The old avatar goes before the checks, so a number outside characterIds leaves no avatar
    // rather than the previous character's.
    if (engine::GameObject* old = avatarIcon.Get()) engine::Destroy(old);
    avatarIcon.Reset();
    if (charId < 0 || static_cast<std::size_t>(charId) >= characterIds.size()) return;
    engine::Transform* parent = avatarIconContainer.Get();
    if (parent == nullptr) return;
    std::string prefab;
    if (const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance())
        prefab = registry->GetCharacterSmallRewardUIPrefab(characterIds[static_cast<std::size_t>(charId)]);
    if (prefab.empty() || !engine::Templates::IsRegistered(prefab)) prefab = plainAvatarPrefab;
    if (prefab.empty() || !engine::Templates::IsRegistered(prefab)) return;
    avatarIcon = engine::Templates::Instantiate(prefab, parent);
}
