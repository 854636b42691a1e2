/*
 * Enabling the button hides it, starts a wait for the mission source and subscribes to the
 * source's progress event. The end of the wait and the event both lead to CheckVisibility, which
 * works the answer out afresh from the source's present state, so it does not matter which comes
 * first. Disabling or destroying the button drops the subscription. LoadQuests is separate from
 * this: it asks the gate for a container and swaps the panels there.
 */
#include "menus/missions/MissionButton.h"

#include <algorithm>

void MissionButton::OnEnable() {
    SetVisible(false);
    StartRoutine(WaitForMissions());
    IMissionButtonSource::MissionProgressChanged.Register<&MissionButton::CheckVisibility>(this);
}

void MissionButton::OnDisable() {
    Unsubscribe();
}

void MissionButton::OnDestroy() {
    Unsubscribe();
}

void MissionButton::Unsubscribe() {
    IMissionButtonSource::MissionProgressChanged.Unregister<&MissionButton::CheckVisibility>(this);
}

engine::Routine MissionButton::WaitForMissions() {
    co_await engine::WaitUntil{[] { return IMissionButtonSource::Current() != nullptr; }};
    // The source is fetched again on each poll and checked for null, as the one the first wait saw
    // may be gone by now.
    co_await engine::WaitUntil{[] {
        const IMissionButtonSource* missions = IMissionButtonSource::Current();
        return missions != nullptr && missions->IsLoaded();
    }};
    CheckVisibility();
}

bool MissionButton::ShouldShow(bool careerRatingTooLow, const std::vector<MissionGroup>& activeGroups) {
    const auto has = [&](MissionGroup group) {
        return std::find(activeGroups.begin(), activeGroups.end(), group) != activeGroups.end();
    };
    return !careerRatingTooLow && has(MissionGroup::Group_Daily) && has(MissionGroup::Group_Weekly);
}

void MissionButton::CheckVisibility() {
    const IMissionButtonSource* missions = IMissionButtonSource::Current();
    SetVisible(missions != nullptr && missions->IsLoaded() &&
               ShouldShow(missions->CareerRatingTooLow(), missions->ActiveMissionGroups()));
}

void MissionButton::SetVisible(bool visible) {
    if (engine::Transform* shown = Container.Get()) shown->gameObject()->SetActive(visible);
}

void MissionButton::LoadQuests() {
    // Without a container from the gate nothing is closed or opened.
    BaseUIContainer* container = gate_.Container(UIPanel::MissionMenu, "MissionButton");
    if (container == nullptr) return;
    container->ClosePanel(UIPanel::MainMenuBagsPanel);
    container->ShowPanel(UIPanel::MissionMenu);
}
