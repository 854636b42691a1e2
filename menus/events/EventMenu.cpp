/*
 * Builds the list of battle pass, tournament and daily challenge rows and keeps the tournament row
 * up to date. Init removes old rows and waits for the managers, ShowEvents creates the battle rows
 * or a placeholder, and WaitAndUpdate sets up the rows at the end of the frame. The tournament
 * comes before the daily challenges, whose placement and tutorial step depend on what it has
 * already shown. The list's order is its sibling order, so the order of these calls decides what
 * the player sees.
 */
#include "menus/events/EventMenu.h"

#include <array>
#include <string_view>

#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UiRefs.h"
#include "menus/common/ManagerLoadWait.h"
#include "menus/dailychallenges/DailyChallengesMenu.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MissionManager.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"

using Missions::MissionGroup;
using Online::Server::Models::FtueStep;
using State = TournamentManager::EventState;

namespace {

// Moves an object to the end of the list; successive calls therefore stack objects in the order
// they are made.
void ToLast(engine::GameObject* object) {
    if (object != nullptr) object->transform()->SetAsLastSibling();
}

bool Shown(FtueStep step) {
    const FTUEManager* tutorial = FTUEManager::instance();
    return tutorial && tutorial->IsStepShown(step);
}

// Without a tutorial manager a step counts as not completed, and Shown likewise reports it as not
// shown.
bool Completed(FtueStep step) {
    const FTUEManager* tutorial = FTUEManager::instance();
    return tutorial && tutorial->IsStepCompleted(step);
}

void HideAndComplete(FtueStep step) {
    if (FTUEManager* tutorial = FTUEManager::instance()) tutorial->RequestHideAndCompleteStep(step);
}

// Gives the name that is compared with the battle pass keys; a value without a name gives an empty
// view.
std::string_view GroupName(MissionGroup group) {
    for (const auto& [value, name] : json::EnumNames<MissionGroup>::names)
        if (value == group) return name;
    return {};
}

TournamentManager* Tournaments() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->TournamentManager() : nullptr;
}

// The trailing underscore keeps the function's name apart from the Missions namespace used above.
MissionManager* Missions_() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->MissionManager() : nullptr;
}

}  // namespace

void EventMenu::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    eventMenuOptions = std::dynamic_pointer_cast<EventMenuOptions>(options);
    // Opening the menu completes whichever of these steps is showing. The matching steps inside
    // the menu are offered only once these are completed.
    for (FtueStep step :
         {FtueStep::StepBattlePassShow, FtueStep::StepTournamentShow, FtueStep::StepDailyChallengeShow})
        if (Shown(step)) HideAndComplete(step);
    DestroyBattleButtons();
    if (EventSubMenu* tournament = tournamentSubMenu.Get(); tournament && tournament->isOpen)
        tournament->CloseSubMenu();
    // A showing during an earlier wait replaces it: the list is built once, with one listener.
    StopRoutine(waitForManagers_);
    waitForManagers_ = StartRoutine(WaitForManagers());
    // A sub menu that is still open, such as the battle pass left open from before, keeps the
    // bottom bar closed.
    for (const auto* subMenu : {&tournamentSubMenu, &battlePassSubMenu, &dailyChallengesSubMenu})
        if (EventSubMenu* open = subMenu->Get(); open && open->isOpen)
            if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
}

engine::Routine EventMenu::WaitForManagers() {
    // Fetches both managers on each check, because the host or either manager may appear only
    // during the wait.
    const auto loaded = [] {
        const TournamentManager* tournaments = Tournaments();
        const MissionManager* missions = Missions_();
        return tournaments && tournaments->IsLoaded() && missions && missions->IsLoaded;
    };
    bool ok = false;
    co_await WaitForManagerLoaded(loaded, managersWaitSeconds, ok);
    // If the managers do not load in time, no rows are built and no listener is registered; the
    // next Init tries again.
    if (!ok) co_return;
    ShowEvents();
    Listen(true);
}

void EventMenu::ShowEvents() {
    const BattlePassAssetManager* assets = BattlePassAssetManager::instance();
    const MissionManager* missions = Missions_();
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    // A missing profile counts as 0 points and a missing config as 0 required. With neither, 0 < 0
    // is false and the battle rows are built instead of the placeholder.
    const std::int64_t points = game ? game->arenaProfile.maxCareerPoints : 0;
    const std::int32_t required = config ? config->generalConfig.eventRequiredCareerRating : 0;
    const bool tutorialDone = Completed(FtueStep::StepBattlePassEventMenu);
    tutorialPointerPlaced_ = false;

    if (points < required) {
        // The placeholder survives a reopening, so it is created only when there is none yet.
        if (!battleButtonPlaceholder.Get() && assets) {
            if (auto placeholder = assets->TryGetBattlePassWidget(MissionGroup::Group_None)) {
                engine::GameObject* row = engine::Templates::Instantiate(*placeholder, listContainer.Get());
                battleButtonPlaceholder = row;
                if (auto* button = row ? row->GetComponentInChildren<EventSubMenuButton>(true) : nullptr)
                    if (engine::Label* subtitle = button->subtitle.Get()) {
                        const LocalizationManager* texts = LocalizationManager::instance();
                        subtitle->SetText(texts ? texts->GetStringF("STRING_REACH_TO_UNLOCK", required)
                                                : "[STRING_REACH_TO_UNLOCK]");
                        if (engine::GameObject* line = button->subtitleContainer.Get()) line->SetActive(true);
                    }
            }
        }
        DestroyBattleButtons();
    } else {
        if (engine::GameObject* placeholder = battleButtonPlaceholder.Get()) engine::Destroy(placeholder);
        // The handle is cleared at once, because MoveToUpcoming takes a living placeholder to mean
        // that the battle rows are locked.
        battleButtonPlaceholder.Reset();
        const std::vector<std::string> keys =
            assets ? assets->GetAllBattlePassKeys() : std::vector<std::string>{};
        for (const auto& mission :
             missions ? missions->ActiveMissions() : std::vector<Online::Server::Models::MissionInstance>{}) {
            if (!mission.model) continue;
            // A mission gets a row only if its group's name is among the battle pass keys; other
            // missions are passed over. Having a key at all means assets is not null, so it is
            // used below without a check.
            for (const std::string& key : keys) {
                if (key != GroupName(mission.model->group)) continue;
                const auto name = assets->TryGetBattlePassWidget(mission.model->group);
                engine::GameObject* row =
                    name ? engine::Templates::Instantiate(*name, listContainer.Get()) : nullptr;
                auto* button = row ? row->GetComponentInChildren<EventSubMenuButton>(true) : nullptr;
                // A widget without a button could be neither set up nor found again by
                // DestroyBattleButtons, so it is removed at once.
                if (button == nullptr) {
                    if (row) engine::Destroy(row);
                    continue;
                }
                row->transform()->SetAsLastSibling();
                battleButtons.emplace_back(button);
                // Only the first row built gets the tutorial pointer, and only while the step is
                // not completed; on later rows it is switched off explicitly.
                const bool pointer = !tutorialDone && !tutorialPointerPlaced_;
                if (pointer) tutorialPointerPlaced_ = true;
                if (engine::GameObject* ftue = button->ftue.Get()) ftue->SetActive(pointer);
            }
        }
    }
    StartRoutine(WaitAndUpdate());
}

engine::Routine EventMenu::WaitAndUpdate() {
    co_await engine::EndOfFrame{};
    // The buttons are set up before the tutorial step is requested and before the other rows are
    // placed.
    for (const auto& row : battleButtons)
        if (EventSubMenuButton* button = row.Get())
            button->Init(battlePassSubMenu.Get(), EventTourBattleType::BattlePass);
    // The step needs a row that carries the pointer, the earlier step completed and this one still
    // open.
    if (tutorialPointerPlaced_ && Completed(FtueStep::StepBattlePassShow) &&
        !Completed(FtueStep::StepBattlePassEventMenu)) {
        if (FTUEManager* tutorial = FTUEManager::instance())
            tutorial->RequestShowStep(FtueStep::StepBattlePassEventMenu);
        // With 2 battle rows the value is 2/4 = 0.5, so the list scrolls to 0.5; with 6 it is 2/8
        // = 0.25 and the position 0.75.
        StartRoutine(WaitAndScroll(2.0f / static_cast<float>(battleButtons.size() + 2)));
    }
    ShowTournament();
    ShowDailyChallengesButton();
}

// Waits three frame ends, then sets the position to 1 - value, so a larger value gives a smaller
// normalized position.
engine::Routine EventMenu::WaitAndScroll(float value) {
    for (int i = 0; i < 3; ++i) co_await engine::EndOfFrame{};
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f - value);
}

// Starts the upcoming part of the list: its separator goes last and the placeholder, if there is
// one, follows. Callers then append their own row, which lands below both.
void EventMenu::MoveToUpcoming() {
    ui_refs::SetActive(listSeparatorUpcoming, true);
    ToLast(listSeparatorUpcoming.Get());
    if (engine::GameObject* placeholder = battleButtonPlaceholder.Get()) {
        // A placeholder exists only while there are no battle rows, so the heading of the active
        // part is hidden.
        ui_refs::SetActive(listSeparatorActive, false);
        ToLast(placeholder);
    }
}

// Runs on each opening and again on a state update, so it sets the separators afresh instead of
// relying on how the last run left them.
void EventMenu::ShowTournament() {
    EventSubMenuButton* row = tournamentButton.Get();
    const TournamentManager* manager = Tournaments();
    if (row == nullptr || manager == nullptr) return;
    row->Init(tournamentSubMenu.Get(), EventTourBattleType::Tournament);
    const State state = manager->CurrentState();
    ui_refs::SetActive(listSeparatorActive, true);
    if (engine::GameObject* separator = listSeparatorActive.Get())
        separator->transform()->SetAsFirstSibling();
    if (state == State::StateNoTournament || state == State::StateLevelTooLow) {
        MoveToUpcoming();
        ToLast(row->gameObject());
        return;
    }
    const TournamentManager::Tournament* tournament = manager->CurrentTournament();
    if (tournament == nullptr) return;
    // A start time still ahead puts the row among the upcoming ones; a start equal to the current
    // time already counts as active.
    if (tournament->startDate > TimerUtility::CurrentTs()) {
        MoveToUpcoming();
        ToLast(row->gameObject());
    } else {
        ui_refs::SetActive(listSeparatorUpcoming, false);
        // Waits its turn: while the battle pass step is showing, the tournament step is not
        // requested.
        if (Completed(FtueStep::StepTournamentShow) && !Completed(FtueStep::StepTournamentEventMenu) &&
            !Shown(FtueStep::StepBattlePassEventMenu))
            if (FTUEManager* tutorial = FTUEManager::instance())
                tutorial->RequestShowStep(FtueStep::StepTournamentEventMenu);
    }
    if (eventMenuOptions && eventMenuOptions->openTournament) {
        // The request is used up before the click, so a later state update does not open the sub
        // menu again. The early returns above leave it in place for such an update.
        eventMenuOptions->openTournament = false;
        row->OnClick();
    }
}

void EventMenu::ShowDailyChallengesButton() {
    EventSubMenuButton* row = dailyChallengesButton.Get();
    if (row == nullptr) return;
    const DailyChallengesManager* daily = DailyChallengesManager::instance();
    // A missing manager is treated like too low a rating, and the row goes below the upcoming
    // separator.
    if (!daily || !daily->HasEnoughCareerRating()) {
        engine::GameObject* upcoming = listSeparatorUpcoming.Get();
        // The separator is moved only if it was off. If the tournament has already switched it on,
        // moving it again would put it below the rows it heads.
        if (upcoming && !upcoming->activeSelf()) {
            upcoming->SetActive(true);
            ToLast(upcoming);
        }
        ToLast(row->gameObject());
    }
    row->Init(dailyChallengesSubMenu.Get(), EventTourBattleType::DailyChallenges);
    // Handed to the list even when there is no id, which clears a request left from an earlier
    // opening.
    const std::optional<std::string> challengeId =
        eventMenuOptions ? eventMenuOptions->challengeId : std::optional<std::string>{};
    // The list opens the challenge when it holds a row of it.
    if (auto* list = dynamic_cast<DailyChallengesMenu*>(dailyChallengesSubMenu.Get()))
        list->ChallengeIdToOpen = challengeId;
    // A requested challenge opens the sub menu directly, so the tutorial step and its scrolling
    // are skipped.
    if (challengeId) {
        row->OnClick();
        return;
    }
    // Last in line of the three steps: it is requested only when neither the battle pass nor the
    // tournament step is showing.
    if (Completed(FtueStep::StepDailyChallengeShow) && !Completed(FtueStep::StepDailyChallengeEventMenu) &&
        !Shown(FtueStep::StepBattlePassEventMenu) && !Shown(FtueStep::StepTournamentEventMenu)) {
        if (FTUEManager* tutorial = FTUEManager::instance())
            tutorial->RequestShowStep(FtueStep::StepDailyChallengeEventMenu);
        // With 2 battle rows the value is 1/4 and the list scrolls to 0.75; with none it is 1/2
        // and the position 0.5.
        StartRoutine(WaitAndScroll(1.0f / static_cast<float>(battleButtons.size() + 2)));
    }
}

void EventMenu::DestroyBattleButtons() {
    // A row whose button has already been destroyed yields null and is skipped; the handles are
    // dropped either way.
    for (const auto& row : battleButtons)
        if (EventSubMenuButton* button = row.Get()) engine::Destroy(button->gameObject());
    battleButtons.clear();
}

void EventMenu::Listen(bool listen) {
    // Repeated calls with the same value do nothing. Escape, closing and destruction may thus each
    // switch listening off, and a second showing adds no second listener.
    if (listen == registeredForCallbacks) return;
    registeredForCallbacks = listen;
    if (listen)
        GlobalCallbacks::TournamentStateUpdated.Register<&EventMenu::OnTournamentStateUpdated>(this);
    else
        GlobalCallbacks::TournamentStateUpdated.Unregister<&EventMenu::OnTournamentStateUpdated>(this);
}

void EventMenu::OnTournamentStateUpdated() {
    EventSubMenuButton* row = tournamentButton.Get();
    // An update is ignored while the row is inactive or disabled.
    if (row && row->gameObject()->activeInHierarchy() && row->enabled()) ShowTournament();
}

void EventMenu::EscapeButtonAction() {
    Listen(false);
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::EventMenu);
}

void EventMenu::OnPanelClosed() {
    // Without this, managers that load after closing would still build the list and register the
    // listener on a closed panel.
    StopRoutine(waitForManagers_);
    Listen(false);
}

void EventMenu::OnDestroy() {
    Listen(false);
    BaseUIPanel::OnDestroy();
}

void EventMenu::OnTournamentFTUEClick() {
    // The sub menu is opened by the same click a player would make; the step is completed even if
    // the row is missing.
    if (EventSubMenuButton* row = tournamentButton.Get()) row->OnClick();
    HideAndComplete(FtueStep::StepTournamentEventMenu);
}

void EventMenu::OnDailyChallengeGeneralFTUEClick() {
    if (EventSubMenuButton* row = dailyChallengesButton.Get()) row->OnClick();
    HideAndComplete(FtueStep::StepDailyChallengeEventMenu);
}

// Clicks the row whose pointer is switched on. If none has one, the first living row is used, and
// with no rows the step is just completed.
void EventMenu::OnBattlePassFTUEClick() {
    EventSubMenuButton* target = nullptr;
    for (const auto& row : battleButtons) {
        EventSubMenuButton* button = row.Get();
        if (button == nullptr) continue;
        if (target == nullptr) target = button;
        if (engine::GameObject* ftue = button->ftue.Get(); ftue && ftue->activeSelf()) {
            target = button;
            break;
        }
    }
    if (target != nullptr) target->OnClick();
    HideAndComplete(FtueStep::StepBattlePassEventMenu);
}
