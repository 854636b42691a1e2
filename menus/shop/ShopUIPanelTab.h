#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "meta/economy/ShopManager.h"
#include "online/models/ShopRecords.h"
#include "online/models/TimerRecords.h"

class ShopUIBaseItem;

// One titled grid of shop tiles, three to a row, with the section's countdown while it is enabled.
class ShopUIPanelTab : public engine::Behaviour {
public:
    static constexpr int tilesPerRow = 3;

    // Scene data.
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> timer;
    engine::Ref<engine::GameObject> goldTabBgGradient;
    engine::Ref<engine::GameObject> gemsTabBgGradient;
    engine::Ref<engine::GameObject> bagsTabBgGradient;
    engine::Ref<engine::GameObject> dailyOffersTabBgGradient;
    std::string itemPrefab;
    engine::Ref<engine::Transform> itemContainer;
    int baseHeight = 170;
    int rowHeight = 500;
    int rowSpacing = 35;

    std::shared_ptr<Online::Timer> sectionTimer;
    std::vector<engine::Ref<ShopUIBaseItem>> items;
    Online::Server::Models::ShopSection shopSectionModel;

    void LoadSection(const Online::Server::Models::ShopSection& section,
                     const ShopManager::ShopData& shopData);
    void UpdateState();
    // The tab's height for a number of tiles, by the grid's cell height and spacing (or the defaults).
    float HeightFor(std::size_t itemCount) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteTimer();
    bool listening_ = false;
};
