#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/text/DateTime.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class AudioSource;
class Behaviour;
class GameObject;
class Graphic;
class Label;
class RectTransform;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

enum class RotationAxis { X = 0, Y = 1, Z = 2 };

// The game's own frame-stepped animations. Each operation returns a routine for the caller to start on one
// of its scripts (StartRoutine); the first step runs inside that call, and the routine stops with the
// script's object. Unless noted, a routine writes its value, waits for the end of the frame, then advances
// its time t by the frame time of its clock, and the first step whose loop test fails writes the end state:
//   unscaled  TimeUtils::UnscaledDeltaTime(): normal speed under slow motion, still at time scale 0
//   game      the scaled frame time
// "One more frame": the routine then waits for the next frame before it ends; otherwise it ends at once.
// A duration of 0 or less goes straight to the end state. Curves are evaluated at u = t / T and not clamped
// unless noted. A target that is missing or destroyed ends the routine with a logged error in the step that
// would touch it; callbacks that are absent are skipped.
class CoroutineUtils {
public:
    using CoroutineFinishedCallback = std::function<void()>;

    struct AnimationToNewValueObject {
        std::string newValue;
        float allowOldValueSeconds = 0.5f;
        float scaleAndAlphaDuration = 0.5f;
        std::optional<engine::Color> optionalColor;
    };

    // --- alpha and colour (unscaled; the red, green and blue read at the first step are kept)
    // Sprite colour alpha from -> to, linear (u clamped), while t <= T; one more frame.
    static engine::Routine FadeSprite(engine::SpriteRenderer* i_sprite, float i_Fadetime, float i_fromAlpha,
                                      float i_toAlpha);
    // The same along a curve.
    static engine::Routine FadeSpriteOnCurve(engine::SpriteRenderer* i_sprite,
                                             engine::AnimationCurve i_Animation, float i_Fadetime,
                                             float i_fromAlpha, float i_toAlpha);
    // The material colour's alpha; each loop step also sets "_EmissionColor" to the colour times 0.75 a.
    static engine::Routine FadeMeshRenderer(engine::SkinnedMeshRenderer* i_mesh, float i_Fadetime,
                                            float i_fromAlpha, float i_toAlpha);
    static engine::Routine FadeGraphic(engine::Graphic* i_graphic, float i_Fadetime, float i_fromAlpha,
                                       float i_toAlpha);
    // From 0 up to the alpha the graphic has at the first step.
    static engine::Routine FadeInGraphic(engine::Graphic* i_graphic, float i_Fadetime);
    // From the alpha at the first step down to 0.
    static engine::Routine FadeOutGraphic(engine::Graphic* i_graphic, float i_Fadetime);
    static engine::Routine FadeGraphicColor(engine::Graphic* i_graphic, float i_Fadetime,
                                            engine::Color i_fromColor, engine::Color i_toColor);
    // Every graphic of the active part of the subtree; without forceAlpha each keeps its own alpha as a
    // factor. The start alpha is written at once, then `delay` seconds of game time pass.
    static engine::Routine FadeAllChildren(engine::Transform* i_parent, float i_Fadetime, float i_fromAlpha,
                                           float i_toAlpha, bool forceAlpha, float delay);
    // The same for the renderers' own materials; nothing is written before the first loop step.
    static engine::Routine FadeAllRendererChildren(engine::Transform* i_parent, float i_Fadetime,
                                                   float i_fromAlpha, float i_toAlpha, bool forceAlpha);

    // --- scale (unscaled; the depth scale is always written as 0: these are flat UI elements)
    // (s, s, 0) with s = From + c(u) (To - From) while t < T; ends on To c(1); one more frame.
    static engine::Routine ScaleTransform(engine::Transform* i_transform, engine::AnimationCurve i_animation,
                                          float i_ScaleTime, float i_From, float i_To);
    static engine::Routine ScaleUpTransform(engine::Transform* i_transform,
                                            engine::AnimationCurve i_animation, float i_ScaleTime);
    // t runs from T down to 0.
    static engine::Routine ScaleDownTransform(engine::Transform* i_transform,
                                              engine::AnimationCurve i_animation, float i_ScaleTime);
    // Sets the pivot's x (or y) first, then scales that axis only.
    static engine::Routine ScaleRectOnX(engine::RectTransform* i_rectTransform,
                                        engine::AnimationCurve i_animation, float i_pivotX, float i_ScaleTime,
                                        float i_From, float i_To);
    static engine::Routine ScaleRectOnY(engine::RectTransform* i_rectTransform,
                                        engine::AnimationCurve i_animation, float i_pivotY, float i_ScaleTime,
                                        float i_From, float i_To);

    // --- position and rotation (unscaled)
    // World position toward targetPos along the curve (clamped); ends at once.
    static engine::Routine TranslatePosition(engine::GameObject* sceneObject, engine::Vector3 targetPos,
                                             engine::AnimationCurve i_animation, float translateTime);
    // World position on a straight line; one more frame.
    static engine::Routine MovePosition(engine::Transform* i_transform, float i_MoveTime,
                                        engine::Vector3 i_From, engine::Vector3 i_To);
    static engine::Routine MoveRectTransform(engine::RectTransform* i_rectTransf, float i_MoveTime,
                                             engine::Vector2 i_To, engine::AnimationCurve curve);
    // Along the points' world positions, each leg a MovePosition started on `behaviour`, timed by its length.
    static engine::Routine MoveSeveral(engine::Behaviour* behaviour, engine::Transform* i_transform,
                                       float i_MoveTime, std::vector<engine::Transform*> i_points);
    // Turns the world rotation by `angle` degrees about one axis (Z for any other value); the curve (u when
    // absent) is limited to 0..2; ends at once on the initial angle plus `angle`.
    static engine::Routine RotateObjectWithAngle(
        engine::GameObject* i_sceneObject, float angle, RotationAxis axis, float i_moveTime,
        std::optional<engine::AnimationCurve> i_rotateCurve = std::nullopt);
    // Grows to i_maxBlinkSize times the scale and back over i_blinkTime, then calls back.
    static engine::Routine BlinkGraphics(engine::Graphic* i_graphicsObj, float i_maxBlinkSize,
                                         float i_blinkTime, CoroutineFinishedCallback i_blinkFinished);
    static engine::Routine BlinkSceneObject(
        engine::GameObject* i_sceneObject, float i_maxBlinkSize, float i_blinkTime,
        std::optional<engine::AnimationCurve> i_animationCurveX = std::nullopt,
        std::optional<engine::AnimationCurve> i_animationCurveY = std::nullopt);

    // --- audio (unscaled)
    // From 0 to i_MaxVolume, then the callback; ends at once.
    static engine::Routine FadeInAudioSource(engine::AudioSource* i_audioSource, float i_fadeInDuration,
                                             float i_MaxVolume,
                                             CoroutineFinishedCallback i_fadeOutFinishedCB);
    // From the volume it has to i_endVolume, then the callback; one more frame.
    static engine::Routine FadeOutAudioSource(engine::AudioSource* i_audioSource, float i_fadeOutDuration,
                                              float i_endVolume,
                                              CoroutineFinishedCallback i_fadeOutFinishedCB);

    // --- text
    // Game time. The label shows `format` (a composite format, {0}) filled with the count from start to end.
    static engine::Routine ChangeIntValue(engine::Label* label, std::string format, int start, int end,
                                          float duration);
    // Countdown labels on the UTC clock, refreshed every second of game time until the target passes.
    static engine::Routine UpdateTimer(engine::Label* targetText, engine::DateTime targetTime);
    static engine::Routine UpdateTimerWithTemplate(engine::Label* targetText, std::string textTemplate,
                                                   engine::DateTime targetTime,
                                                   std::function<void()> tickCallback);
    // Shows the new value with a growing, fading copy of the label that is destroyed afterwards.
    static engine::Routine AnimateTextToNewValueScaleAndAlpha(engine::Label* textRef,
                                                              AnimationToNewValueObject animObject);

    // --- timing
    // Calls the press callback (required) when a first touch begins and, after its release, the release
    // callback; then one more frame.
    static engine::Routine ListenForPressReleasePair(CoroutineFinishedCallback i_onPressCallback,
                                                     CoroutineFinishedCallback i_onReleaseCallback);
    // Game time; a delay of 0 or more fires on a later frame, a negative one inside the start call.
    static engine::Routine DelayedExpression(float delaySeconds, std::function<void()> expression);
    // Unscaled; never ends while the time scale stays below 0.01.
    static engine::Routine WaitForRealSeconds(float i_time);

    // Alpha 0 at once, red, green and blue kept.
    static void HideAlpha(engine::Graphic* i_graphic);
};
