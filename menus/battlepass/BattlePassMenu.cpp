/*
 * Shows one battle pass at a time and runs its reward claims. InitBattlePassMission takes the
 * latest mission of missionGroup, then either initialises the current view again or tears it down
 * and starts a routine that waits for the shop data, instantiates the template and hands it the
 * mission id. A mission progress event goes down the same path while the sub-menu is open. Claims
 * run in a routine of their own, which waits for the server, reveals the rewards and then sends
 * the tracking event. missionGroup has to be set before a pass is shown, since it selects the
 * mission, the template and whether the view is reused.
 */
#include "menus/battlepass/BattlePassMenu.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/MissionEvents.h"
#include "frame/ui/PopupFactory.h"
#include "menus/missions/MissionDetailsBehaviour.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/MissionManager.h"
#include "online/json/JsonSchema.h"

EmptyVoidDelegate BattlePassMenu::RefreshNeeded;

void BattlePassMenu::InitSubMenu() {
    InitBattlePassMission();
}

void BattlePassMenu::CloseSubMenu() {
    if (!isOpen) return;
    EventSubMenu::CloseSubMenu();
    DestroyDetails();
}

void BattlePassMenu::DestroyDetails() {
    // A spawn still waiting for the shop data is stopped first; otherwise it would resume later
    // and put up a view after this teardown.
    if (spawn_.IsRunning()) StopRoutine(spawn_);
    if (BattlePassDetailsBehaviour* details = currentDetails.Get()) {
        details->gameObject()->SetActive(false);
        engine::Destroy(details->gameObject());
    }
    currentDetails = {};
}

// True means that a view was refreshed or that its spawn was started; in the second case
// currentDetails can still be empty when this returns.
bool BattlePassMenu::InitBattlePassMission() {
    PopupFactory* popups = PopupFactory::instance();
    const BattlePassAssetManager* assets = BattlePassAssetManager::instance();
    if (assets == nullptr || !assets->assetsLoaded) {
        if (popups != nullptr) popups->ShowSimpleErrorPopup("Please wait until assets are loadeds", nullptr);
        return false;
    }
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    const auto mission =
        missions ? missions->GetLastMissionByGroupId(static_cast<std::int32_t>(missionGroup)) : nullptr;
    if (!mission || !mission->model) {
        if (popups != nullptr)
            popups->ShowSimpleErrorPopup(LocalizationManager::Text("STRING_EVENT_NO_LONGER_AVAILABLE"),
                                         nullptr);
        CloseSubMenu();
        return false;
    }
    BattlePassDetailsBehaviour* details = currentDetails.Get();
    // Reuse depends on the view's group, not on its mission id, so a newer mission of the same
    // group is drawn into the existing view, with justEntered false.
    if (details != nullptr && details->battlePassType == missionGroup) {
        details->Init(this, mission->model->id, false);
        return true;
    }
    // Drops a view of another group and also a spawn in progress, so a progress event that arrives
    // during the wait restarts the spawn instead of adding a second view.
    DestroyDetails();
    const auto templateName = assets->TryGetBattlePassDetails(missionGroup);
    if (!templateName) {
        if (popups != nullptr)
            popups->ShowSimpleErrorPopup("Battle pass " + std::string(json::detail::EnumName(missionGroup)) +
                                             " doesn't exist in ASSETS",
                                         nullptr);
        return false;
    }
    spawn_ = StartRoutine(SpawnDetails(*templateName, mission->model->id));
    return true;
}

// Both strings are taken by value because the routine outlives the call that starts it; references
// could dangle by the time the wait ends.
engine::Routine BattlePassMenu::SpawnDetails(std::string templateName, std::string missionId) {
    const engine::WaitUntil shopReady{[] {
        const GameplayManagerHost* host = GameplayManagerHost::instance();
        return host && host->ShopManager() && host->ShopManager()->GetShopDataCache() != nullptr;
    }};
    co_await shopReady;
    engine::Transform* parent = detailsContainer.Get() ? detailsContainer.Get() : transform();
    engine::GameObject* go = engine::Templates::Instantiate(templateName, parent);
    BattlePassDetailsBehaviour* details =
        go ? go->GetComponentInChildren<BattlePassDetailsBehaviour>(true) : nullptr;
    // A template without the details component is destroyed again, so no ownerless object stays
    // under the container and currentDetails remains empty.
    if (details == nullptr) {
        if (go != nullptr) engine::Destroy(go);
        co_return;
    }
    currentDetails = details;
    details->Init(this, missionId, true);
}

void BattlePassMenu::ClaimReward(const std::string& missionId, std::int32_t rewardId) {
    // One claim at a time: a second tap while the first is on its way would claim nothing new.
    if (claim_.IsRunning()) return;
    claim_ = StartRoutine(ClaimAndWait(missionId, rewardId));
}

engine::Routine BattlePassMenu::ClaimAndWait(std::string missionId, std::int32_t rewardId) {
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    if (missions == nullptr) co_return;
    std::shared_ptr<MissionManager::ClaimMissionResult> result;
    {
        // The inner scope keeps the spinner up across the wait and removes it before the refusal
        // or the rewards are shown.
        ServerCallSpinner spinner(true);
        engine::Task<std::shared_ptr<MissionManager::ClaimMissionResult>> claim =
            missions->ClaimMissionReward(missionId, rewardId);
        co_await claim;
        // A task that didn't succeed becomes null, so it ends in the same refusal as a null answer
        // from the server call.
        result = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    }
    if (!result) {
        MissionDetailsBehaviour::ShowClaimRefused();
        co_return;
    }
    MissionDetailsBehaviour::RevealRewards(*result);
    // Sent once the server granted the reward, like the missions' claim events.
    std::string lower = missionId;
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter. An id "Pass_A" ends up as "claim_pass_a".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto event = std::make_shared<BattlePassEvent>();
    event->reward = rewardId;
    ITrackingSink::Send("claim_" + lower, EventType::battlepass, event);
}

void BattlePassMenu::OnMissionProgressChanged() {
    if (isOpen) InitBattlePassMission();
}

void BattlePassMenu::Listen(bool listen) {
    // Makes repeated calls harmless: when OnDisable is followed by OnDestroy, only the first one
    // unregisters.
    if (listen == listening_) return;
    listening_ = listen;
    if (listen)
        MissionManager::MissionProgressChanged.Register<&BattlePassMenu::OnMissionProgressChanged>(this);
    else
        MissionManager::MissionProgressChanged.Unregister<&BattlePassMenu::OnMissionProgressChanged>(this);
}

void BattlePassMenu::OnEnable() {
    Listen(true);
}

void BattlePassMenu::OnDisable() {
    Listen(false);
}

void BattlePassMenu::OnDestroy() {
    Listen(false);
    EventSubMenu::OnDestroy();
}
