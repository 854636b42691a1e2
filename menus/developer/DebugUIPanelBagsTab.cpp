/*
 * Shows the bag slots with a button that fits each bag's state, followed by the configured unlock
 * settings. Claiming, starting an unlock and refreshing all go through RunCall, so they share the
 * tab's busy mark and exclude one another. Each of them ends in LoadInfo, which rebuilds every row
 * from the bags manager's current slots.
 */
#include "menus/developer/DebugUIPanelBagsTab.h"

#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "meta/economy/BagData.h"
#include "meta/economy/BagsManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

namespace {

BagsManager* Bags() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->BagsManager() : nullptr;
}

}  // namespace

void DebugUIPanelBagsTab::LoadInfo() {
    ClearList();
    engine::Transform* parent = rowContainer.Get();
    BagsManager* bags = Bags();
    // The rows are already cleared here, so without a bags manager the list stays empty, unlock
    // settings included.
    if (bags == nullptr) return;
    engine::Ref<DebugUIPanelBagsTab> self(this);
    for (const auto& [slot, bag] : bags->GetBagSlots()) {
        DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent);
        if (row == nullptr) continue;
        const std::string bundle = bag && bag->bagModel ? bag->bagModel->bundleId : std::string();
        const std::string text = engine::Format("Slot {0}: {1}", slot, engine::RichText::Escape(bundle));
        // The order of the tests decides the button: an empty slot comes first because the later
        // branches use the bag, then a claimable bag, then one that is unlocking, and what remains
        // can be started.
        if (!bag || !bag->bagModel) {
            // A null action makes the row hide its button, so an empty slot is text alone.
            row->Load(text, "", nullptr);
        } else if (bag->CanClaim()) {
            row->Load(text, "Claim", [self, bag] {
                if (auto* tab = self.Get()) tab->RunCall(tab->Claim(bag));
            });
        } else if (bag->IsUnlocking()) {
            row->Load(text, "Finish", [] {});
        } else {
            // The callback shares ownership of the bag, so the model passed to the manager is
            // still there when the tap comes. The manager itself is looked up again at that time.
            row->Load(text, "Start", [self, bag] {
                if (auto* tab = self.Get())
                    tab->RunCall(tab->CallThenReload([bag]() -> engine::Task<bool> {
                        if (BagsManager* manager = Bags())
                            return manager->StartBagUnlockAsync(*bag->bagModel);
                        // An already finished task lets CallThenReload go on to the reload when
                        // the manager is gone.
                        return engine::FromResult(false);
                    }));
            });
        }
    }
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->GameConfig() : nullptr;
    if (config && config->bagsConfig)
        for (const auto& [id, setting] : config->bagsConfig->unlockSettings)
            if (DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent))
                row->Load(engine::RichText::Escape(setting.bundleId), "Add", [] {});
}

engine::Routine DebugUIPanelBagsTab::Claim(std::shared_ptr<BagData> bag) {
    BagsManager* bags = Bags();
    if (bags == nullptr || !bag || !bag->bagModel) co_return;
    std::shared_ptr<Online::Server::Models::CurrencyRewards> rewards;
    {
        ServerCallSpinner spinner(true);
        engine::Task<std::shared_ptr<Online::Server::Models::CurrencyRewards>> call =
            bags->ClaimBagAsync(*bag->bagModel);
        // Waits for the call to end, successful or not. The lambda may refer to the local call
        // because both live in this coroutine's frame until the wait is over.
        co_await engine::WaitUntil{[&call] { return call.IsCompleted(); }};
        if (call.IsCompletedSuccessfully()) rewards = call.Result();
    }
    LoadInfo();
    if (!HasCurrency(rewards.get())) co_return;
    auto options = std::make_shared<BagRewardsPopupOptions>();
    // The bag parameter keeps the bag alive through LoadInfo, which clears the row that held it.
    options->bagModel = bag->bagModel;
    options->multipleRewards = rewards;
    options->provenience = BundleProvenience::BagSlot;
    IRewardsReveal::ShowRewards(options);
}

void DebugUIPanelBagsTab::RefreshBags() {
    RunCall(Refresh());
}

// Reloads whether the refresh succeeded or not, and also when there was no manager to ask.
engine::Routine DebugUIPanelBagsTab::Refresh() {
    if (BagsManager* bags = Bags()) {
        engine::Task<> call = bags->RefreshBagsAsync();
        co_await engine::WaitUntil{[&call] { return call.IsCompleted(); }};
    }
    LoadInfo();
}

}  // namespace DebugUI
