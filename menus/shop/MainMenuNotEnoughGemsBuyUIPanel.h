#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/text/DateTime.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"
#include "meta/economy/ShopManager.h"
#include "online/models/RequestRecords.h"
#include "online/models/ShopRecords.h"

class ShopUIBaseItem;

// The menu's missing-gems offer: three gem offers of the shop, picked by the shortfall from the out-of-gems
// table, in the special variant unless the special offer was bought within the last day. It closes when
// any purchase starts; the purchase manager shows the spinner of that purchase. A new start stops the one
// that runs; an offer that cannot be made is never shown.
class MainMenuNotEnoughGemsBuyUIPanel : public NotEnoughGemsBuyUIPanel {
public:
    using ItemPtr = std::shared_ptr<Online::Server::Models::BaseShopItemModel>;

    // Scene data.
    engine::Ref<ShopUIBaseItem> item1;
    engine::Ref<ShopUIBaseItem> item2;
    engine::Ref<ShopUIBaseItem> item3;
    engine::Ref<engine::GameObject> specialTag;

    MainMenuNotEnoughGemsBuyUIPanel() {
        isMainScreenPanel = false;
        overlayOptions.showUIContainerOverlay = true;
    }

    void BareInit(int amountNeeded) override;
    void Close();
    void EscapeButtonAction() override { Close(); }
    void Reset() override;

    // The first row covering the amount, both ends included; null when none does.
    static const Online::Server::Models::OutOfGemsEntry* FindRow(
        const std::vector<Online::Server::Models::OutOfGemsEntry>& table, int amount);
    // Each id as the first item of that id in the sections' order; null where none has it.
    static std::vector<ItemPtr> Resolve(const std::vector<std::string>& ids,
                                        const ShopManager::ShopData& shop);
    // The special variant unless the newest purchase is dated within the 24 hours before now.
    static bool IsSpecial(const std::vector<Online::Server::Models::ItemPurchase>& purchases,
                          engine::DateTime now);

    bool ShouldShowPanel() const { return _shouldShowPanel; }
    bool ShowsSpecial() const { return special_; }

protected:
    void OnDestroy() override;

private:
    engine::Routine SetUp(int amountNeeded);
    void Listen();
    void StopListening();

    bool _shouldShowPanel = false;
    bool special_ = false;
    bool listening_ = false;
    engine::RoutineHandle setUp_;
};
