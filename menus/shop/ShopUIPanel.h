#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/text/TimeSpan.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/ShopUIPanelOptions.h"

class ShopUIPanelLargeItem;
class ShopUIPanelTab;
class ShopManager;

// Panel ShopMenu: the shop manager's sections as a scrolling column, tabs of tiles and large special-offer
// tiles. It reloads the shop on opening when the cache is older than two minutes, shows the loader while
// any refresh runs, rebuilds when a refresh ends and re-checks the purchase caps after every purchase.
class ShopUIPanel : public BaseUIPanel {
public:
    static constexpr float spinnerSpeed = 250.0f;

    // Scene data.
    engine::Ref<engine::GameObject> loaderContainer;
    engine::Ref<engine::GameObject> shopContainer;
    engine::Ref<engine::GameObject> notAvailableContainer;
    engine::Ref<engine::Transform> shopItemsContainer;
    std::string shopTabPrefab;
    std::string shopSingleItemPrefab;
    std::string shopBottomFillerPrefab;

    bool shopLoading = false;
    std::vector<engine::Ref<ShopUIPanelLargeItem>> singleItems;
    std::vector<engine::Ref<ShopUIPanelTab>> tabs;
    engine::TimeSpan refreshRequiredTimespan = engine::TimeSpan::FromMinutes(2.0);

    ShopUIPanel() { isMainScreenPanel = true; }

    const std::optional<std::string>& CurrentShopMenuId() const { return currentShopMenuId; }
    ShopUIPanelOptions::OpenLocation OpenLocation() const { return openLocation; }

    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override;
    void Reset() override;

    void OnShopRefreshStarted();
    void OnShopRefreshFinished();
    void OnCurrencyPurchaseFinished();
    void UpdateItemsState();

protected:
    void OnDestroy() override;

private:
    static ShopManager* Shop();
    engine::Routine ListenRoutine();
    engine::Routine LoadRoutine();
    engine::Routine LoadShopItemsFromDataCache();
    void LoadTabs();
    void ClearContent();
    void ShowLoader(bool shown);
    void Unsubscribe();

    std::optional<std::string> currentShopMenuId;
    ShopUIPanelOptions::OpenLocation openLocation = ShopUIPanelOptions::OpenLocation::BottomBarButton;
    std::weak_ptr<ShopManager> subscribedShop_;
    bool purchaseSubscribed_ = false;
};
