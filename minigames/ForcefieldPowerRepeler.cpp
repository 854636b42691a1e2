/*
 * Drives the force field's label and animator from three gameplay events, heard only while the
 * component is enabled. Selecting a position shows the field with its required speed. The start of
 * the ball's movement stores the kick and plays the pass if it is fast enough; a later wall hit
 * judges that stored kick for the denial.
 */
#include "minigames/ForcefieldPowerRepeler.h"

#include "frame/coroutines/CoroutineUtils.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "minigames/MinigameSpeedText.h"

void ForcefieldPowerRepeler::OnEnable() {
    GameplayCallbacks::OnPositionSelected.Register<&ForcefieldPowerRepeler::OnPositionSelected>(this);
    GameplayCallbacks::OnBallMovementStarted.Register<&ForcefieldPowerRepeler::OnBallMovementStarted>(this);
    GameplayCallbacks::OnBallHitWall.Register<&ForcefieldPowerRepeler::OnBallHitWall>(this);
}

void ForcefieldPowerRepeler::OnDisable() {
    GameplayCallbacks::OnPositionSelected.Unregister<&ForcefieldPowerRepeler::OnPositionSelected>(this);
    GameplayCallbacks::OnBallMovementStarted.Unregister<&ForcefieldPowerRepeler::OnBallMovementStarted>(this);
    GameplayCallbacks::OnBallHitWall.Unregister<&ForcefieldPowerRepeler::OnBallHitWall>(this);
}

void ForcefieldPowerRepeler::SetForceFieldThreshold(float kmh) {
    forceFieldSpeedThreshold = kmh;
    SetForcefieldSpeedRestrictionText();
}

void ForcefieldPowerRepeler::SetForcefieldSpeedRestrictionText() {
    if (engine::Label* label = speedRequirementTextRef.Get())
        label->SetText(
            MinigameSpeedText::Format(forceFieldSpeedThreshold, MinigameSpeedText::MetricOn(), " km / h"));
}

void ForcefieldPowerRepeler::ShowLabel(bool shown) {
    if (engine::Label* label = speedRequirementTextRef.Get()) label->gameObject()->SetActive(shown);
}

void ForcefieldPowerRepeler::OnPositionSelected(std::shared_ptr<KickEventData>) {
    if (engine::GameObject* field = visuals.Get()) field->SetActive(true);
    ShowLabel(true);
    // Written anew for each shot, because a passed shot has replaced the speed with "PASSED".
    SetForcefieldSpeedRestrictionText();
}

void ForcefieldPowerRepeler::OnBallMovementStarted(std::shared_ptr<KickEventData> kick) {
    // Stored before the speed test, since OnBallHitWall needs the kick of a slow shot too.
    kickEventData = kick;
    // The factor 3.6 turns metres per second into km/h. With a threshold of 90, a Power of 24
    // gives 86.4 and returns; 26 gives 93.6 and passes.
    if (!kick || forceFieldSpeedThreshold > kick->Power * 3.6f) return;
    if (engine::Animator* field = animator.Get()) field->SetTrigger("ForceFieldPassed");
    if (engine::Label* label = speedRequirementTextRef.Get()) {
        CoroutineUtils::AnimationToNewValueObject passed;
        passed.newValue = "PASSED";
        passed.allowOldValueSeconds = 0.1f;
        passed.scaleAndAlphaDuration = 0.5f;
        passed.optionalColor = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
        StartRoutine(CoroutineUtils::AnimateTextToNewValueScaleAndAlpha(label, passed));
    }
    const engine::Ref<ForcefieldPowerRepeler> self(this);
    StartRoutine(CoroutineUtils::DelayedExpression(PassedLabelSeconds, [self] {
        if (ForcefieldPowerRepeler* field = self.Get()) field->ShowLabel(false);
    }));
}

void ForcefieldPowerRepeler::OnBallHitWall() {
    // A wall hit before any kick was stored changes nothing.
    if (!kickEventData) return;
    // Half a unit is added before the conversion and the fraction is cut off afterwards: a Power
    // of 24 gives 88.2, so 88, and is denied at a threshold of 90.
    const int wholeKmh = static_cast<int>((kickEventData->Power + 0.5f) * 3.6f);
    if (forceFieldSpeedThreshold > static_cast<float>(wholeKmh)) {
        ShowLabel(false);
        if (engine::Animator* field = animator.Get()) field->SetTrigger("ForceFieldDenied");
    }
}
