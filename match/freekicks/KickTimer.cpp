/*
 * Runs the turn clock as a routine steered by gameplay events. SetUp waits for the match model and
 * registers the handlers only for league and tournament matches. A turn that is ready starts
 * Countdown; a created trajectory or the end of the match stops it, and otherwise it raises
 * OnKickTimeout. The countdown and the resume handler share remainingTime, and timer tells whether
 * a countdown is running.
 */
#include "match/freekicks/KickTimer.h"

#include <utility>

#include "engine/core/Time.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIInputBlocker.h"
#include "match/Initialiser.h"
#include "match/config/ConfigMain.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/PlayerData.h"
#include "match/shot/InputManager.h"

namespace {

using GameModeType = Online::Server::Models::GameModeType;

// A missing initialiser or model counts as finished, so no countdown starts and no time-out is
// raised without a match.
bool MatchFinished() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser == nullptr || !initialiser->gameModeData ||
           initialiser->gameModeData->IsGameFinished();
}

UIInputBlocker* Blocker() {
    BaseUIContainer* ui = BaseUIContainer::instance();
    return ui != nullptr ? ui->inputBlocker.Get() : nullptr;
}

// Holds the UI input blocked in the timer's name for as long as it lives, however the routine ends.
class TimeoutBlock {
public:
    explicit TimeoutBlock(const engine::Component* owner) : owner_(owner) {
        if (UIInputBlocker* blocker = Blocker()) {
            blocker->BlockInput(owner_);
            blocker_ = blocker;
        }
    }
    ~TimeoutBlock() {
        // Releases the blocker that was blocked at construction instead of looking it up again,
        // since the UI may have changed or gone in between.
        if (UIInputBlocker* blocker = blocker_.Get()) blocker->UnblockInput(owner_);
    }
    // A copy would unblock the input a second time, possibly while the original still needs it
    // blocked.
    TimeoutBlock(const TimeoutBlock&) = delete;
    TimeoutBlock& operator=(const TimeoutBlock&) = delete;

private:
    const engine::Component* owner_;
    engine::Ref<UIInputBlocker> blocker_;
};

}  // namespace

void KickTimer::OnAwake() {
    StartRoutine(SetUp());
}

engine::Routine KickTimer::SetUp() {
    // The timer may awake before the match model has been handed over, and the mode decides
    // whether it is needed at all.
    const engine::WaitUntil handedOver{[] {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser != nullptr && initialiser->gameModeData != nullptr;
    }};
    co_await handedOver;
    const GameModeType mode = Initialiser::instance()->gameModeData->GameMode();
    if (mode != GameModeType::FreeKicks && mode != GameModeType::Tournament) co_return;
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&KickTimer::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&KickTimer::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnMatchFinished.Register<&KickTimer::StopCountdown>(this);
    GlobalCallbacks::OnGameFinished.Register<&KickTimer::StopCountdown>(this);
    GlobalCallbacks::OnAppResumedFromBackground.Register<&KickTimer::OnAppResumedFromBackground>(this);
    handlersRegistered_ = true;
}

void KickTimer::OnDisable() {
    Unregister();
}

void KickTimer::Unregister() {
    // Covers a disable before SetUp has registered anything, a mode without a timer, and a
    // repeated disable.
    if (!handlersRegistered_) return;
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&KickTimer::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&KickTimer::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnMatchFinished.Unregister<&KickTimer::StopCountdown>(this);
    GlobalCallbacks::OnGameFinished.Unregister<&KickTimer::StopCountdown>(this);
    GlobalCallbacks::OnAppResumedFromBackground.Unregister<&KickTimer::OnAppResumedFromBackground>(this);
    handlersRegistered_ = false;
}

void KickTimer::OnReadyToStartFreeKick(std::shared_ptr<PlayerData> player) {
    if (MatchFinished()) return;
    // Two countdowns at once would both write remainingTime, so the old one goes first.
    StopCountdown();
    timer = StartRoutine(Countdown(std::move(player)));
}

void KickTimer::OnTrajectoryCreated(std::shared_ptr<KickEventData>) {
    StopCountdown();
}

void KickTimer::StopCountdown() {
    if (timer.IsRunning()) StopRoutine(timer);
    timer = {};
}

void KickTimer::OnAppResumedFromBackground(float seconds) {
    // With 10 s left, 4 s away leave 6 s. A result below zero is not handled here; the countdown
    // notices it at its next loop check.
    if (timer.IsRunning() && currentPlayer && currentPlayer->isLocalPlayer) remainingTime -= seconds;
}

engine::Routine KickTimer::Countdown(std::shared_ptr<PlayerData> player) {
    // The turn is this player's from its start, grace period included: time away then counts against him.
    currentPlayer = player;
    // Set before the grace period, because setting it afterwards would wipe out time subtracted on
    // a resume during that wait.
    remainingTime = config->Kick().kickTimer;
    co_await engine::WaitSeconds{config->Kick().kickTimerGracePeriod};
    // With 0.5 s and frames of 0.25 s the HUD gets 0.5, 0.25 and 0, and the loop ends at -0.25.
    // The value is then set to 0, so no negative time is shown.
    while (remainingTime >= 0.0f) {
        GameplayCallbacks::OnPlayerKickTimerUpdated.NotifyAction(player, remainingTime);
        co_await engine::EndOfFrame{};
        remainingTime -= engine::Time::deltaTime();
    }
    remainingTime = 0.0f;
    GameplayCallbacks::OnPlayerKickTimerUpdated.NotifyAction(player, 0.0f);
    // Forgotten before the time-out: the next turn's countdown starts inside it and must not stop this one,
    // which still has to unblock the input.
    timer = {};
    if (MatchFinished()) co_return;
    // The drawing in progress is dropped before the time-out, which already sets up the next turn.
    if (InputManager* input = inputManager.Get()) input->CancelInput();
    // Lives until the routine ends, so the input stays blocked through the turn change and the
    // short wait after it.
    const TimeoutBlock blocked(this);
    GameplayCallbacks::OnKickTimeout.NotifyAction();
    co_await engine::WaitSeconds{TimeoutInputBlockSeconds};
}
