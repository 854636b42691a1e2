#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "online/models/BagRecords.h"

// A reward's contents in one look, decided by the bundle's first item: a bag, gold, gems, tickets, a
// character's shards as a small card, or a rarity item, with the amount. Placed by content; nothing in the
// game loads it on its own.
class BattlePassRewardLayout : public engine::Behaviour {
public:
    using BundleModel = Online::Server::Models::BundleModel;

    // Scene data.
    engine::Ref<engine::Label> amountText;
    engine::Ref<engine::GameObject> genericContainer;
    engine::Ref<engine::GameObject> bagContainer;
    engine::Ref<engine::GameObject> goldContainer;
    engine::Ref<engine::GameObject> gemContainer;
    engine::Ref<engine::GameObject> ticketContainer;
    engine::Ref<engine::GameObject> rarityReward;  // carries a BundleItemDetails
    engine::Ref<engine::Image> bagIcon;

    // Spawned by the last load.
    std::vector<engine::Ref<engine::GameObject>> otherRewards;

    // Removes what the last load spawned and shows the bundle of that id; an unknown bundle or a failure on
    // the way leaves the widget as far as it got.
    void LoadBundle(const std::string& bundleId, int xp);
    void LoadBundle(const BundleModel& bundle);

private:
    void ShowCurrency(const Online::Server::Models::BundleItemAmount& item);
    void ShowRarityItem(const BundleModel& bundle);
    bool SpawnShardCard(const Online::Server::Models::BundleItemAmount& item);
};
