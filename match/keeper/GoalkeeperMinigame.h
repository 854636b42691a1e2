#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

// The save minigame: while the opponent shoots, a widget over the point where the shot will cross the goal
// plane, which the player taps as early as he can. After a preview, a first phase in which a tap is
// perfect, then two phases in which an inner circle fades out: the tap's time becomes the keeper's skill
// value for the shot (1 down to 0) and a rating text. Without a tap there is no skill value and the keeper
// saves nothing. Main thread only; the clock is the game's frame time.
class GoalkeeperMinigame : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
public:
    static constexpr float FastReactionThreshold = 0.9f;
    static constexpr float MidReactionThreshold = 0.65f;
    static constexpr const char* AmazingKey = "STRING_INCREASE_GK_SKILL_AMAZING_2";
    static constexpr const char* GreatKey = "STRING_INCREASE_GK_SKILL_GREAT_2";
    static constexpr const char* GoodKey = "STRING_INCREASE_GK_SKILL_GOOD";

    // Scene data.
    std::vector<engine::Ref<engine::Image>> innerCircles;  // the first two are animated
    float overInnerCircleAlpha = 0.1f;
    float endScale = 0.5f;
    engine::Ref<engine::Label> goalkeeperSkillTextRef;
    engine::AnimationCurve alphaCurve;  // a circle's opacity over its phase, 0..1
    engine::Color innerCircleReferenceColor = engine::Color::White();

    // Per start.
    float minigameDuration = 0.0f;
    float minigamePreview = 0.0f;
    engine::RoutineHandle scaleDownRunning;  // the circle sequence while it runs
    float elapsedTime = 0.0f;                // the sequence's clock for the skill value

    // Shows the sequence for a shot: the preview, then the three phases of `duration`. The widget has been
    // placed by its panel; canvasScaleFactor is its canvas's scale, which keeps the rating on screen.
    void StartMinigame(float duration, float previewDuration, float canvasScaleFactor);
    void OnPointerDown(engine::PointerEventData& eventData) override;
    // The tap.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Only while the sequence runs: it stops and the skill value is rated.
    void OnPress();

    // Phase lengths for a duration, in single precision as the skill formula uses them.
    static float FirstPhaseLength(float duration) { return (1.0f - FastReactionThreshold) * duration; }
    static float SecondPhaseLength(float duration) {
        return (FastReactionThreshold - MidReactionThreshold) * duration;
    }
    static float ThirdPhaseLength(float duration) { return MidReactionThreshold * duration; }
    // The rating text's localisation key for a skill value.
    static const char* RatingKey(float skill);

private:
    engine::Routine ScaleDownSequence();
    engine::Routine ShowGainedSkill();
    void SetCircle(std::size_t index, engine::Color color, bool shown);
};
