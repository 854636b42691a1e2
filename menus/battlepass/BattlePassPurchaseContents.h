#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/ui/PopupFactory.h"
#include "online/models/MissionRecords.h"
#include "online/models/ShopRecords.h"

class BattlePassPurchasePopupBehaviour;
class LocalPurchaseFinished;

// The root of a pass's premium offer: the countdown and the buy button, which hands the premium item to the
// purchase manager and follows that purchase's outcome.
class BattlePassPurchaseContents : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> endsInText;

    engine::Ref<BattlePassPurchasePopupBehaviour> parent;
    std::shared_ptr<Online::Server::Models::MissionInstance> missionInstance;
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> premiumShopItem;

    void Init(BattlePassPurchasePopupBehaviour* popup, Missions::MissionGroup missionGroup);
    // Bound to the buy button.
    void OnClick();
    // Bound to the close button.
    void OnClose();
    bool WaitingForPurchase() const { return listening_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnPurchaseStart(Online::Server::Models::BaseShopItemModel* item);
    void OnPurchaseFinished(LocalPurchaseFinished* outcome);
    void StopListening();
    engine::Routine EndsIn();

    engine::RoutineHandle endsInCoroutine;
    bool endsInStarted_ = false;
    bool listening_ = false;
    std::unique_ptr<ServerCallSpinner> spinner_;
};
