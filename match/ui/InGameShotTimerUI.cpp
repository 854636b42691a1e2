/*
 * Turns kick-timer updates into a filling bar and countdown digits. Enabling starts a routine that
 * registers the handlers once the events controller exists. Each update for the local player sets
 * the bar, then passes the seconds left through StateFor to SetState, which redraws only when the
 * state changes. A created trajectory hides everything.
 */
#include "match/ui/InGameShotTimerUI.h"

#include "engine/tween/Tweens.h"
#include "match/config/ConfigMain.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/PlayerData.h"
#include "match/ui/HudObjects.h"

namespace {

// The kick timer's length when the scene gave no configuration.
constexpr float kDefaultKickTimer = 30.0f;

}  // namespace

// Each limit belongs to the lower step: 3.0 and 2.4 both give Three, while exactly 2.0 already
// gives Two.
InGameShotTimerUI::State InGameShotTimerUI::StateFor(float timeRemaining) {
    if (timeRemaining > 3.0f) return State::None;
    if (timeRemaining > 2.0f) return State::Three;
    if (timeRemaining > 1.0f) return State::Two;
    if (timeRemaining > 0.0f) return State::One;
    return State::None;
}

void InGameShotTimerUI::OnEnable() {
    StartRoutine(AddListeners());
}

engine::Routine InGameShotTimerUI::AddListeners() {
    co_await engine::WaitUntil{[] { return GameplayEventsController::exists(); }};
    GameplayCallbacks::OnPlayerKickTimerUpdated.Register<&InGameShotTimerUI::OnPlayerTimerUpdated>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&InGameShotTimerUI::OnTrajectoryCreated>(this);
    // Set only after both registrations, so a disable during the wait above has nothing to
    // unregister.
    listening_ = true;
}

void InGameShotTimerUI::OnDisable() {
    HideAll();
    // Unregistered even when the events controller has gone first: a handler left behind would call a
    // destroyed widget.
    if (listening_) {
        GameplayCallbacks::OnPlayerKickTimerUpdated.Unregister<&InGameShotTimerUI::OnPlayerTimerUpdated>(
            this);
        GameplayCallbacks::OnTrajectoryCreated.Unregister<&InGameShotTimerUI::OnTrajectoryCreated>(this);
        listening_ = false;
    }
}

// Leaves currentState untouched, so a further update in the same state does not pop its digit
// again.
void InGameShotTimerUI::HideAll() {
    for (const engine::Ref<engine::GameObject>& digit : {three, two, one}) {
        if (engine::GameObject* go = digit.Get()) {
            engine::Tweens::Kill(go->transform());
            go->SetActive(false);
        }
    }
    hud::SetActive(shootInObject, false);
    hud::SetActive(inGameTimerProgressBarFrame, false);
    if (engine::Image* bar = inGameTimerProgressBar.Get()) bar->gameObject()->SetActive(false);
}

void InGameShotTimerUI::OnTrajectoryCreated(std::shared_ptr<KickEventData>) {
    HideAll();
}

void InGameShotTimerUI::SetState(State state) {
    if (state == currentState) return;
    currentState = state;
    UpdateVisuals();
}

void InGameShotTimerUI::OnPlayerTimerUpdated(std::shared_ptr<PlayerData> player, float timeRemaining) {
    if (player == nullptr || !player->isLocalPlayer) {
        SetState(State::None);
        // SetState hides only on a change; this call also covers a widget whose state was None
        // already but whose bar is still showing.
        HideAll();
        return;
    }
    hud::SetActive(inGameTimerProgressBarFrame, true);
    // Requiring a positive length also keeps the division below from dividing by zero.
    const float total =
        config && config->configKick.kickTimer > 0.0f ? config->configKick.kickTimer : kDefaultKickTimer;
    if (engine::Image* bar = inGameTimerProgressBar.Get()) {
        bar->gameObject()->SetActive(true);
        // The bar shows time used: with 30 s in total and 7.5 s left it is filled to 0.75.
        bar->SetFillAmount((total - timeRemaining) / total);
    }
    // Time is up: hide directly, without going through the state.
    if (timeRemaining <= 0.0f) {
        HideAll();
        return;
    }
    SetState(StateFor(timeRemaining));
}

void InGameShotTimerUI::UpdateVisuals() {
    switch (currentState) {
        case State::None:
            HideAll();
            break;
        case State::Three:
            AnimateCount(three.Get());
            break;
        case State::Two:
            AnimateCount(two.Get());
            break;
        case State::One:
            AnimateCount(one.Get());
            break;
    }
}

void InGameShotTimerUI::AnimateCount(engine::GameObject* target) {
    // The caption appears even when the scene has no object for this digit.
    hud::SetActive(shootInObject, true);
    if (target == nullptr) return;
    engine::Transform* t = target->transform();
    // Stops an earlier pop of this digit, whose delayed shrink would otherwise cut into the new
    // one.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::Zero());
    target->SetActive(true);
    engine::Tweens::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    // The callback runs about a second later, so it holds a Ref and checks it again in case the
    // digit has been destroyed.
    engine::Ref<engine::GameObject> shown(target);
    // The shrink starts at 0.9 s and takes 0.1 s, so a digit fills its one second and is gone as
    // the next one starts.
    engine::Tweens::Scale(t, 0.0f, 0.1f).SetDelay(0.9f).OnComplete([shown] {
        if (engine::GameObject* go = shown.Get()) go->SetActive(false);
    });
}
