#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "online/models/LeaderboardRecords.h"

// One row of a ranking board: place, name, score and the reward bag of the row's place. Names come from
// other players, so they are shown as written, never read as markup.
class LeaderboardRowUI : public engine::Behaviour {
public:
    using LeaderboardEntry = Online::Server::Models::LeaderboardEntry;
    using LeaderboardSimpleEntry = Online::Server::Models::LeaderboardSimpleEntry;

    // Scene data.
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Label> place;
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Label> score;
    engine::Ref<engine::GameObject> rewardIconContainer;
    engine::Ref<engine::Image> rewardIcon;

    std::string playerId;
    std::string rewardBundleId;

    // Nothing without an entry; an empty place for a rank of 0 or less.
    virtual void LoadData(std::int32_t rank, const LeaderboardEntry* entry, const std::string& bundleId);
    // As LoadData, but every rank is shown and the row has no player id.
    virtual void LoadSimplifiedData(std::int32_t rank, const LeaderboardSimpleEntry* entry,
                                    const std::string& bundleId);

    // Plain up to 9999, then whole thousands: "10K", "1234K".
    static std::string GetFormattedScore(std::int64_t score);
    // The bag of a bundle: its details' icon, empty when the bundle or its details are unknown.
    static std::string BagIdOfBundle(const std::string& bundleId);

    void LoadBagIcon();
    // Bound to the reward icon.
    void ShowBundleDetailsPopup();
    // Bound in the template; profiles are not shown from boards.
    void ShowPlayerProfilePopup() {}

protected:
    void SetTexts(const std::string& placeText, const std::string& name, std::int64_t points);
    // Keeps the bundle id; shows the reward group only for a non-empty one and loads its bag.
    void SetReward(const std::string& bundleId);
};
