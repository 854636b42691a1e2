/*
 * Builds the career reward list from the profile and config held by the online manager, and runs a
 * claim from a row's button. A tap goes through RunCall, which refuses it while another call of
 * this tab runs. Claim then waits for the server, calls LoadInfo to rebuild the rows, and shows
 * the reward popup if the reply holds currency.
 */
#include "menus/developer/DebugUIPanelArenaTab.h"

#include <memory>

#include "engine/ui/RichText.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

namespace {

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* target = label.Get()) target->SetText(text);
}

}  // namespace

void DebugUIPanelArenaTab::LoadInfo() {
    ClearList();
    // Blanked before the checks below, so an early return leaves empty labels and not the values
    // of an earlier load.
    SetText(careerIdLabel, "");
    SetText(careerPointsLabel, "");
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    if (!profile || !config) return;
    const auto& arena = profile->arenaProfile;
    SetText(careerIdLabel,
            engine::RichText::Escape(ArenaProfileExtensions::GetCurrentCareerId(&arena, config.get())));
    SetText(careerPointsLabel, std::to_string(arena.careerPoints));
    // The id and points are already set at this point; without an arenas config just the reward
    // rows are left out.
    if (!config->arenasConfig) return;
    engine::Ref<DebugUIPanelArenaTab> self(this);
    for (const auto& [key, milestone] : config->arenasConfig->careerMilestonesDefinitionsDict)
        for (const auto& reward : milestone.rewardsList) {
            DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, rowContainer.Get());
            if (row == nullptr) continue;
            const std::string text = engine::RichText::Escape(milestone.careerId + "  " + reward.rewardId +
                                                              "  " + reward.bundleId);
            // Whether the button is usable is worked out once, when the row is built, so it
            // changes with the next LoadInfo. The callback copies the reward id because it runs
            // after this loop's references are gone.
            row->Load(text,
                      DebugUIPanelRow::Control{"Claim",
                                               [self, rewardId = reward.rewardId] {
                                                   if (auto* tab = self.Get())
                                                       tab->RunCall(tab->Claim(rewardId));
                                               },
                                               ArenaProfileExtensions::CanClaim(&arena, &reward)},
                      DebugUIPanelRow::Control{});
        }
}

// The id is taken by value so that it lives in the coroutine's frame: LoadInfo below clears the
// row whose callback supplied it.
engine::Routine DebugUIPanelArenaTab::Claim(std::string rewardId) {
    AzureOnlineManager* online = AzureOnlineManager::instance();
    if (online == nullptr) co_return;
    std::shared_ptr<Online::Server::Models::CurrencyRewards> rewards;
    {
        // The inner block ends the spinner before the list is rebuilt and the popup opens.
        ServerCallSpinner spinner(true);
        engine::Task<std::shared_ptr<Online::Server::Models::CurrencyRewards>> call =
            online->ClaimArenaRewardAsync(rewardId);
        co_await call;
        // After an unsuccessful call rewards stays null; the list is still reloaded, and
        // HasCurrency then returns false and ends the routine without a popup.
        if (call.IsCompletedSuccessfully()) rewards = call.Result();
    }
    LoadInfo();
    if (!HasCurrency(rewards.get())) co_return;
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->multipleRewards = std::move(rewards);
    options->provenience = BundleProvenience::Career;
    IRewardsReveal::ShowRewards(options);
}

void DebugUIPanelArenaTab::OpenMenu() {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    container->ClosePanel(UIPanel::DebugMenu);
    container->ShowPanel(UIPanel::CareerMenu);
}

}  // namespace DebugUI
