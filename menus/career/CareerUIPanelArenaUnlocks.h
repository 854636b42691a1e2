#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "menus/career/CareerUIPanelArenaUnlockItem.h"
#include "online/models/ArenaRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"

// The column beside an arena of the career ladder: the characters and gear the arena's pools bring that no
// earlier arena offers, as a compact grid or (expanded) a list. Tapping an item asks the ladder to expand.
class CareerUIPanelArenaUnlocks : public engine::Behaviour {
public:
    using CareerMilestoneDefinition = Online::Server::Models::CareerMilestoneDefinition;
    using RarityType = Online::Server::Models::RarityType;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // Scene data.
    engine::Ref<engine::RectTransform> offsetContainer;
    engine::Ref<engine::Label> orderLabel;
    engine::Ref<engine::Transform> unlockGridContainer;
    engine::Ref<engine::Transform> unlockListContainer;
    std::string itemPrefab;
    std::string itemPrefabLarge;

    // Runtime.
    engine::Event<const std::string&> OnExpandUnlocks;
    CareerMilestoneDefinition careerMilestoneDefintion;
    std::vector<engine::Ref<CareerUIPanelArenaUnlockItem>> smallItems;
    std::vector<engine::Ref<CareerUIPanelArenaUnlockItem>> largeItems;

    void LoadMilestoneDefinition(const CareerMilestoneDefinition& definition, float height);
    static std::map<RarityType, std::vector<std::string>> GetUnlocks(
        const CareerMilestoneDefinition& definition, const PublicGameConfig& gameConfig);
    void SetOffset(float yOffset, bool isInView);
    void ToggleGrid(bool showing);
    void ToggleList(bool showing);
    bool IsLoaded() const;
    void OnItemClick() { OnExpandUnlocks.Raise(careerMilestoneDefintion.careerId); }

private:
    void LoadUnlocks();
    CareerUIPanelArenaUnlockItem* Spawn(const std::string& prefab, engine::Transform* parent);
};
