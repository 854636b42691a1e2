/*
 * Shows the one footer container that fits the player's tournament state and fills in its text,
 * cost and countdown. LoadData takes a snapshot from the manager, turns it into a look and
 * switches the containers at once; UpdateRoutine fills the chosen one at the end of the frame. The
 * stored look links the two halves, as Fill and StartTimer read it instead of taking the values as
 * parameters. Button presses go back to the owning container, which makes the cost checks.
 */
#include "menus/tournaments/ActiveTournamentFooter.h"

#include "engine/text/CompositeFormat.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/spine/TimerUtility.h"
#include "menus/leaderboards/BoardSupport.h"
#include "menus/tournaments/ActiveTournamentContainer.h"
#include "meta/progress/FTUEManager.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"

namespace {

using FooterSlot = TournamentStateLooks::FooterSlot;
using CostKind = TournamentStateLooks::CostKind;

// Without a session, an SDK or a cached config, the value is the one a default-constructed
// GeneralConfig carries, so the message still has a number to show.
std::int32_t RequiredCareerRating() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    const auto& config = sdk ? sdk->GameConfigCache() : nullptr;
    return config ? config->generalConfig.tournamentRequiredCareerRating
                  : Online::Server::Models::GeneralConfig{}.tournamentRequiredCareerRating;
}

// The cost kind decides which Init method runs, and with it which sub-container appears. The
// action must not be null; Fill checks that before calling.
void ApplyCost(ActiveTournamentFooterAction* action, const TournamentStateLooks::Footer& look,
               const std::optional<std::string>& text) {
    switch (look.cost) {
        case CostKind::Ticket:
            action->InitTextWitTicket(look.costAmount, text);
            break;
        case CostKind::Coins:
            action->InitTextWithCoins(look.costAmount, text);
            break;
        case CostKind::None:
            action->InitText(text);
            break;
    }
}

}  // namespace

// The null for other slots matters to both callers: UpdateRoutine ends there because nothing needs
// filling, and SlotObject then has no object to return.
ActiveTournamentFooterAction* ActiveTournamentFooter::ActionFor(FooterSlot slot) const {
    switch (slot) {
        case FooterSlot::Join:
            return joinContainer.Get();
        case FooterSlot::Play:
            return playContainer.Get();
        case FooterSlot::MaxMatches:
            return maxMatchesContainer.Get();
        case FooterSlot::PendingJoin:
            return pendingJoinContainer.Get();
        case FooterSlot::PendingRound:
            return pendingRoundContainer.Get();
        case FooterSlot::PendingFinish:
            return pendingFinishContainer.Get();
        case FooterSlot::MissedJoin:
            return missedJoinContainer.Get();
        default:
            return nullptr;
    }
}

// Plain slots map directly to their object; the others go through ActionFor, so a slot with an
// action is listed in one place only.
engine::GameObject* ActiveTournamentFooter::SlotObject(FooterSlot slot) const {
    switch (slot) {
        case FooterSlot::Finished:
            return finishedContainer.Get();
        case FooterSlot::LostRound:
            return lostRoundContainer.Get();
        case FooterSlot::Nothing:
            return nothingContainer.Get();
        case FooterSlot::LevelTooLow:
            return levelTooLow.Get();
        default: {
            ActiveTournamentFooterAction* action = ActionFor(slot);
            return action ? action->gameObject() : nullptr;
        }
    }
}

void ActiveTournamentFooter::LoadData(ActiveTournamentContainer* owner, const TournamentManager* manager,
                                      EventState newState) {
    container = owner;
    state = newState;
    data = TournamentStateLooks::Snapshot::Of(manager);
    // The state given by the caller replaces the one in the snapshot, so the look agrees with the
    // state the container is using.
    data.state = newState;
    look = TournamentStateLooks::FooterFor(data.View());
    engine::GameObject* shown = SlotObject(look.slot);
    // Walks the enum by number, so Join and LevelTooLow must stay its first and last slots with
    // containers, and a new slot has to lie between them. Comparing objects, not slots, keeps a
    // container visible even if two slots share it. If the chosen slot has no object, the others
    // are all switched off.
    for (int s = static_cast<int>(FooterSlot::Join); s <= static_cast<int>(FooterSlot::LevelTooLow); ++s)
        if (engine::GameObject* go = SlotObject(static_cast<FooterSlot>(s))) go->SetActive(go == shown);
    if (look.levelText)
        if (engine::Label* label = levelText.Get())
            label->SetText(engine::Format(board_support::Localized("EVENT_NOT_ENOUGH_CAREER_POINTS"),
                                          RequiredCareerRating()));
    if (!gameObject()->activeInHierarchy()) return;
    // Cancels a fill still waiting from an earlier load, so that two loads in one frame do not
    // both fill the footer and start timers.
    if (fill_.IsRunning()) StopRoutine(fill_);
    fill_ = StartRoutine(UpdateRoutine());
}

void ActiveTournamentFooter::OnDisable() {
    StopTimers();
}

void ActiveTournamentFooter::StopTimers() {
    if (updateRoutine.IsRunning()) StopRoutine(updateRoutine);
    if (ftueUpdateRoutine.IsRunning()) StopRoutine(ftueUpdateRoutine);
}

// The handle is passed by reference so the same code serves the footer's timer and the tutorial
// copy's. It stays untouched when the action, the target time or the label is missing.
void ActiveTournamentFooter::StartTimer(ActiveTournamentFooterAction* action, engine::RoutineHandle& handle) {
    if (action == nullptr || !look.timerTarget) return;
    engine::Label* label = action->timer.Get();
    if (label == nullptr) return;
    handle =
        StartRoutine(CoroutineUtils::UpdateTimer(label, TimerUtility::ConvertToDateTime(*look.timerTarget)));
}

engine::Routine ActiveTournamentFooter::UpdateRoutine() {
    // Old countdowns end before the wait, because StartTimer overwrites the handles and a routine
    // still running could no longer be stopped.
    StopTimers();
    co_await engine::EndOfFrame{};
    ActiveTournamentFooterAction* action = ActionFor(look.slot);
    if (action == nullptr) co_return;
    Fill(action);
    StartTimer(action, updateRoutine);
    // While the join step is not completed, the tutorial's copy of the join button gets the same
    // text, cost and target time, with a handle of its own.
    if (look.slot == FooterSlot::Join) {
        const FTUEManager* ftue = FTUEManager::instance();
        if (ftue != nullptr && !ftue->IsStepCompleted(Online::Server::Models::FtueStep::StepTournamentJoin)) {
            Fill(ftueJoinContainer.Get());
            StartTimer(ftueJoinContainer.Get(), ftueUpdateRoutine);
        }
    }
}

// Sources are tried in order: the match counter with its cost, then a plain text without cost,
// then the cost alone. In the last case nullopt leaves the label's present wording in place.
void ActiveTournamentFooter::Fill(ActiveTournamentFooterAction* action) {
    if (action == nullptr) return;
    if (look.playText) {
        const std::string text = TournamentStateLooks::PlayText(
            board_support::Localized("EVENT_PLAY_MATCH_X_OF_Y"), look.played, look.allowed);
        ApplyCost(action, look, text);
        return;
    }
    if (!look.plainTextId.empty()) {
        action->InitText(board_support::Localized(look.plainTextId));
        return;
    }
    ApplyCost(action, look, std::nullopt);
}

void ActiveTournamentFooter::Join() {
    if (ActiveTournamentContainer* owner = container.Get()) owner->Join();
}

void ActiveTournamentFooter::Play() {
    // The container checks the gold against the entry fee for both play buttons.
    if (ActiveTournamentContainer* owner = container.Get()) owner->Play();
}
