/*
 * Runs an analytics client without the host: OnAwake hooks the pause listener and starts an
 * endless routine that makes events, and Update drives the uploads. Each path checks the client
 * first, since a soft reset drops it while the routine and listener go on.
 */
#include "services/mirelon/AnalyticsDemo.h"

#include "engine/math/Random.h"
#include "services/mirelon/AnalyticsApiHost.h"
#include "services/mirelon/TestEvent.h"

namespace Mirelon {

AnalyticsDemo::AnalyticsDemo() : analyticsApi(AnalyticsApiHost::MakeClientFromSettings()) {}

void AnalyticsDemo::OnAwake() {
    const engine::Ref<AnalyticsDemo> self(this);
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        // The callback can outlive the demo, so the reference is resolved at each call.
        if (AnalyticsDemo* demo = self.Get(); demo && demo->analyticsApi)
            demo->analyticsApi->OnApplicationPause(paused);
    });
    StartRoutine(SendTestEvents());
}

engine::Routine AnalyticsDemo::SendTestEvents() {
    for (int frame = 1;; ++frame) {
        co_await engine::EndOfFrame{};
        // Events are made at frames 3, 6, 9 and so on.
        if (frame % 3 != 0 || !analyticsApi) continue;
        auto event = std::make_shared<TestEvent>();
        event->map_id = "Level_1";
        event->xp_gained = engine::Random::Range(1, 10);
        analyticsApi->AddEvent("test_event", EventType::test_event, event);
    }
}

void AnalyticsDemo::Update() {
    if (analyticsApi) analyticsApi->Update();
}

void AnalyticsDemo::ResetInstance() {
    analyticsApi.reset();
}

void AnalyticsDemo::OnSingletonDestroy() {
    pauseListener_.Remove();
    // The game is ending: as a pause, so the unsent events go to the cache file.
    if (analyticsApi) analyticsApi->OnApplicationPause(true);
}

}  // namespace Mirelon
