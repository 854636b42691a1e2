/*
 * Drives the body of the tournament screen from a manager and a tournament given to Init. Init
 * stores both and derives the state, and FullRefresh then fills the header, chooses the tabs,
 * loads the visible one and passes the state to the footer. The two refresh flags put off loading
 * a tab until ShowTab first selects it. Join and Play check the player's tickets or gold before
 * calling the host menu's callbacks. The manager is held weakly, so code that uses it later has to
 * cope with its absence.
 */
#include "menus/tournaments/ActiveTournamentContainer.h"

#include "engine/ui/RichText.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/ui/PopupFactory.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"
#include "menus/tournaments/TournamentFtueListener.h"
#include "menus/tournaments/TournamentInfoPopupOptions.h"
#include "meta/economy/InventoryManager.h"
#include "meta/progress/FTUEManager.h"
#include "online/EconomyExtensions.h"

namespace {

using Online::Server::Models::FtueStep;

void ShowError(const std::string& textId) {
    if (PopupFactory* popups = PopupFactory::instance())
        popups->ShowSimpleErrorPopup(board_support::Localized(textId), nullptr);
}

// A missing rectangle on either side leaves the target's bounds unchanged.
void CopyBounds(engine::RectTransform* to, const engine::RectTransform* from) {
    if (to == nullptr || from == nullptr) return;
    to->SetAnchoredPosition(from->anchoredPosition());
    to->SetAnchorMax(from->anchorMax());
    to->SetAnchorMin(from->anchorMin());
    to->SetSizeDelta(from->sizeDelta());
}

}  // namespace

// The returned pointer carries no ownership and is null once the manager is gone. It suits use
// within a single call; RefreshLeaderboardRoutine locks its own shared pointer because it
// suspends.
TournamentManager* ActiveTournamentContainer::Manager() const {
    return manager_.lock().get();
}

void ActiveTournamentContainer::Init(TournamentManager* manager, const Tournament& shownTournament) {
    manager_.reset();
    // shared_from_this needs a manager that a shared_ptr already owns. The cast brings the result
    // to TournamentManager, and a null manager leaves the weak pointer empty.
    if (manager != nullptr)
        manager_ = std::static_pointer_cast<TournamentManager>(manager->shared_from_this());
    tournament = shownTournament;
    if (setListenerManager) setListenerManager(manager);
    // Set before FullRefresh, which reads the state for the header, the tabs and the footer.
    state = manager ? manager->CurrentState() : EventState::Undefined;
    if (initHeader) initHeader(shownTournament.arenaId);
    // An inactive container only records its data and informs the listener and header callbacks;
    // it neither fills the body nor asks for a tutorial step.
    if (!gameObject()->activeInHierarchy()) return;
    FullRefresh(manager);
    RequestTutorialStep();
}

// Requests at most one of the two fixed steps per call: details first, then rewards once details
// is completed. With both completed, the choice passes to the listener and depends on the state.
void ActiveTournamentContainer::RequestTutorialStep() {
    FTUEManager* ftue = FTUEManager::instance();
    if (ftue == nullptr) return;
    if (!ftue->IsStepCompleted(FtueStep::StepTournamentDetails)) {
        ftue->RequestShowStep(FtueStep::StepTournamentDetails);
        return;
    }
    if (!ftue->IsStepCompleted(FtueStep::StepTournamentRewards)) {
        ftue->RequestShowStep(FtueStep::StepTournamentRewards);
        return;
    }
    TournamentFtueListener::ShowStepForState(*ftue, state);
}

void ActiveTournamentContainer::FullRefresh(TournamentManager* manager) {
    // Both flags must be raised before ShowTab, which loads a tab only while its flag is set. The
    // tab not shown keeps its flag until the player switches to it.
    leaderboardNeedRefresh = true;
    rewardsdNeedRefresh = true;
    LoadEventDetails(manager);
    const bool hadBothTabs = haveBothTabs;
    haveBothTabs = TournamentStateLooks::HasBothTabs(state);
    ShowTab(haveBothTabs ? TabType::Leaderboard : TabType::Rewards);
    if (engine::Label* label = roundName.Get())
        label->SetText(engine::RichText::Escape(
            TournamentStateLooks::CurrentRoundName(tournament ? &*tournament : nullptr)));
    if (ActiveTournamentFooter* footer = footerUI.Get()) footer->LoadData(this, manager, state);
    // Bounds are copied only when the number of tabs changes. As haveBothTabs starts out true, a
    // first refresh with both tabs leaves the scene's own bounds in place.
    if (hadBothTabs != haveBothTabs) UpdateBodyBounds();
}

void ActiveTournamentContainer::UpdateBodyBounds() {
    CopyBounds(roundBody.Get(), (haveBothTabs ? bodyWithHeaders : bodyNoHeaders).Get());
}

// The name and rounds come from the manager's current tournament, while the header look is
// computed from the stored one. Without a current tournament the name is cleared.
void ActiveTournamentContainer::LoadEventDetails(TournamentManager* manager) {
    const Tournament* current = manager ? manager->CurrentTournament() : nullptr;
    if (engine::Label* label = eventName.Get())
        label->SetText(current ? engine::RichText::Escape(current->name) : std::string());
    if (current != nullptr && !current->rounds.empty())
        if (TournamentRoundSummaryList* list = roundSummaryList.Get()) list->InitWithEffects(manager);
    // The previous countdown has to stop first, or two routines would write to the same label and
    // the older handle would be lost.
    if (timerRoutine.IsRunning()) StopRoutine(timerRoutine);
    TournamentStateLooks::Input input;
    input.state = state;
    input.tournament = tournament ? &*tournament : nullptr;
    input.firstNotStarted = manager ? manager->GetFirstNotStartedTournament() : nullptr;
    headerLook = TournamentStateLooks::HeaderFor(input);
    board_support::SetActive(startsInText, headerLook.startsIn);
    board_support::SetActive(endsInText, headerLook.endsIn);
    engine::Label* timer = eventTimer.Get();
    if (!headerLook.timerTarget) {
        if (timer != nullptr) timer->SetText(std::string());
        return;
    }
    // SafeDate can come back empty, and then no countdown is started.
    const auto target = TournamentStateLooks::SafeDate(*headerLook.timerTarget);
    if (timer != nullptr && target) timerRoutine = StartRoutine(CoroutineUtils::UpdateTimer(timer, *target));
}

void ActiveTournamentContainer::ShowTab(TabType tab) {
    currentTab = tab;
    // With a single tab all four button markers are hidden, but the panels below still follow the
    // selected tab.
    board_support::SetActive(leaderboardButtonActive, haveBothTabs && tab == TabType::Leaderboard);
    board_support::SetActive(leaderboardButtonInactive, haveBothTabs && tab != TabType::Leaderboard);
    board_support::SetActive(rewardsButtonActive, haveBothTabs && tab == TabType::Rewards);
    board_support::SetActive(rewardsButtonInactive, haveBothTabs && tab != TabType::Rewards);
    if (TournamentLeaderboardUI* board = leaderboardUI.Get())
        board->gameObject()->SetActive(tab == TabType::Leaderboard);
    if (TournamentRewardUI* rewards = rewardUI.Get())
        rewards->gameObject()->SetActive(tab == TabType::Rewards);
    // The flag is cleared on the first showing, so switching back and forth does not load the
    // rewards again until the next FullRefresh.
    if (tab == TabType::Rewards && rewardsdNeedRefresh) {
        rewardsdNeedRefresh = false;
        if (TournamentRewardUI* rewards = rewardUI.Get())
            rewards->Load(tournament ? tournament->rewards : std::vector<std::string>{});
    }
    if (tab == TabType::Leaderboard && leaderboardNeedRefresh) {
        leaderboardNeedRefresh = false;
        LoadLeaderboard();
    }
}

// Passes on a null result when there is no manager, and a promotable count of 0 when there is no
// round info.
void ActiveTournamentContainer::LoadLeaderboard() {
    TournamentLeaderboardUI* board = leaderboardUI.Get();
    if (board == nullptr || !tournament) return;
    const TournamentManager* manager = Manager();
    const auto result = manager ? manager->GetLeaderboard(&*tournament) : nullptr;
    const auto* info = manager ? manager->CurrentRoundInfo() : nullptr;
    board->LoadLeaderboard(*tournament, result, info ? info->promotableCount : 0);
}

// A request made while a refresh is running is dropped, so calls do not overlap.
void ActiveTournamentContainer::RefreshLeaderboard() {
    if (refresh_.IsRunning()) return;
    refresh_ = StartRoutine(RefreshLeaderboardRoutine());
}

engine::Routine ActiveTournamentContainer::RefreshLeaderboardRoutine() {
    // The spinner is a local of the coroutine, so it lives across the await and ends with the
    // routine.
    ServerCallSpinner spinner(true);
    // The locked pointer keeps the manager alive while the refresh is awaited. The board is
    // redrawn afterwards whatever the refresh returned, and also when the manager is gone.
    if (std::shared_ptr<TournamentManager> manager = manager_.lock()) {
        engine::Task<bool> refresh = manager->RefreshLeaderboardAsync(tournament);
        co_await refresh;
    }
    LoadLeaderboard();
}

void ActiveTournamentContainer::OnDisable() {
    if (timerRoutine.IsRunning()) StopRoutine(timerRoutine);
}

void ActiveTournamentContainer::ShowRules() {
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr || !tournament) return;
    auto options = std::make_shared<TournamentInfoPopupOptions>();
    options->tournament = *tournament;
    menu->ShowPanel(UIPanel::EventInfoPopup, options);
}

void ActiveTournamentContainer::Join() {
    // Runs ahead of the ticket check, so the tutorial step is completed even if the player then
    // turns out to be short of tickets.
    if (FTUEManager* ftue = FTUEManager::instance())
        ftue->RequestHideAndCompleteStep(FtueStep::StepTournamentJoin);
    const std::int32_t needed = tournament ? tournament->joinTicket : 0;
    if (EconomyExtensions::GetCurrency("Currency_Tournament_Ticket") >= needed) {
        if (menuJoin) menuJoin();
        return;
    }
    ShowError("STRING_NO_TICKET_COMPLETE_MISSION");
}

void ActiveTournamentContainer::Play() {
    // Both play buttons check the gold: the server refuses a match the wallet cannot pay anyway.
    const InventoryManager* inventory = InventoryManager::instance();
    const std::int64_t gold = inventory ? inventory->GetCurrentAmount("Currency_Gold") : 0;
    const std::int64_t fee = tournament ? tournament->entryFee : 0;
    // Gold equal to the fee is enough: a fee of 100 rejects 99 and accepts 100. A missing
    // inventory counts as 0 gold, which passes only when there is no fee.
    if (gold < fee) {
        ShowError("EVENT_NOT_ENOUGH_GOLD");
        return;
    }
    if (menuPlay) menuPlay();
}
