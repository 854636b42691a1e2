/*
 * Drives the shot power bar from three gameplay events: a selected position empties and shows it,
 * a created trajectory fills it, and the ball's start begins a countdown that hides it. The
 * countdown's handle, delayedDisable, is shared, so that a new event or disabling the component
 * can cancel a hide still pending.
 */
#include "match/presentation/PowerIndicatorUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/config/ConfigMain.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

void PowerIndicatorUi::Init() {
    ProgressBar* bar = powerProgressBar.Get();
    if (bar == nullptr) return;
    bar->SetValueMin(0);
    // The cast drops any fraction of the top speed; without a config the bar's range is 0 to 0.
    bar->SetValueMax(config ? static_cast<int>(config->Kick().SpeedRange().y) : 0);
    bar->SetValueCurrent(0, false);
}

void PowerIndicatorUi::OnEnable() {
    Init();
    GameplayCallbacks::OnTrajectoryCreated.Register<&PowerIndicatorUi::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnPositionSelected.Register<&PowerIndicatorUi::OnPositionSelected>(this);
    GameplayCallbacks::OnBallMovementStarted.Register<&PowerIndicatorUi::OnBallMovementStarted>(this);
}

void PowerIndicatorUi::OnDisable() {
    // Cancels a pending hide so that it cannot switch the bar off after this component is
    // disabled.
    StopHide();
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&PowerIndicatorUi::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnPositionSelected.Unregister<&PowerIndicatorUi::OnPositionSelected>(this);
    GameplayCallbacks::OnBallMovementStarted.Unregister<&PowerIndicatorUi::OnBallMovementStarted>(this);
}

void PowerIndicatorUi::StopHide() {
    if (delayedDisable) StopRoutine(delayedDisable);
    // Cleared so that a later call does not try to stop the same routine again.
    delayedDisable = {};
}

void PowerIndicatorUi::ShowBar(bool shown) {
    if (ProgressBar* bar = powerProgressBar.Get()) bar->gameObject()->SetActive(shown);
}

void PowerIndicatorUi::OnPositionSelected(std::shared_ptr<KickEventData> /*kickEventData*/) {
    if (ProgressBar* bar = powerProgressBar.Get()) bar->SetValueCurrent(0, false);
    // A hide left over from the previous kick would otherwise switch the bar off in the middle of
    // the new one.
    StopHide();
    ShowBar(true);
}

// A Power of 20.5 becomes 73.8 and is cut to 73, in the same whole units as the bar's maximum.
void PowerIndicatorUi::OnTrajectoryCreated(std::shared_ptr<KickEventData> kickEventData) {
    if (!kickEventData) return;
    // Above the bar's maximum the value goes through unchanged: the bar clamps what it shows.
    if (ProgressBar* bar = powerProgressBar.Get())
        bar->SetValueCurrent(static_cast<int>(kickEventData->Power * 3.6f), false);
}

void PowerIndicatorUi::OnBallMovementStarted(std::shared_ptr<KickEventData> /*kickEventData*/) {
    // Restarts the countdown if one is running, so two never run side by side with only the later
    // one in delayedDisable.
    StopHide();
    delayedDisable = StartRoutine(HideDelayed());
}

engine::Routine PowerIndicatorUi::HideDelayed() {
    float t = 0.0f;
    while (t < disabledTimeSeconds) {
        co_await engine::EndOfFrame{};
        // Adds up whole frames, so the bar hides at the first frame end that reaches the limit:
        // with a limit of 1.2 and frames of 0.5 seconds, that is the third.
        t += engine::Time::deltaTime();
    }
    ShowBar(false);
    delayedDisable = {};
}
