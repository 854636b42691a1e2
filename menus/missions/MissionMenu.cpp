/*
 * Feeds the two pages from the mission manager while the panel is open. Init fills both pages and
 * then subscribes LoadPages to the progress event, so a change of the missions runs the same path
 * as opening. Reset and OnDestroy both end the subscription. Switching tabs only toggles objects;
 * the pages react through their own enable and disable handlers.
 */
#include "menus/missions/MissionMenu.h"

#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MissionManager.h"

using Missions::MissionGroup;

void MissionMenu::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
    LoadPages();
    Listen(true);
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideAndCompleteStep(FTUEManager::FtueStep::StepMissionShow);
}

void MissionMenu::Reset() {
    BaseUIPanel::Reset();
    Listen(false);
    board_support::ShowBarsUnlessRevealOrShop();
}

void MissionMenu::Listen(bool listen) {
    // Makes repeated calls harmless: a second Init does not register twice, and OnDestroy after
    // Reset does not unregister again.
    if (listen == listening_) return;
    listening_ = listen;
    if (listen)
        MissionManager::MissionProgressChanged.Register<&MissionMenu::LoadPages>(this);
    else
        MissionManager::MissionProgressChanged.Unregister<&MissionMenu::LoadPages>(this);
}

void MissionMenu::OnDestroy() {
    Listen(false);
    BaseUIPanel::OnDestroy();
}

void MissionMenu::LoadPages() {
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    if (missions == nullptr) return;
    // A group without a mission leaves its page as it was.
    const auto load = [missions](const engine::Ref<MissionDetailsBehaviour>& page, MissionGroup group) {
        MissionDetailsBehaviour* details = page.Get();
        const auto mission = missions->GetLastMissionByGroupId(static_cast<std::int32_t>(group));
        // Init rebuilds the page's rows even if the mission is the same, which is how new progress
        // reaches them.
        if (details != nullptr && mission && mission->model) details->Init(mission->model->id);
    };
    load(dailyMissionDetails, MissionGroup::Group_Daily);
    load(weeklyMissionDetails, MissionGroup::Group_Weekly);
}

void MissionMenu::SwitchToTab(bool daily) {
    if (daily == dailyActive) return;
    dailyActive = daily;
    board_support::SetActive(dailyHeaderActive, daily);
    board_support::SetActive(weeklyHeaderInactive, daily);
    board_support::SetActive(dailyHeaderInactive, !daily);
    board_support::SetActive(weeklyHeaderActive, !daily);
    // Hiding a page stops its countdown, and showing it loads its tasks again.
    if (MissionDetailsBehaviour* page = dailyMissionDetails.Get()) page->gameObject()->SetActive(daily);
    if (MissionDetailsBehaviour* page = weeklyMissionDetails.Get()) page->gameObject()->SetActive(!daily);
}
