#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/bags/MainMenuBag.h"
#include "menus/bags/MainMenuFreeBag.h"
#include "online/models/BagRecords.h"

class BagsManager;

// The home screen's bag row (panel MainMenuBagsPanel): the free-bag cell, then one cell per bag slot. A pure
// view over the bags manager: states come from its records, actions are its calls. A tap explains how to
// get bags, claims a finished bag and shows its rewards, or opens the bag unlock popup. While a claim runs,
// no cell takes a tap, so one claim is one reveal.
class MainMenuBagsUIPanel : public BaseUIPanel {
public:
    enum class PopupType : std::int32_t { WinMatches = 0, FreeBag = 1, QueueFull = 2, OneAtATime = 3 };

    // Scene data.
    std::string bagPrefab;
    std::string freeBagPrefab;
    engine::Ref<engine::Transform> bagSlotsContainer;
    engine::Vector2 bagSlotSize{190.0f, 390.0f};
    engine::Ref<MainMenuBag> ftueBag;

    std::vector<engine::Ref<MainMenuBag>> bagSlotsList;

    MainMenuBagsUIPanel() { isMainScreenPanel = true; }

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;

    void LoadBags();
    void OnBagClick(std::shared_ptr<BagData> bagData);
    void OnBagUnlockClick(std::shared_ptr<BagData> bagData);
    void OnFreeBagClick();
    void ShowPopup(PopupType type);
    std::int32_t UnlockingCount() const;

    MainMenuFreeBag* FreeBagCell() const { return freeBag_.Get(); }
    bool IsClaiming() const { return claim_.IsRunning(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static BagsManager* Bags();
    engine::Transform* SlotObject(int index);
    engine::Routine ClaimBag(Online::Server::Models::BagModel bagModel);
    engine::Routine ClaimFreeBag();
    void Unsubscribe();
    void DestroyCells();

    engine::Ref<MainMenuFreeBag> freeBag_;
    engine::RoutineHandle claim_;
    bool subscribed_ = false;
};
