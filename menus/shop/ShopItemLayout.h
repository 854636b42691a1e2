#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "online/models/BagRecords.h"

// The contents of a shop item's bundle as a row of cards: one slot per bundle entry, or one bag card for a
// bag. An entry count that does not match the slots leaves the row empty.
class ShopItemLayout : public engine::Behaviour {
public:
    using BundleModel = Online::Server::Models::BundleModel;
    using BundleItemAmount = Online::Server::Models::BundleItemAmount;

    // Scene data: one slot per bundle entry, in entry order.
    std::vector<engine::Ref<engine::Transform>> containers;

    virtual void LoadBundleItems(const BundleModel& bundle);

    // An entry's whole amount: from when from = to, else 0.
    static std::int32_t AsInt(const BundleItemAmount& entry) {
        return entry.amount && entry.amount->from == entry.amount->to ? entry.amount->from : 0;
    }
    // The card of one entry in a slot; none for an entry whose kind has no card.
    static engine::GameObject* SpawnCard(const BundleItemAmount& entry, engine::Transform* container,
                                         const std::string& previewIcon);
};
