#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/mirelon/Api.h"

namespace Mirelon {

// A driver that feeds a client of its own with test events: every third end of frame a "test_event"
// (type test_event) with map "Level_1" and 1 to 9 experience points. It forwards the pauses and resumes,
// the end of the game (as a pause) and every frame to its client. Not part of the game's scenes. The
// desktop keeps running in the background by itself, so there is nothing to switch on for that.
class AnalyticsDemo : public PersistentSingleton<AnalyticsDemo> {
public:
    AnalyticsDemo();

    // The client, or none after a soft reset.
    std::shared_ptr<Api> analyticsApi;

protected:
    void OnAwake() override;
    void Update() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine SendTestEvents();

    engine::Device::ListenerToken pauseListener_;
};

}  // namespace Mirelon
