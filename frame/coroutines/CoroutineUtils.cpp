/*
 * Plays short timed effects on scene objects (fades, scaling, moves, blinks, volume, label texts)
 * and offers a few waiting helpers, each as a routine the scheduler steps frame by frame. The
 * fades, scalings and moves share one pattern: write the value for the elapsed time t, wait for
 * the end of the frame, add the frame's time, and after the loop write the end value. Targets are
 * held as Ref and looked up through Live again after a wait, since they can be destroyed in
 * between. Time comes from Unscaled or Game, and which of the two a routine adds up decides which
 * clock it follows.
 */
#include "frame/coroutines/CoroutineUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/spine/TimeUtils.h"
#include "frame/spine/TimerUtility.h"

using engine::AnimationCurve;
using engine::Color;
using engine::EndOfFrame;
using engine::Mathf;
using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

namespace {

// The engine's missing-object error: thrown in the step that would touch a target that is gone, so the
// routine ends there (the scheduler logs it) and nothing is written to a dead object.
template <class T>
T& Live(const Ref<T>& ref, const char* routine) {
    // Looked up anew on each call. Callers must not keep the returned reference across a co_await,
    // because the object may be gone when the routine resumes.
    T* object = ref.Get();
    if (object == nullptr)
        throw std::runtime_error(std::string("CoroutineUtils::") + routine +
                                 ": the target object is missing or has been destroyed");
    return *object;
}

// The step for the fades, scalings, moves, blinks, volume changes and WaitForRealSeconds.
float Unscaled() {
    return TimeUtils::UnscaledDeltaTime();
}

// The step for ChangeIntValue, the ghost label and DelayedExpression, which therefore follow the
// engine's own frame time.
float Game() {
    return engine::Time::deltaTime();
}

Color WithAlpha(Color rgb, float alpha) {
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

// Saturating float to int32 cut toward zero; NaN gives 0.
int TruncateToInt32(float value) {
    // Both range tests below are false for NaN, and casting NaN to int is undefined.
    if (std::isnan(value)) return 0;
    // As a float this constant is 2147483648, the first value that no longer fits. The cast below
    // therefore sees only values inside the int range; outside it the cast would be undefined.
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The one place that fills the game's composite formats ({0}); the formatter never trusts the format text.
std::string FillFormat(std::string_view format, engine::FormatArg value) {
    return engine::Format(format, {std::move(value)});
}

// The engine has no general object copy, so the ghost label is rebuilt from what a label shows: its
// rectangle, transform and text look. It goes last among its siblings, so it draws above the original.
engine::GameObject* CloneLabel(engine::Label& source) {
    engine::GameObject* original = source.gameObject();
    engine::Transform* parent = source.transform()->parent();
    engine::GameObject* copy = engine::GameObject::Create(original->name() + "(Clone)", parent);
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    engine::RectTransform* rect = engine::RectTransform::Ensure(copy);
    if (auto* from = dynamic_cast<engine::RectTransform*>(source.transform())) {
        rect->SetRect(from->anchorMin(), from->anchorMax(), from->anchoredPosition(), from->sizeDelta());
        rect->SetPivot(from->pivot());
        // Written again after the pivot, so the source's anchored position is the last one set.
        rect->SetAnchoredPosition(from->anchoredPosition());
    } else {
        // A source without a RectTransform has no anchors to copy, so its local position is used
        // instead.
        rect->SetLocalPosition(source.transform()->localPosition());
    }
    rect->SetLocalRotation(source.transform()->localRotation());
    rect->SetLocalScale(source.transform()->localScale());
    engine::Label* label = copy->AddComponent<engine::Label>();
    label->SetFontSize(source.fontSize());
    label->SetFontStyle(source.fontStyle());
    label->SetAlignment(source.alignment());
    label->SetRichText(source.richText());
    label->SetEnableWordWrapping(source.enableWordWrapping());
    label->SetOverflowMode(source.overflowMode());
    label->SetMaxVisibleCharacters(source.maxVisibleCharacters());
    label->SetMaterial(source.material());
    label->SetRaycastTarget(source.raycastTarget());
    label->SetColor(source.color());
    label->SetText(source.text());
    return copy;
}

// Destroys the ghost label when its routine goes away early (stopped with its script), so no half-faded
// copy is left behind.
struct GhostGuard {
    Ref<engine::GameObject> ghost;
    GhostGuard() = default;
    // Not copyable: a second guard on the same ghost would destroy it as soon as the first of the
    // two went away.
    GhostGuard(const GhostGuard&) = delete;
    GhostGuard& operator=(const GhostGuard&) = delete;
    ~GhostGuard() {
        // The ghost may already be gone, for example with its parent, or be on its way out. Both
        // cases are left alone.
        if (engine::GameObject* object = ghost.Get(); object != nullptr && !object->IsDestroying())
            engine::Destroy(object);
    }
};

// FadeSprite, FadeSpriteOnCurve and FadeGraphic on any target with a colour: the alpha from -> to along the
// curve, or linearly with u clamped without one, while t <= T; one more frame.
template <class Target>
Routine FadeAlpha(Ref<Target> target, const char* routine, float T, float from, float to,
                  std::optional<AnimationCurve> curve) {
    // The colour is read once, so alpha is computed from fixed values and does not build up from
    // frame to frame. A colour change made by other code during the fade is overwritten.
    const Color rgb = Live(target, routine).color();
    float t = 0.0f;
    // A duration of 0 or less skips the loop, which also avoids dividing by zero, and goes
    // straight to the end value.
    while (T > 0.0f && t <= T) {
        // The curve's result is not clamped, so a bouncing curve can push alpha beyond the two
        // ends. Fading 1 to 0 with e = 0.25 writes 0.75.
        const float e = curve ? curve->Evaluate(t / T) : Mathf::Clamp01(t / T);
        Live(target, routine).SetColor(WithAlpha(rgb, from + e * (to - from)));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    // Frames seldom land exactly on T. With T = 1 and steps of 0.3 the loop writes at 0, 0.3, 0.6
    // and 0.9 and leaves at 1.2; this line supplies the missing end value.
    Live(target, routine).SetColor(WithAlpha(rgb, to));
    // Gives the end value a frame of its own before a routine waiting on this one goes on.
    co_await NextFrame{};
}

enum class Axis { X, Y };

// ScaleRectOnX and ScaleRectOnY: the pivot's coordinate on that axis first, then From + c(u) (To - From) on
// that axis only (the other stays 1) while t < T; ends on To c(1); one more frame.
Routine ScaleRectOnAxis(Ref<engine::RectTransform> rect, const char* routine, Axis axis, AnimationCurve curve,
                        float pivot, float T, float from, float to) {
    // The z scale is 0 here, as in the other scale routines.
    const auto scaled = [axis](float s) {
        return axis == Axis::X ? Vector3(s, 1.0f, 0.0f) : Vector3(1.0f, s, 0.0f);
    };
    {
        engine::RectTransform& r = Live(rect, routine);
        // Scaling leaves the pivot point in place, so it must be set before the first scale. On X
        // a pivot of 0 grows the rectangle from its left edge, 0.5 from the middle.
        r.SetPivot(axis == Axis::X ? Vector2(pivot, r.pivot().y) : Vector2(r.pivot().x, pivot));
    }
    float t = 0.0f;
    while (t < T) {
        // From 0 to 2 with a curve value of 0.5 this gives a scale of 1. The curve is not clamped
        // and may overshoot.
        Live(rect, routine).SetLocalScale(scaled(from + curve.Evaluate(t / T) * (to - from)));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    // A curve that ends at 1 finishes on the target scale itself; one that ends at 0, such as a
    // pulse, finishes on 0.
    Live(rect, routine).SetLocalScale(scaled(to * curve.Evaluate(1.0f)));
    co_await NextFrame{};
}

}  // namespace

// ---------------------------------------------------------------- alpha and colour

Routine CoroutineUtils::FadeSprite(engine::SpriteRenderer* i_sprite, float i_Fadetime, float i_fromAlpha,
                                   float i_toAlpha) {
    return FadeAlpha(Ref<engine::SpriteRenderer>(i_sprite), "FadeSprite", i_Fadetime, i_fromAlpha, i_toAlpha,
                     std::nullopt);
}

// Like FadeSprite, but the curve shapes the way between the two alphas; the end is i_toAlpha
// whatever the curve's last value is.
Routine CoroutineUtils::FadeSpriteOnCurve(engine::SpriteRenderer* i_sprite, AnimationCurve i_Animation,
                                          float i_Fadetime, float i_fromAlpha, float i_toAlpha) {
    return FadeAlpha(Ref<engine::SpriteRenderer>(i_sprite), "FadeSpriteOnCurve", i_Fadetime, i_fromAlpha,
                     i_toAlpha, std::move(i_Animation));
}

// Fades the material's colour linearly and lets its emission follow. The colour channels come from
// the material as it was when the routine began.
Routine CoroutineUtils::FadeMeshRenderer(engine::SkinnedMeshRenderer* i_mesh, float i_Fadetime,
                                         float i_fromAlpha, float i_toAlpha) {
    const Ref<engine::SkinnedMeshRenderer> mesh(i_mesh);
    const Color rgb = Live(mesh, "FadeMeshRenderer").material().color();
    const float T = i_Fadetime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        const float a = i_fromAlpha + Mathf::Clamp01(t / T) * (i_toAlpha - i_fromAlpha);
        engine::Material& material = Live(mesh, "FadeMeshRenderer").material();
        material.SetColor(WithAlpha(rgb, a));
        // The emission dims faster than the alpha because a enters both the colour and the factor:
        // at a = 0.5 the factor is 0.375.
        material.SetColor("_EmissionColor", WithAlpha(rgb, a) * (a * 0.75f));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(mesh, "FadeMeshRenderer").material().SetColor(WithAlpha(rgb, i_toAlpha));
    co_await NextFrame{};
}

Routine CoroutineUtils::FadeGraphic(engine::Graphic* i_graphic, float i_Fadetime, float i_fromAlpha,
                                    float i_toAlpha) {
    return FadeAlpha(Ref<engine::Graphic>(i_graphic), "FadeGraphic", i_Fadetime, i_fromAlpha, i_toAlpha,
                     std::nullopt);
}

// Fades from invisible up to the alpha the graphic has when the routine begins, so that alpha must
// still be the wanted one: a graphic already at 0 stays at 0.
Routine CoroutineUtils::FadeInGraphic(engine::Graphic* i_graphic, float i_Fadetime) {
    const Ref<engine::Graphic> graphic(i_graphic);
    const Color rgb = Live(graphic, "FadeInGraphic").color();
    const float a0 = rgb.a;
    const float T = i_Fadetime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        Live(graphic, "FadeInGraphic").SetColor(WithAlpha(rgb, a0 * Mathf::Clamp01(t / T)));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(graphic, "FadeInGraphic").SetColor(WithAlpha(rgb, a0));
    co_await NextFrame{};
}

// Runs the clock backwards from T to 0, so alpha falls from the graphic's own value. With a0 =
// 0.8, T = 2 and t = 0.5 it writes 0.2.
Routine CoroutineUtils::FadeOutGraphic(engine::Graphic* i_graphic, float i_Fadetime) {
    const Ref<engine::Graphic> graphic(i_graphic);
    const Color rgb = Live(graphic, "FadeOutGraphic").color();
    const float a0 = rgb.a;
    const float T = i_Fadetime;
    float t = T;
    while (T > 0.0f && t >= 0.0f) {
        Live(graphic, "FadeOutGraphic").SetColor(WithAlpha(rgb, a0 * Mathf::Clamp01(t / T)));
        co_await EndOfFrame{};
        t -= Unscaled();
    }
    Live(graphic, "FadeOutGraphic").SetColor(WithAlpha(rgb, 0.0f));
    co_await NextFrame{};
}

// Blends between two given colours, alpha included. The graphic's present colour is not read, so
// the first step jumps to i_fromColor.
Routine CoroutineUtils::FadeGraphicColor(engine::Graphic* i_graphic, float i_Fadetime, Color i_fromColor,
                                         Color i_toColor) {
    const Ref<engine::Graphic> graphic(i_graphic);
    Live(graphic, "FadeGraphicColor");
    const float T = i_Fadetime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        Live(graphic, "FadeGraphicColor")
            .SetColor(i_fromColor + (i_toColor - i_fromColor) * Mathf::Clamp01(t / T));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(graphic, "FadeGraphicColor").SetColor(i_toColor);
    co_await NextFrame{};
}

Routine CoroutineUtils::FadeAllChildren(engine::Transform* i_parent, float i_Fadetime, float i_fromAlpha,
                                        float i_toAlpha, bool forceAlpha, float delay) {
    // A graphic with the colour it had at the start and the factor that scales the fade's alpha
    // for it.
    struct Faded {
        Ref<engine::Graphic> graphic;
        Color color;
        float factor;
    };
    const Ref<engine::Transform> parent(i_parent);
    std::vector<Faded> faded;
    // The children are gathered once; graphics added later are not faded. If a gathered one is
    // destroyed during the fade, Live throws and the fade ends for the others too.
    for (engine::Graphic* g :
         Live(parent, "FadeAllChildren").gameObject()->GetComponentsInChildren<engine::Graphic>()) {
        const Color color = g->color();
        // The factor keeps the children's relative transparency: a child that began at alpha 0.5
        // gets 0.25 when the fade is at 0.5. With forceAlpha the factor is 1 and all children get
        // the same alpha.
        faded.push_back({Ref<engine::Graphic>(g), color, forceAlpha ? 1.0f : color.a});
        // The start alpha is applied before the delay, so the children already show it while the
        // routine waits.
        g->SetColor(WithAlpha(color, i_fromAlpha * faded.back().factor));
    }
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    const float T = i_Fadetime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        const float a = i_fromAlpha + Mathf::Clamp01(t / T) * (i_toAlpha - i_fromAlpha);
        for (const Faded& f : faded)
            Live(f.graphic, "FadeAllChildren").SetColor(WithAlpha(f.color, a * f.factor));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    for (const Faded& f : faded)
        Live(f.graphic, "FadeAllChildren").SetColor(WithAlpha(f.color, i_toAlpha * f.factor));
    co_await NextFrame{};
}

// The same fade as FadeAllChildren for renderers, through their materials. It has no delay, and
// the start alpha is first written by the loop.
Routine CoroutineUtils::FadeAllRendererChildren(engine::Transform* i_parent, float i_Fadetime,
                                                float i_fromAlpha, float i_toAlpha, bool forceAlpha) {
    struct Faded {
        Ref<engine::Renderer> renderer;
        Color color;
        float factor;
    };
    const Ref<engine::Transform> parent(i_parent);
    std::vector<Faded> faded;
    for (engine::Renderer* r :
         Live(parent, "FadeAllRendererChildren").gameObject()->GetComponentsInChildren<engine::Renderer>()) {
        const Color color = r->material().color();
        faded.push_back({Ref<engine::Renderer>(r), color, forceAlpha ? 1.0f : color.a});
    }
    const float T = i_Fadetime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        const float a = i_fromAlpha + Mathf::Clamp01(t / T) * (i_toAlpha - i_fromAlpha);
        for (const Faded& f : faded)
            Live(f.renderer, "FadeAllRendererChildren").material().SetColor(WithAlpha(f.color, a * f.factor));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    for (const Faded& f : faded)
        Live(f.renderer, "FadeAllRendererChildren")
            .material()
            .SetColor(WithAlpha(f.color, i_toAlpha * f.factor));
    co_await NextFrame{};
}

// ---------------------------------------------------------------- scale

Routine CoroutineUtils::ScaleTransform(engine::Transform* i_transform, AnimationCurve i_animation,
                                       float i_ScaleTime, float i_From, float i_To) {
    const Ref<engine::Transform> transform(i_transform);
    const float T = i_ScaleTime;
    float t = 0.0f;
    // Because t stays below T, a time of 0 or less never reaches the division and the end scale is
    // set at once.
    while (t < T) {
        const float s = i_From + i_animation.Evaluate(t / T) * (i_To - i_From);
        Live(transform, "ScaleTransform").SetLocalScale(Vector3(s, s, 0.0f));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    // The end is i_To times the curve's last value, so the curve should end at 1 to finish on
    // i_To.
    const float end = i_To * i_animation.Evaluate(1.0f);
    Live(transform, "ScaleTransform").SetLocalScale(Vector3(end, end, 0.0f));
    co_await NextFrame{};
}

// The curve's value is the scale itself: a curve from 0 to 1 grows the object from nothing to full
// size, and a value of 1.2 on the way shows it at 120 percent.
Routine CoroutineUtils::ScaleUpTransform(engine::Transform* i_transform, AnimationCurve i_animation,
                                         float i_ScaleTime) {
    const Ref<engine::Transform> transform(i_transform);
    const float T = i_ScaleTime;
    float t = 0.0f;
    while (t < T) {
        const float s = i_animation.Evaluate(t / T);
        Live(transform, "ScaleUpTransform").SetLocalScale(Vector3(s, s, 0.0f));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    const float end = i_animation.Evaluate(1.0f);
    Live(transform, "ScaleUpTransform").SetLocalScale(Vector3(end, end, 0.0f));
    co_await NextFrame{};
}

// Plays the curve backwards by counting t down from T, so the same curve serves for growing and
// shrinking. It finishes on the curve's value at 0.
Routine CoroutineUtils::ScaleDownTransform(engine::Transform* i_transform, AnimationCurve i_animation,
                                           float i_ScaleTime) {
    const Ref<engine::Transform> transform(i_transform);
    const float T = i_ScaleTime;
    float t = T;
    while (T > 0.0f && t >= 0.0f) {
        const float s = i_animation.Evaluate(t / T);
        Live(transform, "ScaleDownTransform").SetLocalScale(Vector3(s, s, 0.0f));
        co_await EndOfFrame{};
        t -= Unscaled();
    }
    const float end = i_animation.Evaluate(0.0f);
    Live(transform, "ScaleDownTransform").SetLocalScale(Vector3(end, end, 0.0f));
    co_await NextFrame{};
}

Routine CoroutineUtils::ScaleRectOnX(engine::RectTransform* i_rectTransform, AnimationCurve i_animation,
                                     float i_pivotX, float i_ScaleTime, float i_From, float i_To) {
    return ScaleRectOnAxis(Ref<engine::RectTransform>(i_rectTransform), "ScaleRectOnX", Axis::X,
                           std::move(i_animation), i_pivotX, i_ScaleTime, i_From, i_To);
}

Routine CoroutineUtils::ScaleRectOnY(engine::RectTransform* i_rectTransform, AnimationCurve i_animation,
                                     float i_pivotY, float i_ScaleTime, float i_From, float i_To) {
    return ScaleRectOnAxis(Ref<engine::RectTransform>(i_rectTransform), "ScaleRectOnY", Axis::Y,
                           std::move(i_animation), i_pivotY, i_ScaleTime, i_From, i_To);
}

// ---------------------------------------------------------------- position and rotation

Routine CoroutineUtils::TranslatePosition(engine::GameObject* sceneObject, Vector3 targetPos,
                                          AnimationCurve i_animation, float translateTime) {
    const Ref<engine::GameObject> object(sceneObject);
    const Vector3 p0 = Live(object, "TranslatePosition").transform()->position();
    const float T = translateTime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        // Clamped, so the object cannot pass either end even if the curve overshoots. With a curve
        // value of 1.1 it already stands on the target.
        const float f = Mathf::Clamp01(i_animation.Evaluate(t / T));
        Live(object, "TranslatePosition").transform()->SetPosition(p0 + (targetPos - p0) * f);
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(object, "TranslatePosition").transform()->SetPosition(targetPos);
}

// A straight move at constant speed between two given points. t / T needs no clamp because the
// loop keeps it below 1; a time of 0 puts the transform on i_To at once.
Routine CoroutineUtils::MovePosition(engine::Transform* i_transform, float i_MoveTime, Vector3 i_From,
                                     Vector3 i_To) {
    const Ref<engine::Transform> transform(i_transform);
    const float T = i_MoveTime;
    float t = 0.0f;
    while (t < T) {
        Live(transform, "MovePosition").SetPosition(i_From + (i_To - i_From) * (t / T));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(transform, "MovePosition").SetPosition(i_To);
    co_await NextFrame{};
}

Routine CoroutineUtils::MoveRectTransform(engine::RectTransform* i_rectTransf, float i_MoveTime, Vector2 i_To,
                                          AnimationCurve curve) {
    const Ref<engine::RectTransform> rect(i_rectTransf);
    const Vector2 p0 = Live(rect, "MoveRectTransform").anchoredPosition();
    const float T = i_MoveTime;
    float t = 0.0f;
    while (t < T) {
        // Not clamped, unlike TranslatePosition: a curve value of 1.1 carries the rectangle ten
        // percent past its goal before the last write brings it back.
        Live(rect, "MoveRectTransform").SetAnchoredPosition(p0 + (i_To - p0) * curve.Evaluate(t / T));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(rect, "MoveRectTransform").SetAnchoredPosition(i_To);
    co_await NextFrame{};
}

// Walks through the points in order at an even speed, with one MovePosition per leg started on the
// given behaviour. A single point means no leg, just a jump to that point.
Routine CoroutineUtils::MoveSeveral(engine::Behaviour* behaviour, engine::Transform* i_transform,
                                    float i_MoveTime, std::vector<engine::Transform*> i_points) {
    const Ref<engine::Behaviour> host(behaviour);
    const Ref<engine::Transform> transform(i_transform);
    // Held as Refs, because a point may be destroyed while an earlier leg is running. The raw
    // pointers are then cleared so that nothing reads them later.
    std::vector<Ref<engine::Transform>> points(i_points.begin(), i_points.end());
    i_points.clear();
    if (points.empty()) throw std::invalid_argument("CoroutineUtils::MoveSeveral needs at least one point");

    std::vector<float> lengths;
    float sum = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float length = Vector3::Distance(Live(points[i - 1], "MoveSeveral").position(),
                                               Live(points[i], "MoveSeveral").position());
        lengths.push_back(length);
        sum += length;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Points that all coincide give legs of no time instead of a division by zero.
        const float legTime = sum > 0.0f ? i_MoveTime * lengths[i - 1] / sum : 0.0f;
        // The positions are read again for each leg, so a point that has moved is still met, while
        // the leg's time keeps the length measured at the start.
        const Vector3 from = Live(points[i - 1], "MoveSeveral").position();
        const Vector3 to = Live(points[i], "MoveSeveral").position();
        engine::RoutineHandle leg =
            Live(host, "MoveSeveral")
                .StartRoutine(MovePosition(&Live(transform, "MoveSeveral"), legTime, from, to));
        // The next leg must not start before this one has ended, or two routines would write the
        // same position.
        co_await leg;
    }
    Live(transform, "MoveSeveral").SetPosition(Live(points.back(), "MoveSeveral").position());
    co_await NextFrame{};
}

// Turns the object by angle degrees around one axis, relative to its rotation at the start,
// linearly or along the curve.
Routine CoroutineUtils::RotateObjectWithAngle(engine::GameObject* i_sceneObject, float angle,
                                              RotationAxis axis, float i_moveTime,
                                              std::optional<AnimationCurve> i_rotateCurve) {
    const Ref<engine::GameObject> object(i_sceneObject);
    const Vector3 e0 = Live(object, "RotateObjectWithAngle").transform()->eulerAngles();
    const float r0 = axis == RotationAxis::X ? e0.x : axis == RotationAxis::Y ? e0.y : e0.z;
    auto apply = [&](float value) {
        // Starts from the saved angles, so the other two axes are held at their first values for
        // the whole turn.
        Vector3 e = e0;
        if (axis == RotationAxis::X) {
            e.x = value;
        } else if (axis == RotationAxis::Y) {
            e.y = value;
        } else {
            e.z = value;
        }
        Live(object, "RotateObjectWithAngle").transform()->SetEulerAngles(e);
    };
    const float T = i_moveTime;
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        const float u = t / T;
        const float e = i_rotateCurve ? i_rotateCurve->Evaluate(u) : u;
        // Halving and doubling moves the clamp's upper limit from 1 to 2, so a curve can overshoot
        // up to twice the angle. With angle 90 and e = 1.2 the turn is 180 * 0.6 = 108 degrees;
        // values below 0 are cut to 0.
        apply(r0 + 2.0f * angle * Mathf::Clamp01(e / 2.0f));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    apply(r0 + angle);
}

// Grows the graphic to i_maxBlinkSize times its scale in the first half of the time and shrinks it
// back in the second, then calls the callback, which may be empty.
Routine CoroutineUtils::BlinkGraphics(engine::Graphic* i_graphicsObj, float i_maxBlinkSize, float i_blinkTime,
                                      CoroutineFinishedCallback i_blinkFinished) {
    const Ref<engine::Graphic> graphic(i_graphicsObj);
    const Vector3 s0 = Live(graphic, "BlinkGraphics").transform()->localScale();
    const float h = i_blinkTime / 2.0f;
    // With no blink time there is nothing to divide by; t = 0 then counts as the full size.
    auto fraction = [h](float t) { return Mathf::Clamp01(h > 0.0f ? t / h : (t >= 0.0f ? 1.0f : 0.0f)); };
    auto write = [&](float f) {
        // f runs from 0 (own size) to 1 (largest): a scale of 2 with i_maxBlinkSize 1.5 gives 2.5
        // at f = 0.5 and 3 at f = 1.
        Live(graphic, "BlinkGraphics")
            .transform()
            ->SetLocalScale(Vector3(s0.x + (s0.x * i_maxBlinkSize - s0.x) * f,
                                    s0.y + (s0.y * i_maxBlinkSize - s0.y) * f, 0.0f));
    };
    float t = 0.0f;
    while (t <= h) {
        write(fraction(t));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    // The rising loop can stop short of the peak, so the peak is written here and shown for a
    // frame.
    write(1.0f);
    co_await EndOfFrame{};
    t = h;
    while (t >= 0.0f) {
        write(fraction(t));
        co_await EndOfFrame{};
        t -= Unscaled();
    }
    // Restores x and y from the saved values, so repeated blinks do not make the size drift.
    Live(graphic, "BlinkGraphics").transform()->SetLocalScale(Vector3(s0.x, s0.y, 0.0f));
    co_await EndOfFrame{};
    if (i_blinkFinished) i_blinkFinished();
}

// The blink of BlinkGraphics for any scene object, with an optional curve for each axis and no
// callback.
Routine CoroutineUtils::BlinkSceneObject(engine::GameObject* i_sceneObject, float i_maxBlinkSize,
                                         float i_blinkTime, std::optional<AnimationCurve> i_animationCurveX,
                                         std::optional<AnimationCurve> i_animationCurveY) {
    const Ref<engine::GameObject> object(i_sceneObject);
    const Vector3 s0 = Live(object, "BlinkSceneObject").transform()->localScale();
    const float h = i_blinkTime / 2.0f;
    auto u = [h](float t) { return h > 0.0f ? t / h : (t >= 0.0f ? 1.0f : 0.0f); };
    auto write = [&](float fx, float fy) {
        Live(object, "BlinkSceneObject")
            .transform()
            ->SetLocalScale(Vector3(s0.x + (s0.x * i_maxBlinkSize - s0.x) * fx,
                                    s0.y + (s0.y * i_maxBlinkSize - s0.y) * fy, 0.0f));
    };
    auto step = [&](float t) {
        // An axis without a curve moves linearly. The clamp keeps a curve from going below the own
        // size or beyond the largest one.
        const float x = Mathf::Clamp01(i_animationCurveX ? i_animationCurveX->Evaluate(u(t)) : u(t));
        const float y = Mathf::Clamp01(i_animationCurveY ? i_animationCurveY->Evaluate(u(t)) : u(t));
        write(x, y);
    };
    float t = 0.0f;
    while (t <= h) {
        step(t);
        co_await EndOfFrame{};
        t += Unscaled();
    }
    write(1.0f, 1.0f);
    co_await EndOfFrame{};
    t = h;
    // The falling half feeds the same curves with a shrinking t, so it mirrors the rising half.
    while (t >= 0.0f) {
        step(t);
        co_await EndOfFrame{};
        t -= Unscaled();
    }
    Live(object, "BlinkSceneObject").transform()->SetLocalScale(Vector3(s0.x, s0.y, 0.0f));
    co_await EndOfFrame{};
}

// ---------------------------------------------------------------- audio

Routine CoroutineUtils::FadeInAudioSource(engine::AudioSource* i_audioSource, float i_fadeInDuration,
                                          float i_MaxVolume, CoroutineFinishedCallback i_fadeOutFinishedCB) {
    const Ref<engine::AudioSource> source(i_audioSource);
    Live(source, "FadeInAudioSource").SetVolume(0.0f);
    const float T = i_fadeInDuration;
    float t = 0.0f;
    while (t < T) {
        // With i_MaxVolume 0.8 and a duration of 2, half a second in gives 0.2.
        Live(source, "FadeInAudioSource").SetVolume(t * i_MaxVolume / T);
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(source, "FadeInAudioSource").SetVolume(i_MaxVolume);
    if (i_fadeOutFinishedCB) i_fadeOutFinishedCB();
}

// Goes linearly from the source's present volume to i_endVolume. It changes the volume only and
// does not stop the source.
Routine CoroutineUtils::FadeOutAudioSource(engine::AudioSource* i_audioSource, float i_fadeOutDuration,
                                           float i_endVolume, CoroutineFinishedCallback i_fadeOutFinishedCB) {
    const Ref<engine::AudioSource> source(i_audioSource);
    const float s = Live(source, "FadeOutAudioSource").volume();
    const float T = i_fadeOutDuration;
    float t = 0.0f;
    while (t < T) {
        Live(source, "FadeOutAudioSource").SetVolume(s + (t / T) * (i_endVolume - s));
        co_await EndOfFrame{};
        t += Unscaled();
    }
    Live(source, "FadeOutAudioSource").SetVolume(i_endVolume);
    // Called before the last wait, so the callback runs a frame earlier than a routine waiting on
    // this one.
    if (i_fadeOutFinishedCB) i_fadeOutFinishedCB();
    co_await NextFrame{};
}

// ---------------------------------------------------------------- text

Routine CoroutineUtils::ChangeIntValue(engine::Label* label, std::string format, int start, int end,
                                       float duration) {
    const Ref<engine::Label> text(label);
    const float T = duration;
    // Subtracted as double, because end - start can overflow an int, for example from -2000000000
    // to 2000000000.
    const float span = static_cast<float>(static_cast<double>(end) - static_cast<double>(start));
    float t = 0.0f;
    while (T > 0.0f && t <= T) {
        // Cut toward zero, so a count from 0 to 10 over 2 seconds shows 2 at half a second (2.5).
        const int value = TruncateToInt32(static_cast<float>(start) + t * span / T);
        Live(text, "ChangeIntValue").SetText(FillFormat(format, static_cast<std::int64_t>(value)));
        co_await EndOfFrame{};
        t += Game();
    }
    // Written from the int itself, so the final number is exact even where a float could not hold
    // it.
    Live(text, "ChangeIntValue").SetText(FillFormat(format, static_cast<std::int64_t>(end)));
}

// Counts down to a point in time, refreshing the label about once a second.
Routine CoroutineUtils::UpdateTimer(engine::Label* targetText, engine::DateTime targetTime) {
    const Ref<engine::Label> text(targetText);
    // Written first, so a target time that has already passed leaves the label at zero.
    Live(text, "UpdateTimer").SetText(TimerUtility::FormatSeconds(std::int64_t{0}, true));
    while (true) {
        // Taken from the clock on each pass instead of being counted down, so waits that run long
        // do not add up to an error.
        const double rest = (targetTime - TimerUtility::CurrentTime()).TotalSeconds();
        if (rest <= 0.0) co_return;
        Live(text, "UpdateTimer").SetText(TimerUtility::FormatSeconds(rest, true));
        co_await engine::WaitSeconds{1.0f};
    }
}

// UpdateTimer with the time placed into a text template and a callback after each wait.
Routine CoroutineUtils::UpdateTimerWithTemplate(engine::Label* targetText, std::string textTemplate,
                                                engine::DateTime targetTime,
                                                std::function<void()> tickCallback) {
    const Ref<engine::Label> text(targetText);
    Live(text, "UpdateTimerWithTemplate")
        .SetText(FillFormat(textTemplate, TimerUtility::FormatSeconds(std::int64_t{0}, true)));
    while (true) {
        const double rest = (targetTime - TimerUtility::CurrentTime()).TotalSeconds();
        if (rest <= 0.0) co_return;
        Live(text, "UpdateTimerWithTemplate")
            .SetText(FillFormat(textTemplate, TimerUtility::FormatSeconds(rest, true)));
        co_await engine::WaitSeconds{1.0f};
        // Runs after the wait and before the next check. If each wait takes exactly a second, a
        // rest of 2.5 seconds gives three ticks, the third just before the routine finds the time
        // used up.
        if (tickCallback) tickCallback();
    }
}

// Puts the new value into the label and lets a copy of it grow and fade on top. The old value can
// be left standing first for allowOldValueSeconds.
Routine CoroutineUtils::AnimateTextToNewValueScaleAndAlpha(engine::Label* textRef,
                                                           AnimationToNewValueObject animObject) {
    const Ref<engine::Label> text(textRef);
    if (animObject.allowOldValueSeconds > 0.0f) co_await engine::WaitSeconds{animObject.allowOldValueSeconds};

    GhostGuard guard;
    Ref<engine::Label> ghost;
    {
        engine::Label& label = Live(text, "AnimateTextToNewValueScaleAndAlpha");
        // Must come before the copy is made, since the ghost takes its text from the label.
        label.SetText(animObject.newValue);
        engine::GameObject* copy = CloneLabel(label);
        // Handed to the guard at once, so an error or a stop from here on still removes the copy.
        guard.ghost = copy;
        SceneObjectExtensions::SetActiveFast(copy, true);
        ghost = copy->GetComponent<engine::Label>();
        // Colours the ghost alone; the label keeps its own colour. The fade below reads its colour
        // after this line for that reason.
        if (animObject.optionalColor) ghost->SetColor(*animObject.optionalColor);
    }
    const Color rgb = Live(ghost, "AnimateTextToNewValueScaleAndAlpha").color();
    // A copy: the holder's curve could go away while this runs.
    const AnimationCurve curve = AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex);
    const float T = animObject.scaleAndAlphaDuration;
    float t = 0.0f;
    while (t < T) {
        const float e = Mathf::Clamp01(curve.Evaluate(t / T));
        engine::Label& g = Live(ghost, "AnimateTextToNewValueScaleAndAlpha");
        // Alpha goes from 1 to 0.2 while the scale goes from 1 to 2: at e = 0.5 they are 0.6 and
        // 1.5.
        g.SetColor(WithAlpha(rgb, 1.0f - 0.8f * e));
        g.transform()->SetLocalScale(Vector3(1.0f + e, 1.0f + e, 1.0f + e));
        co_await EndOfFrame{};
        t += Game();
    }
    // The guard destroys the copy as the routine ends.
}

// ---------------------------------------------------------------- timing

Routine CoroutineUtils::ListenForPressReleasePair(CoroutineFinishedCallback i_onPressCallback,
                                                  CoroutineFinishedCallback i_onReleaseCallback) {
    if (!i_onPressCallback)
        throw std::invalid_argument("CoroutineUtils::ListenForPressReleasePair needs a press callback");
    bool IsPressed = false;
    bool IsReleased = false;
    while (true) {
        if (engine::Input::touchCount() > 0) {
            const engine::Touch touch = engine::Input::GetTouch(0);
            if (touch.phase == engine::TouchPhase::Began) {
                i_onPressCallback();
                IsPressed = true;
            } else if (touch.phase == engine::TouchPhase::Ended) {
                // A release counts only if its press was seen here, so a finger already down when
                // the routine starts does not end it.
                if (IsPressed) IsReleased = true;
                IsPressed = false;
            }
        }
        if (IsReleased) break;
        co_await NextFrame{};
    }
    if (i_onReleaseCallback) i_onReleaseCallback();
    co_await NextFrame{};
}

// Runs the expression after the delay. Because of t <= delaySeconds even a delay of 0 waits at
// least one frame; a negative one runs it at once.
Routine CoroutineUtils::DelayedExpression(float delaySeconds, std::function<void()> expression) {
    float t = 0.0f;
    while (t <= delaySeconds) {
        co_await EndOfFrame{};
        t += Game();
    }
    if (expression) expression();
}

// Waits on the unscaled clock, and like DelayedExpression takes at least one frame for a time of
// 0.
Routine CoroutineUtils::WaitForRealSeconds(float i_time) {
    float t = 0.0f;
    while (t <= i_time) {
        co_await NextFrame{};
        t += Unscaled();
    }
}

// Makes the graphic invisible at once and keeps its red, green and blue. The old alpha is not
// stored, so a caller that needs it must save it first.
void CoroutineUtils::HideAlpha(engine::Graphic* i_graphic) {
    if (i_graphic == nullptr) throw std::invalid_argument("CoroutineUtils::HideAlpha needs a graphic");
    i_graphic->SetColor(WithAlpha(i_graphic->color(), 0.0f));
}
