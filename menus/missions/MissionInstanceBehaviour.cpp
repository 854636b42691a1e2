/*
 * Keeps the header in step with its mission: Init stores the model, save and claimed flag, and the
 * progress event later replaces the save and flag. Both end in Refresh, which derives the
 * containers, the text and the bar from these fields alone. An inactive header only stores the
 * data, and OnEnable draws it. The claim runs as a routine and hands its outcome to the helpers of
 * the details page. It does not set the claimed flag itself; that comes from the manager's data.
 */
#include "menus/missions/MissionInstanceBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/spine/TimeUtils.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/MissionEvents.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UiRefs.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/missions/MissionDetailsBehaviour.h"
#include "meta/progress/MissionManager.h"

using Missions::MissionGroup;
using Missions::MissionRewardFilterEnum;

namespace {

const char* XpCurrencyOf(MissionGroup group) {
    return group == MissionGroup::Group_Daily ? "daily_xp" : "weekly_xp";
}

}  // namespace

void MissionInstanceBehaviour::Init(const MissionInstance& mission) {
    model = mission.model;
    hasActiveFilter_ = !mission.activeFilters.empty();
    // The reward shown comes from the list of the first active filter, whereas MaxXp reads the
    // Filter_None list. If the filter has no list or an empty one, the layout keeps what it
    // showed.
    if (BundleRewardLayout* layout = rewardLayout.Get(); layout && model && hasActiveFilter_) {
        auto list = model->rewardLists.find(mission.activeFilters.front());
        if (list != model->rewardLists.end() && !list->second.empty())
            layout->LoadBundle(list->second.front().bundleId, 0);
    }
    isClaimed = mission.completed;
    save = mission.save;
    // The model and save are stored by now, so OnEnable can place the icons' destination and draw
    // the header later.
    if (!isActiveAndEnabled()) return;
    TakeXpIcons();
    Refresh();
}

void MissionInstanceBehaviour::TakeXpIcons() {
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance(); animations && model)
        if (engine::GameObject* destination = progressContainer.Get())
            animations->SetAnimationDestination(XpCurrencyOf(model->group),
                                                destination->transform()->position());
}

void MissionInstanceBehaviour::OnEnable() {
    MissionManager::MissionProgressChanged.Register<&MissionInstanceBehaviour::OnMissionProgressChanged>(
        this);
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance(); animations && model)
        if (engine::GameObject* destination = progressContainer.Get())
            animations->SetAnimationDestination(XpCurrencyOf(model->group),
                                                destination->transform()->position());
    Refresh();
}

void MissionInstanceBehaviour::OnDisable() {
    MissionManager::MissionProgressChanged.Unregister<&MissionInstanceBehaviour::OnMissionProgressChanged>(
        this);
}

void MissionInstanceBehaviour::OnMissionProgressChanged() {
    if (!model) return;
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    // A mission the manager no longer holds keeps its last look until the page is rebuilt.
    const auto mission = missions ? missions->GetMissionById(model->id) : nullptr;
    if (!mission) return;
    isClaimed = mission->completed;
    save = mission->save;
    Refresh();
}

bool MissionInstanceBehaviour::HasReward() const {
    // The presence check must come first, because at() throws for a key the map lacks.
    return model && hasActiveFilter_ && model->rewardLists.contains(MissionRewardFilterEnum::Filter_None) &&
           !model->rewardLists.at(MissionRewardFilterEnum::Filter_None).empty();
}

std::int32_t MissionInstanceBehaviour::MaxXp() const {
    // HasReward guarantees a model and a filled list, which the lookup below relies on.
    if (!HasReward()) return 0;
    return model->rewardLists.at(MissionRewardFilterEnum::Filter_None).front().requiredXp;
}

// Adds up the rewards of the claimed tasks. With tasks worth 100, 150 and 200 XP and the first two
// claimed, the sum is 250. Going through the model's tasks means a save without a matching task
// adds nothing, and a task with two saves counts once.
std::int32_t MissionInstanceBehaviour::CurrentXp() const {
    if (!model || !save) return 0;
    std::int32_t xp = 0;
    for (const auto& [number, task] : model->taskDictionary) {
        const auto& saves = save->taskSaveList;
        const bool claimed = std::any_of(saves.begin(), saves.end(),
                                         [n = number](const auto& s) { return s.number == n && s.claimed; });
        if (claimed) xp += task.rewardXp;
    }
    return xp;
}

void MissionInstanceBehaviour::Refresh() {
    // All four containers are switched off first, so each path below turns on just what it needs
    // and no earlier state lingers.
    ui_refs::SetActive(progressContainer, false);
    ui_refs::SetActive(toClaimContainer, false);
    ui_refs::SetActive(nonClaimedContainer, false);
    ui_refs::SetActive(claimedContainer, false);
    if (isClaimed) {
        ui_refs::SetActive(claimedContainer, true);
        return;
    }
    ui_refs::SetActive(nonClaimedContainer, true);
    const std::int32_t current = CurrentXp();
    const std::int32_t maximum = MaxXp();
    // A fill still running would go on writing its own values to the bar alongside the new one.
    if (fill_.IsRunning()) StopRoutine(fill_);
    // Guards the division below. With a positive maximum, 250 of 500 XP gives a target of 0.5.
    if (maximum <= 0) {
        if (engine::Image* bar = progressBar.Get()) bar->SetFillAmount(1.0f);
    } else if (isActiveAndEnabled()) {
        fill_ = StartRoutine(FillTo(static_cast<float>(current) / static_cast<float>(maximum)));
    }
    if (engine::Label* label = xpText.Get())
        label->SetText(std::to_string(current) + " / " + std::to_string(maximum));
    // Exactly one of the two is shown: 250 of 500 shows the progress, while 500 of 500 already
    // shows the claim.
    ui_refs::SetActive(progressContainer, current < maximum);
    ui_refs::SetActive(toClaimContainer, current >= maximum);
}

engine::Routine MissionInstanceBehaviour::FillTo(float target) {
    const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::SlightBounce);
    engine::Image* bar = progressBar.Get();
    if (bar == nullptr) co_return;
    // Starting from the fill on screen lets a fill that replaces a stopped one carry on without a
    // jump. From 0.2 to 0.6, a curve value of 0.5 gives 0.4.
    const float from = bar->fillAmount();
    for (float t = 0.0f; t < fillDuration; t += TimeUtils::UnscaledDeltaTime()) {
        // Fetched again on each pass, as the bar may have gone while the routine waited for the
        // frame to end.
        if (engine::Image* image = progressBar.Get())
            image->SetFillAmount(from + (target - from) * curve.Evaluate(t / fillDuration));
        co_await engine::EndOfFrame{};
    }
    // The loop ends once t reaches the duration, without drawing that last step, so the exact
    // target is set here. A duration of 0 skips the loop and lands on the target at once.
    if (engine::Image* image = progressBar.Get()) image->SetFillAmount(target);
}

void MissionInstanceBehaviour::ClaimMissionRewward() {
    // No track to claim from gives nothing to claim, though the bar reads full.
    if (isClaimed || !HasReward() || CurrentXp() < MaxXp() || claim_.IsRunning()) return;
    claim_ = StartRoutine(ClaimRoutine());
}

engine::Routine MissionInstanceBehaviour::ClaimRoutine() {
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    if (missions == nullptr || !model) co_return;
    // Copied before the wait, because Init may put another model into this header while the claim
    // is on its way.
    const std::string id = model->id;
    const MissionGroup group = model->group;
    std::shared_ptr<MissionManager::ClaimMissionResult> result;
    {
        // Hidden on every path, also when the routine is stopped with the header.
        ServerCallSpinner spinner(true);
        auto claim = missions->ClaimRemoveOneRewardMission(id);
        co_await claim;
        // A failed request and an empty answer are treated alike: both become null and show the
        // refusal.
        result = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    }
    if (!result) {
        MissionDetailsBehaviour::ShowClaimRefused();
        co_return;
    }
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance())
        if (BundleRewardLayout* layout = rewardLayout.Get())
            animations->SetAnimationSource(layout->transform()->position());
    MissionDetailsBehaviour::RevealRewards(*result);
    auto event = std::make_shared<ClaimMissionEvent>();
    event->missionId = id;
    const bool daily = group == MissionGroup::Group_Daily;
    ITrackingSink::Send(daily ? "claim_daily_mission" : "claim_weekly_mission", EventType::missions, event);
    IUniqueEvents::TrackMissionRewardClaimed(group);
}
