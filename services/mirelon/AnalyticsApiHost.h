#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/ITrackingDestination.h"
#include "services/mirelon/Api.h"

namespace Mirelon {

// The event-analytics web client as an analytics destination. Once the fan-out has the device id it
// registers with it and hands every event to its client, drives the client every frame and passes it the
// application's pauses and resumes. The client is made at start-up when the API host setting is set, and
// gets the account id at login; without a client every event is dropped and no request is made. A client
// made while the game is already in the foreground (after a soft reboot) is told of that resume at once,
// or it would refuse every event until the next one. The soft reset starts a last upload, drops the client
// and leaves what that upload could not deliver in the cache file.
//
// Nothing is uploaded before the privacy checks are complete. Once they are, and at every change of the
// player's choices, a refusal of analytics drops the client with what it holds and deletes the cache file;
// a consent given later makes the client then.
class AnalyticsApiHost : public PersistentSingleton<AnalyticsApiHost>, public ITrackingDestination {
public:
    // The client, or none.
    std::shared_ptr<Api> analyticsApi;

    void AddEvent(const std::string& name, EventType type, const std::shared_ptr<EventObject>& data) override;
    // The account id, to the client.
    void SetUserId(const std::string& userId) override;

    bool IsRegistered() const { return registered_; }
    // The client the settings ask for, or none without an API host.
    static std::shared_ptr<Api> MakeClientFromSettings();
    // Follows the player's choices (above); nothing before the privacy checks are complete.
    void ApplyChoices();
    // Forgets whether the game is in the foreground, as a new process would.
    static void ResetProcessStateForTesting() { inForeground_ = false; }

protected:
    void OnAwake() override;
    void Update() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();
    void OnApplicationPause(bool paused);
    static bool Allowed();

    // Follows every pause and resume of the process, so a client made later knows where the game is.
    static inline bool inForeground_ = false;

    bool registered_ = false;
    engine::Device::ListenerToken pauseListener_;
};

}  // namespace Mirelon
