#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"

// What a mission task or a mission header gives: character shards as small cards, gems, tickets and gold
// as amounts, other items as item widgets, and the XP last.
class BundleRewardLayout : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> rewardContainer;
    engine::Ref<engine::Label> goldText;
    engine::Ref<engine::Label> gemText;
    engine::Ref<engine::Label> ticketText;
    engine::Ref<engine::Label> xpText;
    engine::Ref<engine::Transform> portraitContainer;
    engine::Ref<engine::Transform> goldContainer;
    engine::Ref<engine::Transform> gemContainer;
    engine::Ref<engine::Transform> ticketContainer;
    engine::Ref<engine::Transform> xpContainer;
    std::string rewardPrefab;  // template with a BundleItemDetails

    // Spawned by the last load.
    std::vector<engine::Ref<engine::GameObject>> otherRewards;

    // An unknown bundle shows only the XP (when above 0).
    void LoadBundle(const std::string& bundleId, int xp);
    // Hides and destroys what a load spawned, and empties the list.
    static void DestroySpawned(std::vector<engine::Ref<engine::GameObject>>& spawned);

private:
    void ShowItems(const Online::Server::Models::BundleModel& bundle);
    void SpawnShardCard(const Online::Server::Models::BundleItemAmount& item,
                        const Online::Server::Models::CharacterModel& character);
    void SpawnOther(const Online::Server::Models::BundleItemAmount& item);
};
