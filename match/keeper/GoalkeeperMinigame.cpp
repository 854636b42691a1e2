/*
 * Runs the timing minigame and turns the moment of the tap into a skill from 1 (early) down to 0
 * (late). StartMinigame resets the state and starts ScaleDownSequence, which advances elapsedTime
 * through a preview and three phases while the circles fade. A release of the pointer stops that
 * routine, and ShowGainedSkill computes the skill from elapsedTime, announces it and shows a
 * rating label. Without a tap the sequence announces only the end. Either way the widget hides
 * itself afterwards.
 */
#include "match/keeper/GoalkeeperMinigame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/presentation/ScreenHelper.h"

namespace {

std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

void ShowLabel(engine::Label* label, bool shown) {
    if (label != nullptr) label->gameObject()->SetActive(shown);
}

}  // namespace

// The thresholds are tested from the highest down, so a skill exactly on one gets the better
// rating.
const char* GoalkeeperMinigame::RatingKey(float skill) {
    if (skill >= FastReactionThreshold) return AmazingKey;
    if (skill >= MidReactionThreshold) return GreatKey;
    return GoodKey;
}

void GoalkeeperMinigame::SetCircle(std::size_t index, engine::Color color, bool shown) {
    // The sequence addresses circles 0 and 1 by number; a widget set up with fewer just skips the
    // missing ones.
    if (index >= innerCircles.size()) return;
    engine::Image* circle = innerCircles[index].Get();
    if (circle == nullptr) return;
    circle->SetColor(color);
    circle->gameObject()->SetActive(shown);
}

void GoalkeeperMinigame::StartMinigame(float duration, float previewDuration, float canvasScaleFactor) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(gameObject());
    const engine::Vector2 at = rect->anchoredPosition();
    GlobalCallbacks::OnGoalkeeperMinigameStarted.NotifyAction(at);

    // Also stops a rating display left from the previous run, which would otherwise hide the
    // widget in the middle of the new one. Its label is hidden here because that routine no longer
    // gets to do it.
    StopAllRoutines();
    ShowLabel(goalkeeperSkillTextRef.Get(), false);
    scaleDownRunning = {};
    minigameDuration = duration;
    minigamePreview = previewDuration;
    elapsedTime = 0.0f;
    for (std::size_t i = 0; i < innerCircles.size(); ++i) SetCircle(i, innerCircleReferenceColor, true);
    // The panel shows the widget before it starts it; one that is still hidden is shown here.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    scaleDownRunning = StartRoutine(ScaleDownSequence());

    if (engine::Label* label = goalkeeperSkillTextRef.Get()) {
        const float scale = canvasScaleFactor > 0.0f ? canvasScaleFactor : 1.0f;
        const float half = static_cast<float>(ScreenHelper::Width()) / scale / 2.0f;
        engine::RectTransform* labelRect = engine::RectTransform::Ensure(label->gameObject());
        // Keeps the label on screen by clamping its centre, then subtracts the widget's own x to
        // get an offset from the widget. With a half screen of 400, a half label of 150 and the
        // widget at 300, the centre is clamped to 250 and the offset is -50.
        const float a = labelRect->rect().width / 2.0f;
        // A label wider than the screen stays centred on it.
        const float x = a <= half ? engine::Mathf::Clamp(at.x, a - half, half - a) : 0.0f;
        labelRect->SetAnchoredPosition({x - at.x, 0.0f});
    }
}

engine::Routine GoalkeeperMinigame::ScaleDownSequence() {
    float p = 0.0f;
    // elapsedTime stays 0 through the preview and the first phase, as only the local counters
    // advance.
    while (p <= minigamePreview) {
        co_await engine::EndOfFrame{};
        p += engine::Time::deltaTime();
    }
    const float first = FirstPhaseLength(minigameDuration);
    float c = 0.0f;
    while (c <= first) {
        co_await engine::EndOfFrame{};
        c += engine::Time::deltaTime();
    }
    // Set in one jump when the first phase ends, so the skill starts to fall only from here.
    elapsedTime = first;

    const float lengths[] = {SecondPhaseLength(minigameDuration), ThirdPhaseLength(minigameDuration)};
    float sum = first;
    // Phase k fades circle k, with its alpha read from the curve at the fraction of the phase that
    // has passed.
    for (std::size_t k = 0; k < 2; ++k) {
        const float length = lengths[k];
        engine::Color color = engine::Color::White();
        c = 0.0f;
        while (c <= length) {
            // A phase of zero length still runs this loop once, as 0 <= 0 holds; the guard avoids
            // dividing by zero and takes the end of the curve.
            color.a = alphaCurve.Evaluate(length > 0.0f ? c / length : 1.0f);
            SetCircle(k, color, true);
            co_await engine::EndOfFrame{};
            const float dt = engine::Time::deltaTime();
            c += dt;
            elapsedTime += dt;
        }
        color.a = 0.0f;
        SetCircle(k, color, true);
        sum += length;
        // Replaces the summed frame times with the exact phase end, so overshoot does not build
        // up: with phases of 1.0 and 0.5, a count that ran to 1.51 goes back to 1.5.
        elapsedTime = sum;
    }

    // No tap: the shot goes on without a skill value.
    scaleDownRunning = {};
    elapsedTime = minigameDuration;
    GlobalCallbacks::OnGoalkeeperMinigameEnded.NotifyAction();
    gameObject()->SetActive(false);
}

void GoalkeeperMinigame::OnPointerDown(engine::PointerEventData& /*eventData*/) {}

void GoalkeeperMinigame::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    OnPress();
}

void GoalkeeperMinigame::OnPress() {
    // Takes one tap per run: the handle is cleared by the first tap and by the timeout, so later
    // releases do nothing.
    if (!scaleDownRunning.IsRunning()) return;
    StopRoutine(scaleDownRunning);
    scaleDownRunning = {};
    StartRoutine(ShowGainedSkill());
}

engine::Routine GoalkeeperMinigame::ShowGainedSkill() {
    // One frame comes off the clock: a tap in the first frame of a phase still rates above its threshold,
    // and one during the preview or the first phase rates 1.
    const float x =
        minigameDuration > 0.0f ? (elapsedTime - engine::Time::deltaTime()) / minigameDuration : 0.0f;
    // With a duration of 2, an elapsed time of 1.0 and a frame of 0.02, x is 0.49 and the skill
    // 0.51. At an elapsed time of 0, x is negative and the clamp makes the skill exactly 1.
    const float skill = 1.0f - engine::Mathf::Clamp01(x);
    // The end is announced before the skill, so listeners to both see them in that order.
    GlobalCallbacks::OnGoalkeeperMinigameEnded.NotifyAction();
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease.NotifyAction(skill);

    for (std::size_t i = 0; i < innerCircles.size(); ++i) SetCircle(i, innerCircleReferenceColor, false);

    if (engine::Label* label = goalkeeperSkillTextRef.Get()) {
        ShowLabel(label, true);
        CoroutineUtils::AnimationToNewValueObject animation;
        animation.newValue = Text(RatingKey(skill));
        animation.allowOldValueSeconds = 0.0f;
        animation.scaleAndAlphaDuration = 1.0f;
        co_await CoroutineUtils::AnimateTextToNewValueScaleAndAlpha(label, animation);
    }
    co_await engine::NextFrame{};
    ShowLabel(goalkeeperSkillTextRef.Get(), false);
    gameObject()->SetActive(false);
}
