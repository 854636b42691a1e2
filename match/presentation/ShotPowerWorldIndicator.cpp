/*
 * Pops up a label with the shot's speed and animates it. ShowIndicator sets the text and starts
 * Show, which places the label over the kick spot, then runs growth, drift and fade side by side.
 * The fade is the one Show waits for; after it the label is switched off and its scale reset. All
 * three animations share animationDuration.
 */
#include "match/presentation/ShotPowerWorldIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/RectTransform.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "match/model/KickEventData.h"
#include "match/presentation/ScreenHelper.h"

using engine::Mathf;

// The input is in metres per second: 30 gives 30 * 3.6 = 108.0 or 30 * 2.23694 = 67.1.
std::string ShotPowerWorldIndicator::SpeedText(float speedMps, bool metric) {
    return metric ? engine::Format("{0:F1}", speedMps * KmhPerMps) + " km / h"
                  : engine::Format("{0:F1}", speedMps * MphPerMps) + " mph";
}

float ShotPowerWorldIndicator::TargetScale(float speedMps) const {
    // With maxScale 2, 20 m/s is 72 km/h, 72 / 160 = 0.45, so the scale is 1.45. From 160 km/h up
    // it stays at maxScale.
    const int kmh = Mathf::RoundToInt(speedMps * KmhPerMps);
    return 1.0f + (maxScale - 1.0f) * Mathf::Clamp01(static_cast<float>(kmh) / FullScaleKmh);
}

void ShotPowerWorldIndicator::SetColor(engine::Color color) {
    if (engine::Label* label = textRef.Get()) label->SetColor(color);
}

void ShotPowerWorldIndicator::ShowIndicator(const std::shared_ptr<KickEventData>& kickEventData) {
    if (!kickEventData) return;
    if (engine::Label* label = textRef.Get())
        label->SetText(SpeedText(kickEventData->Power, PlayerPreferencesManager::GetBoolKey(
                                                           PlayerPreferencesManager::MetricSystemKey)));
    // A target at exactly x 0 counts as the negative side.
    const float direction = kickEventData->initialTargetPosition.x > 0.0f ? 1.0f : -1.0f;
    // One label: a new shot restarts it rather than animating it twice at once.
    StopAllRoutines();
    // A stopped animation may have left the label partly grown.
    transform()->SetLocalScale(engine::Vector3::One());
    StartRoutine(Show(kickEventData->Power, kickEventData->kickPosition, direction));
}

engine::Routine ShotPowerWorldIndicator::Show(float speedMps, engine::Vector3 kickPosition, float direction) {
    co_await engine::EndOfFrame{};
    const engine::Camera* camera = engine::Camera::main();
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    const engine::Canvas* scaled = canvas.Get();
    if (camera != nullptr && rect != nullptr) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(kickPosition);
        const float scale = scaled != nullptr && scaled->scaleFactor() > 0.0f ? scaled->scaleFactor() : 1.0f;
        // Screen pixels become canvas units measured from the screen's centre. On a 1920 pixel
        // wide screen with scale factor 2, x 1440 gives (1440 - 960) / 2 = 240.
        rect->SetAnchoredPosition({(screen.x - static_cast<float>(ScreenHelper::Width()) / 2.0f) / scale,
                                   (screen.y - static_cast<float>(ScreenHelper::Height()) / 2.0f) / scale});
    }
    if (engine::Label* label = textRef.Get()) label->SetEnabled(true);
    // Growth and drift run alongside the fade. The drift reads its start position from the
    // transform, so the label has to be placed before this.
    StartRoutine(ScaleAnimation(speedMps));
    StartRoutine(MoveAnimation(direction));
    co_await StartRoutine(LoseTransparency());
    if (engine::Label* label = textRef.Get()) label->SetEnabled(false);
    transform()->SetLocalScale(engine::Vector3::One());
}

engine::Routine ShotPowerWorldIndicator::ScaleAnimation(float speedMps) {
    const float target = TargetScale(speedMps);
    transform()->SetLocalScale(engine::Vector3::One());
    float t = 0.0f;
    while (t <= animationDuration) {
        co_await engine::EndOfFrame{};
        const float s = 1.0f + (target - 1.0f) * Mathf::Clamp01(scaleCurve.Evaluate(t / animationDuration));
        transform()->SetLocalScale({s, s, 1.0f});
        t += engine::Time::deltaTime();
    }
}

engine::Routine ShotPowerWorldIndicator::MoveAnimation(float direction) {
    // Taken once, so each frame's offset counts from the same start and does not add up.
    const engine::Vector3 start = transform()->position();
    const float targetX = direction >= 0.0f ? start.x + moveXMax : start.x - moveXMax;
    const float targetY = start.y + moveYMax;
    float t = 0.0f;
    while (t <= animationDuration) {
        co_await engine::EndOfFrame{};
        const float f = t / animationDuration;
        // The current position is read again so that z is kept while x and y are replaced.
        engine::Vector3 at = transform()->position();
        at.x = start.x + Mathf::Clamp01(moveXCurve.Evaluate(f)) * (targetX - start.x);
        at.y = start.y + Mathf::Clamp01(moveYCurve.Evaluate(f)) * (targetY - start.y);
        transform()->SetPosition(at);
        t += engine::Time::deltaTime();
    }
}

engine::Routine ShotPowerWorldIndicator::LoseTransparency() {
    engine::Label* label = textRef.Get();
    if (label == nullptr) co_return;
    // The label can be destroyed during a wait, so it is fetched through this handle on each
    // frame.
    const engine::Ref<engine::Label> kept(label);
    engine::Color color = label->color();
    // The previous fade may have left the colour transparent.
    color.a = 1.0f;
    label->SetColor(color);
    float t = 0.0f;
    while (t <= animationDuration) {
        co_await engine::EndOfFrame{};
        if (engine::Label* shown = kept.Get()) {
            // The curve gives transparency, not opacity: 0.25 means an alpha of 0.75.
            color.a = 1.0f - Mathf::Clamp01(transparentCurve.Evaluate(t / animationDuration));
            shown->SetColor(color);
        }
        t += engine::Time::deltaTime();
    }
}
