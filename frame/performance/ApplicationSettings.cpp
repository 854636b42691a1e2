/*
 * Turns the frame-rate policy into engine targets, once when a policy is set and again on scene
 * loads. The scene handlers act only under the 30-in-menus policy, so the two fixed policies keep
 * the target that SetFrameRate gave. Creation registers the handlers and destruction removes them.
 */
#include "frame/performance/ApplicationSettings.h"

#include "engine/render/RenderSettings.h"
#include "frame/spine/SceneLoadEvents.h"

void ApplicationSettings::OnAwake() {
    engine::RenderSettings::Current().SetTargetFrameRate(FullFrameRate);
    // The scene events are always there, so there is no scene-transition manager to wait for; they are only
    // raised once it runs.
    SceneLoadEvents::OnMenuLoad.Register<&ApplicationSettings::OnMenuLoad>(this);
    SceneLoadEvents::OnGameLoad.Register<&ApplicationSettings::OnGameLoad>(this);
}

void ApplicationSettings::OnSingletonDestroy() {
    SceneLoadEvents::OnMenuLoad.Unregister<&ApplicationSettings::OnMenuLoad>(this);
    SceneLoadEvents::OnGameLoad.Unregister<&ApplicationSettings::OnGameLoad>(this);
}

// The early return relies on OnAwake having set 60, which matches the initial Full60fps. Choosing
// Half30fpsInMenus sets 30 at once; the next match load raises it.
void ApplicationSettings::SetFrameRate(FrameRateSetting setting) {
    if (setting == activeFrameRate_) return;
    engine::RenderSettings::Current().SetTargetFrameRate(
        setting == FrameRateSetting::Full60fps ? FullFrameRate : HalfFrameRate);
    activeFrameRate_ = setting;
}

void ApplicationSettings::OnMenuLoad() {
    if (activeFrameRate_ == FrameRateSetting::Half30fpsInMenus)
        engine::RenderSettings::Current().SetTargetFrameRate(HalfFrameRate);
}

void ApplicationSettings::OnGameLoad() {
    if (activeFrameRate_ == FrameRateSetting::Half30fpsInMenus)
        engine::RenderSettings::Current().SetTargetFrameRate(FullFrameRate);
}
