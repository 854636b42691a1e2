/*
 * Records completed tutorial steps in the cached profile and on the server, and carries show and
 * hide requests between screens. A completion is written locally first and sent by a background
 * routine, so IsStepCompleted answers true before the server replies. A show request raises a
 * static event and also stays in showRequests_, where a screen that missed the event can still
 * collect it. The gear checks read the same cached profile to decide what the gear tutorial should
 * do.
 */
#include "meta/progress/FTUEManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/SessionCaches.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"

using session_caches::CachedGameProfile;
using session_caches::Sdk;

namespace {

using Online::Server::Models::FtueProfile;
using Online::Server::Models::GameProfile;
using Online::Server::Models::GearType;

// Called for the error handling alone; the payload is dropped. Without a session the reply is
// ignored.
template <class T>
void HandleReply(const engine::Task<AsyncResponse<T>>& reply) {
    if (IOnlineSession* online = IOnlineSession::Instance())
        (void)online->DefaultErrorHandler().GetPayloadWithErrorHandling(reply);
}

// An empty slot does not count as non-starter gear. The match is case-sensitive and works anywhere
// in the id: "BallStarter1" gives false, "BallGold" gives true.
bool HasNonStarter(const std::string& gearId) {
    return !gearId.empty() && gearId.find("Starter") == std::string::npos;
}

}  // namespace

// The events belong to the class, so a screen can subscribe without having the manager instance.
GenericVoidDelegate<FTUEManager::FtueStep> FTUEManager::StepCompletedEvent;
GenericVoidDelegate<FTUEManager::FtueStep> FTUEManager::ShowFtueStepEvent;
GenericVoidDelegate<const FtueTextDescription*> FTUEManager::ShowFtueStepWithTextEvent;
GenericVoidDelegate<FTUEManager::FtueStep> FTUEManager::HideFtueStepEvent;
GenericVoidDelegate<std::int32_t> FTUEManager::GameplayFtueStepEvent;
GenericVoidDelegate<FTUEManager::FtueStep> FTUEManager::BlockFtueStepEvent;
GenericVoidDelegate<FTUEManager::FtueStep> FTUEManager::UnblockFtueStepEvent;

void FTUEManager::Start() {
    StartRoutine(Init());
}

engine::Routine FTUEManager::Init() {
    const engine::WaitUntil profileKnown{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->FtueProfile() != nullptr;
    }};
    co_await profileKnown;
    const engine::WaitUntil hubExists{[] { return GameplayManagerHost::exists(); }};
    co_await hubExists;
    isReady_ = true;
}

// Reads the session's tutorial profile, while IsStepCompleted reads the one inside the cached game
// profile.
bool FTUEManager::ShouldPlayIntroMatch() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto ftue = online ? online->FtueProfile() : nullptr;
    return ftue && !ftue->introMatchPlayed;
}

// Without a profile each step reads as not completed, so false can also mean that nothing is known
// yet.
bool FTUEManager::IsStepCompleted(FtueStep step) const {
    const GameProfile* game = CachedGameProfile();
    if (!game) return false;
    const std::vector<FtueStep>& completed = game->ftueProfile.completedSteps;
    return std::find(completed.begin(), completed.end(), step) != completed.end();
}

void FTUEManager::RequestCompleteStep(FtueStep step) {
    if (IsStepCompleted(step)) return;
    GameProfile* game = CachedGameProfile();
    if (!game) {
        engine::Log::Warning("A tutorial step was completed before the profile arrived; it is not recorded");
        return;
    }
    // Recorded before the event is raised: a listener that asks IsStepCompleted gets true, and one
    // that requests the same step again stops at the check above. A failed send does not take the
    // entry back here.
    game->ftueProfile.completedSteps.push_back(step);
    StartRoutine(SendStep(step));
    StepCompletedEvent.NotifyAction(step);
}

engine::Routine FTUEManager::SendStep(FtueStep step) {
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    if (!sdk) co_return;
    engine::Task<AsyncResponse<Online::Server::Models::UserProfile>> sending =
        sdk->SetFtueStepInProfileAsync(step);
    co_await sending;
    HandleReply(sending);
}

// A repeated request raises the event again but keeps the first entry, so a plain request does not
// wipe out a text already waiting for that step.
void FTUEManager::RequestShowStep(FtueStep step) {
    if (!showRequests_.contains(step)) {
        auto request = std::make_shared<FtueTextDescription>();
        request->step = step;
        showRequests_[step] = std::move(request);
    }
    ShowFtueStepEvent.NotifyAction(step);
}

// The first text stays on the board while listeners get the latest: after "A" and then "B" for one
// step, the event carries "B" and GetStepIfRequestedAndRemove returns "A".
void FTUEManager::RequestShowStepWithText(FtueStep step, const std::string& text,
                                          const std::vector<std::string>& parameters) {
    if (!showRequests_.contains(step)) {
        auto request = std::make_shared<FtueTextDescription>();
        request->step = step;
        request->mainText = text;
        request->parameters = parameters;
        showRequests_[step] = std::move(request);
    }
    // Lives until this method returns, so a listener that needs the text later must copy it and
    // not keep the pointer.
    FtueTextDescription shown;
    shown.step = step;
    shown.mainText = text;
    shown.parameters = parameters;
    ShowFtueStepWithTextEvent.NotifyAction(&shown);
}

void FTUEManager::RequestHideStep(FtueStep step) {
    showRequests_.erase(step);
    HideFtueStepEvent.NotifyAction(step);
}

// The completion comes before the hide event, so with a profile present the listeners of that
// event already see the step as completed. The event is raised even if the step was completed
// earlier.
void FTUEManager::RequestHideAndCompleteStep(FtueStep step) {
    showRequests_.erase(step);
    RequestCompleteStep(step);
    HideFtueStepEvent.NotifyAction(step);
}

// Only the first caller gets a request; after that IsStepShown is false until the step is
// requested again.
std::shared_ptr<FtueTextDescription> FTUEManager::GetStepIfRequestedAndRemove(FtueStep step) {
    auto it = showRequests_.find(step);
    if (it == showRequests_.end()) return nullptr;
    std::shared_ptr<FtueTextDescription> request = std::move(it->second);
    showRequests_.erase(it);
    return request;
}

void FTUEManager::TrackGameplayFtueStep(std::int32_t step) {
    StartRoutine(SendGameplayStep(step));
}

engine::Routine FTUEManager::SendGameplayStep(std::int32_t step) {
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    if (!sdk) co_return;
    engine::Task<AsyncResponse<EmptyResultCommon>> sending = sdk->TrackGameplayFtueStep(step);
    co_await sending;
    HandleReply(sending);
}

void FTUEManager::ResetAll() {
    StartRoutine(SendReset());
}

// This routine changes neither completedSteps nor showRequests_ itself.
engine::Routine FTUEManager::SendReset() {
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    if (!sdk) co_return;
    engine::Task<AsyncResponse<Online::Server::Models::UserProfile>> sending =
        sdk->ResetFtueStepsInProfileAsync();
    co_await sending;
    HandleReply(sending);
}

// More than a query: it can complete the gear step, which sends a request and raises
// StepCompletedEvent. It looks at the first loadout alone, and a missing profile or loadout gives
// false.
bool FTUEManager::CheckShowGearFtue() {
    if (!IsStepCompleted(FtueStep::StepChangeName) || IsStepCompleted(FtueStep::StepGearEquip)) return false;
    const GameProfile* game = CachedGameProfile();
    if (!game || game->loadoutProfile.loadouts.empty() || !game->loadoutProfile.loadouts.front().loadoutModel)
        return false;
    const auto& loadout = *game->loadoutProfile.loadouts.front().loadoutModel;
    if (HasNonStarter(loadout.ballId) || HasNonStarter(loadout.shoeId)) {
        RequestCompleteStep(FtueStep::StepGearEquip);
        return false;
    }
    return true;
}

std::pair<FTUEManager::GearStatus, std::optional<std::string>> FTUEManager::GetGearStatus() const {
    const GameProfile* game = CachedGameProfile();
    if (!game) return {GearStatus::None, std::nullopt};
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    const Online::Server::Models::GearSave* found = nullptr;
    for (const auto& [id, gear] : game->gearProfile.gearDict) {
        // Level 2 qualifies by itself, level 1 needs at least one available shard, and level 0
        // does not qualify.
        if (gear.level > 1 || (gear.level == 1 && InventoryProfileExtensions::GetAvailableGearShards(
                                                      &game->inventoryProfile, &gear, config.get()) > 0)) {
            found = &gear;
            break;
        }
    }
    // The search ended at the first match in the dictionary's order. If that gear has no model, or
    // is neither ball nor shoe, the answer is None and no other gear is tried.
    if (!found) return {GearStatus::None, std::nullopt};
    if (!config || !config->gearConfig) return {GearStatus::None, std::nullopt};
    auto model = config->gearConfig->gearModelsDict.find(found->gearId);
    if (model == config->gearConfig->gearModelsDict.end()) return {GearStatus::None, std::nullopt};
    if (model->second.type == GearType::Ball) return {GearStatus::Ball, found->gearId};
    if (model->second.type == GearType::Shoe) return {GearStatus::Shoe, found->gearId};
    return {GearStatus::None, std::nullopt};
}
