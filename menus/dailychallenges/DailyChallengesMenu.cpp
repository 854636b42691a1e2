/*
 * Rebuilds the list of challenge buttons on each InitSubMenu: running challenges first, then one
 * upcoming challenge for each type that has none running. AddButton creates the rows in display
 * order and gives the tutorial pointer to the first that succeeds. Once the list is complete, a
 * challenge requested through ChallengeIdToOpen is clicked open.
 */
#include "menus/dailychallenges/DailyChallengesMenu.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "frame/ui/UiRefs.h"
#include "menus/dailychallenges/DailyChallengesAssetsManager.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"

using Online::Server::Models::FtueStep;

namespace {

// The order of the tests matters: the window is read only once it is known to exist.
bool Running(const DailyChallengesManager::DailyChallengeInstance& challenge) {
    return challenge.model && challenge.recurrentData && !challenge.recurrentData->IsCurrentInstanceExpired();
}

}  // namespace

void DailyChallengesMenu::InitSubMenu() {
    const FTUEManager* tutorial = FTUEManager::instance();
    // Without a tutorial manager the step counts as not done, so the pointer is still placed.
    tutorialDone_ = tutorial && tutorial->IsStepCompleted(FtueStep::StepDailyChallengeSingle);
    tutorialPointerPlaced_ = false;
    DestroyButtons();
    ui_refs::SetActive(listSeparatorActive, false);
    ui_refs::SetActive(listSeparatorUpcoming, false);

    const DailyChallengesManager* daily = DailyChallengesManager::instance();
    if (daily == nullptr) return;
    std::vector<DailyChallengeType> runningTypes;
    bool anyRunning = false;
    for (const auto& challenge : daily->Challenges) {
        if (!challenge || !Running(*challenge)) continue;
        if (!anyRunning) {
            anyRunning = true;
            ui_refs::SetActive(listSeparatorActive, true);
            // Separators and rows share one order: this one goes to the front, and each later row
            // is appended at the end.
            if (engine::GameObject* separator = listSeparatorActive.Get())
                separator->transform()->SetAsFirstSibling();
        }
        AddButton(challenge->model->DailyChallengeType, challenge->model->id);
        // Every running challenge gets a row, but its type is noted once, so the size counts
        // distinct types.
        if (std::find(runningTypes.begin(), runningTypes.end(), challenge->model->DailyChallengeType) ==
            runningTypes.end())
            runningTypes.push_back(challenge->model->DailyChallengeType);
    }

    // Upcoming rows are needed only while one of the three types has nothing running. Two accuracy
    // challenges and one curve challenge give a size of 2, so an upcoming power challenge can
    // still be listed.
    if (runningTypes.size() != 3) {
        std::vector<DailyChallengeType> upcomingTypes;
        bool anyUpcoming = false;
        for (const auto& challenge : daily->Challenges) {
            // A challenge without a window is neither running nor coming.
            if (!challenge || !challenge->model || !challenge->recurrentData || Running(*challenge)) continue;
            if (!anyUpcoming) {
                anyUpcoming = true;
                ui_refs::SetActive(listSeparatorUpcoming, true);
                // Moved to the end now, so that it follows the running rows and the upcoming rows
                // added next land below it.
                if (engine::GameObject* separator = listSeparatorUpcoming.Get())
                    separator->transform()->SetAsLastSibling();
            }
            const DailyChallengeType type = challenge->model->DailyChallengeType;
            const auto seen = [type](const std::vector<DailyChallengeType>& types) {
                return std::find(types.begin(), types.end(), type) != types.end();
            };
            // The first upcoming challenge of a type wins; later ones are skipped, as is any type
            // already running.
            if (seen(runningTypes) || seen(upcomingTypes)) continue;
            upcomingTypes.push_back(type);
            AddButton(type, challenge->model->id);
        }
    }

    if (!ChallengeIdToOpen) return;
    for (const auto& row : challengeButtons) {
        EventSubMenuButton* button = row.Get();
        if (button == nullptr || button->ChallengeId != ChallengeIdToOpen) continue;
        // Cleared before the click, so a rebuild set off by it does not open the challenge again.
        // If no row matches, the request is kept for the next InitSubMenu.
        ChallengeIdToOpen.reset();
        button->OnClick();
        return;
    }
}

// Adds nothing when the template, the container or the button component is missing; a row created
// without a button is destroyed, not left empty in the list.
void DailyChallengesMenu::AddButton(DailyChallengeType challengeType, const std::string& challengeId) {
    const DailyChallengesAssetsManager* assets = DailyChallengesAssetsManager::instance();
    const std::string templateName = assets ? assets->TryGetEventWidget(challengeType) : std::string();
    if (templateName.empty() || listContainer.Get() == nullptr) return;
    engine::GameObject* row = engine::Templates::Instantiate(templateName, listContainer.Get());
    auto* button = row ? row->GetComponentInChildren<EventSubMenuButton>(true) : nullptr;
    if (button == nullptr) {
        if (row) engine::Destroy(row);
        return;
    }
    row->transform()->SetAsLastSibling();
    challengeButtons.emplace_back(button);
    button->Init(nullptr, EventTourBattleType::DailyChallengeSingle, challengeId);
    const bool pointer = !tutorialDone_ && !tutorialPointerPlaced_;
    // Set only once a button exists, so a failed row does not use up the pointer.
    if (pointer) tutorialPointerPlaced_ = true;
    if (engine::GameObject* ftue = button->ftue.Get()) ftue->SetActive(pointer);
}

void DailyChallengesMenu::DestroyButtons() {
    for (const auto& row : challengeButtons)
        if (EventSubMenuButton* button = row.Get()) engine::Destroy(button->gameObject());
    challengeButtons.clear();
}

// Clicks the first row still alive, which is the one given the pointer if none has gone since the
// build. Returning right after the click means the loop does not go on over a list the click may
// have rebuilt.
void DailyChallengesMenu::OnDailyChallengeSingleFTUEClick() {
    for (const auto& row : challengeButtons)
        if (EventSubMenuButton* button = row.Get()) {
            button->OnClick();
            return;
        }
}
