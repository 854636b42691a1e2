#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "meta/economy/BagData.h"

// One bag cell of the home screen's bag row: an empty slot, a bag that may start unlocking, a bag unlocking
// (with its time left and, on the bag that unlocks, the price of finishing now), or a bag ready to claim.
class MainMenuBag : public engine::Behaviour {
public:
    enum class SlotState : std::int32_t {
        Undefined = 0,
        NoBagInSlot = 1,
        CanStartUnlockAnySlot = 2,
        UnlockInProgressCurrentSlotNoSkip = 3,
        UnlockInProgressCurrentSlotSkipAdAvailable = 4,
        UnlockInProgressOtherSlot = 5,
        CanClaimCurrentSlot = 6,
    };
    // The listeners of a tap, in the order added; cleared when the cell is disabled.
    using BagAction = std::vector<std::function<void(std::shared_ptr<BagData>)>>;

    // Scene data.
    engine::Ref<engine::GameObject> emptyContainer;
    engine::Ref<engine::GameObject> unlockContainer;
    engine::Ref<engine::GameObject> unlockingContainer;
    engine::Ref<engine::GameObject> claimContainer;
    engine::Ref<engine::GameObject> slotTagElement;
    engine::Ref<engine::GameObject> skipWithAdTagElement;
    engine::Ref<engine::Label> unlockDuration;
    engine::Ref<engine::Label> unlockingTimer;
    engine::Ref<CurrencyAndIconUI> cost;
    std::vector<engine::Ref<engine::Label>> nameLabels;
    std::vector<engine::Ref<engine::Image>> bagIcons;
    const BagUIRefs* bagPrefabs = nullptr;

    bool canClick = true;
    BagAction OnBagAction;
    BagAction OnUnlockBagAction;

    const std::shared_ptr<BagData>& bagData() const { return bagData_; }
    SlotState slotState() const { return slotState_; }

    void LoadBag(std::shared_ptr<BagData> bagData,
                 std::function<void(std::shared_ptr<BagData>)> clickCallback,
                 std::function<void(std::shared_ptr<BagData>)> clickUnlockCallback);
    void UpdateBagSlot(SlotState state);
    void SetDisplayName(const std::string& bundleId);
    void OnClick();
    void OnUnlockNowClick();

protected:
    void OnDisable() override;

private:
    void UpdateTimers();
    void ShowUnlockDuration();

    std::shared_ptr<BagData> bagData_;
    SlotState slotState_ = SlotState::Undefined;
};
