/*
 * Turns the shot timer's updates into a filling bar and a sequence of digits. Each update sets the
 * bar directly, but the digits go through a small state machine, so their animation starts only
 * when the second changes. Pausing, a created trajectory, disabling and a time of zero or less all
 * lead to HideAll. After a pause the next update brings the bar back, because resuming only clears
 * the flag.
 */
#include "minigames/ui/MinigameShotTimerUI.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/KickControllerMinigameTargets.h"

void MinigameShotTimerUI::Awake() {
    HideAll();
}

void MinigameShotTimerUI::OnEnable() {
    // Each registration here has its counterpart in OnDisable; a handler added to one must be
    // added to the other, or events would go on reaching a disabled component.
    GlobalCallbacks::OnGamePaused.Register<&MinigameShotTimerUI::OnGamePaused>(this);
    GlobalCallbacks::OnGameResumed.Register<&MinigameShotTimerUI::OnGameResumed>(this);
    GameplayCallbacks::OnKickTimerMinigameUpdated.Register<&MinigameShotTimerUI::OnKickTimerMinigameUpdated>(
        this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&MinigameShotTimerUI::OnTrajectoryCreated>(this);
}

void MinigameShotTimerUI::OnDisable() {
    HideAll();
    GlobalCallbacks::OnGamePaused.Unregister<&MinigameShotTimerUI::OnGamePaused>(this);
    GlobalCallbacks::OnGameResumed.Unregister<&MinigameShotTimerUI::OnGameResumed>(this);
    GameplayCallbacks::OnKickTimerMinigameUpdated
        .Unregister<&MinigameShotTimerUI::OnKickTimerMinigameUpdated>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&MinigameShotTimerUI::OnTrajectoryCreated>(this);
}

void MinigameShotTimerUI::OnGamePaused() {
    // The flag makes later updates return early; without it the next one would show the bar again
    // during the pause.
    paused = true;
    HideAll();
}

void MinigameShotTimerUI::OnTrajectoryCreated(std::shared_ptr<KickEventData>) {
    HideAll();
}

void MinigameShotTimerUI::HideAll() {
    // Hiding runs from teardown too, when parts may already be gone: a failure here must not escape.
    try {
        if (engine::GameObject* frame = timerFrame.Get()) frame->SetActive(false);
        if (engine::Image* bar = inGameTimerProgressBar.Get()) bar->gameObject()->SetActive(false);
        if (engine::GameObject* shoot = shootInObject.Get()) shoot->SetActive(false);
        for (const engine::Ref<engine::GameObject>* digit : {&three, &two, &one})
            if (engine::GameObject* shown = digit->Get()) {
                // Killing the tweens first stops a pending grow or shrink from running on after
                // the digit is hidden.
                engine::Tweens::Kill(shown->transform());
                shown->SetActive(false);
            }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Hiding the minigame timer failed: ") + e.what());
    }
}

void MinigameShotTimerUI::OnKickTimerMinigameUpdated(float timeRemaining) {
    if (paused) return;
    // The starting value of -1 forces the lookup on the first update, and the result is then kept
    // for this component's lifetime. A level time of 0.5 is below one second, so the fallback of 5
    // is used.
    if (roundDuration < 1.0f) {
        const MinigameTargetsLevel* level =
            targetsLevel.Get() ? targetsLevel.Get() : KickControllerMinigameTargets::SceneLevel();
        roundDuration = level != nullptr ? level->roundDurationInSeconds : 0.0f;
        if (roundDuration < 1.0f) roundDuration = FallbackRoundDuration;
    }
    if (engine::GameObject* frame = timerFrame.Get()) frame->SetActive(true);
    if (engine::Image* bar = inGameTimerProgressBar.Get()) {
        bar->gameObject()->SetActive(true);
        // The fill is the elapsed share: with 5 seconds in total and 4 remaining it is (5 - 4) / 5
        // = 0.2. The duration is at least 1 here, so the division cannot be by zero.
        bar->SetFillAmount((roundDuration - timeRemaining) / roundDuration);
    }
    State state = currentState;
    // Each limit belongs to the lower digit's range: 2.4 and exactly 3.0 show three, exactly 2.0
    // shows two. Above 3 the state returns to None, which lets the digits start over in a new
    // round.
    if (timeRemaining > 3.0f)
        state = State::None;
    else if (timeRemaining > 2.0f)
        state = State::Three;
    else if (timeRemaining > 1.0f)
        state = State::Two;
    else if (timeRemaining > 0.0f)
        state = State::One;
    else {
        HideAll();
        return;
    }
    SetState(state);
}

void MinigameShotTimerUI::SetState(State state) {
    // Updates within the same second stop here; otherwise each of them would restart the digit's
    // animation from zero scale.
    if (state == currentState) return;
    currentState = state;
    UpdateVisuals();
}

void MinigameShotTimerUI::UpdateVisuals() {
    // All digits go off before one comes on, so two are never left visible together by a state
    // change. The shoot object is not hidden here: once a digit turns it on, it stays until
    // HideAll.
    for (const engine::Ref<engine::GameObject>* digit : {&three, &two, &one})
        if (engine::GameObject* shown = digit->Get()) shown->SetActive(false);
    switch (currentState) {
        case State::Three:
            AnimateCount(three.Get());
            break;
        case State::Two:
            AnimateCount(two.Get());
            break;
        case State::One:
            AnimateCount(one.Get());
            break;
        case State::None:
            break;
    }
}

void MinigameShotTimerUI::AnimateCount(engine::GameObject* digit) {
    if (engine::GameObject* shoot = shootInObject.Get()) shoot->SetActive(true);
    if (digit == nullptr) return;
    engine::Transform* shape = digit->transform();
    // Tweens left from an earlier count would compete with the new ones for the same scale.
    engine::Tweens::Kill(shape);
    digit->SetActive(true);
    shape->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tweens::Scale(shape, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    // The callback runs about a second later, when the digit may have been destroyed, so it holds
    // a reference it can test and not the raw pointer.
    const engine::Ref<engine::GameObject> shown(digit);
    // Both tweens are created together: the digit grows until 0.25 s, stands, then shrinks from
    // 0.9 s to 1.0 s, which fills the one second its state lasts.
    engine::Tweens::Scale(shape, 0.0f, 0.1f).SetDelay(0.9f).OnComplete([shown] {
        if (engine::GameObject* go = shown.Get()) go->SetActive(false);
    });
}
