/*
 * Owns the analytics web client and ties its existence to the player's consent. OnAwake makes the
 * client early so that events can gather in it, while Update holds back the upload until consent
 * allows it. StartUp waits for the tracking manager, applies the choices and then registers for
 * events and for later changes of consent. ApplyChoices drops or remakes the client, so it can be
 * null at any time and each use checks for that.
 */
#include "services/mirelon/AnalyticsApiHost.h"

#include "frame/save/LocalFilePathAssistant.h"
#include "frame/services/IPrivacyGate.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/TrackingDestinationLink.h"
#include "services/TrackingManager.h"
#include "services/kits/KitContent.h"
#include "services/kits/Kits.h"

namespace Mirelon {

std::shared_ptr<Api> AnalyticsApiHost::MakeClientFromSettings() {
    const KitSettings& settings = Kits::Settings();
    // No host means the service is switched off, and callers take null as a normal result.
    if (settings.analyticsApiHost.empty()) return nullptr;
    Api::Settings client;
    client.apiHost = settings.analyticsApiHost;
    client.applicationId = settings.analyticsApiAppId;
    client.apiKey = settings.analyticsApiKey;
    client.maxCachedEvents = static_cast<std::size_t>(KitContent::Shipped().analyticsApiMaxCachedEvents);
    return Api::Create(std::move(client));
}

void AnalyticsApiHost::OnAwake() {
    if (!analyticsApi) analyticsApi = MakeClientFromSettings();
    // A client made in the background is not told anything here; the pause listener passes the
    // call on when the game comes to the front.
    if (analyticsApi && inForeground_) analyticsApi->OnApplicationPause(false);
    const engine::Ref<AnalyticsApiHost> self(this);
    // The listener holds a Ref and not `this`, so a call that comes after the host is gone finds
    // null and does nothing.
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        if (AnalyticsApiHost* host = self.Get()) host->OnApplicationPause(paused);
    });
    StartRoutine(StartUp());
}

bool AnalyticsApiHost::Allowed() {
    return IPrivacyGate::CurrentChoices().analyticsStorage;
}

void AnalyticsApiHost::ApplyChoices() {
    // Before the gate is open the choices are not acted on; a refusal read too early would delete
    // the client and its cache file.
    if (!IPrivacyGate::IsOpen()) return;
    if (Allowed()) {
        // A repeated yes keeps the present client with its waiting events.
        if (analyticsApi) return;
        analyticsApi = MakeClientFromSettings();
        if (analyticsApi && inForeground_) analyticsApi->OnApplicationPause(false);
        // User ids that came while there was no client were dropped, so the new one gets the id
        // from the session. Without a profile yet, it comes later through SetUserId.
        if (const IOnlineSession* online = IOnlineSession::Instance())
            if (const auto profile = online->UserProfile(); profile && analyticsApi)
                analyticsApi->SetUserId(profile->azure_id);
        return;
    }
    // What waits unsent, in memory or in the cache file, was collected under a consent that no longer holds.
    analyticsApi.reset();
    // Done even when there was no client, since an earlier run may have left the file.
    LocalFilePathAssistant::DeleteFile(Api::fileName, LocalFilePathAssistant::FilePath::CacheFolder);
}

engine::Routine AnalyticsApiHost::StartUp() {
    // The manager may not exist yet, so it is looked up again at each check.
    co_await engine::WaitUntil{[] {
        const TrackingManager* tracking = TrackingManager::instance();
        return tracking != nullptr && tracking->isInitialized();
    }};
    // Applied before registering, so a client that consent rules out is gone before the first
    // event can arrive.
    ApplyChoices();
    IPrivacyGate::OnChoicesChanged.Register<&AnalyticsApiHost::ApplyChoices>(this);
    if (TrackingManager* tracking = TrackingManager::instance()) {
        tracking->RegisterDestination(std::make_shared<TrackingDestinationLink<AnalyticsApiHost>>(this));
        registered_ = true;
    }
    // A login that came first has passed the account id to the destinations already.
    if (const IOnlineSession* online = IOnlineSession::Instance())
        if (const auto profile = online->UserProfile(); profile && analyticsApi)
            analyticsApi->SetUserId(profile->azure_id);
}

void AnalyticsApiHost::OnApplicationPause(bool paused) {
    // Remembered even without a client, for ApplyChoices to tell one it makes later.
    inForeground_ = !paused;
    if (analyticsApi) analyticsApi->OnApplicationPause(paused);
}

void AnalyticsApiHost::AddEvent(const std::string& name, EventType type,
                                const std::shared_ptr<EventObject>& data) {
    // Without a client the event is lost, not kept for a later one.
    if (analyticsApi) analyticsApi->AddEvent(name, type, data);
}

void AnalyticsApiHost::SetUserId(const std::string& userId) {
    if (analyticsApi) analyticsApi->SetUserId(userId);
}

void AnalyticsApiHost::Update() {
    // Nothing is uploaded before the consent answer, nor against it.
    if (analyticsApi && Allowed()) analyticsApi->Update();
}

void AnalyticsApiHost::ResetInstance() {
    // Comes first, so that a later change of consent cannot make a new client on a host that has
    // been reset.
    IPrivacyGate::OnChoicesChanged.Unregister<&AnalyticsApiHost::ApplyChoices>(this);
    if (!analyticsApi) return;
    if (!Allowed()) {
        // Without consent the waiting events are dropped, neither sent nor saved.
        analyticsApi.reset();
        return;
    }
    // The upload keeps the client alive until it ends; what it could not deliver goes to the cache file, as
    // at a pause, for the next client to send.
    std::shared_ptr<Api> client = std::move(analyticsApi);
    // The move above left the member null, so events arriving during the upload are ignored. The
    // callback captures only the client and not the host, which may be gone by the time it runs.
    client->FlushEvents().OnCompleted([client] {
        if (!client->eventCache().empty()) client->OnApplicationPause(true);
    });
}

void AnalyticsApiHost::OnSingletonDestroy() {
    IPrivacyGate::OnChoicesChanged.Unregister<&AnalyticsApiHost::ApplyChoices>(this);
    // Removed here and not in ResetInstance, so `inForeground_` stays right on a host that is
    // reset but lives on.
    pauseListener_.Remove();
}

}  // namespace Mirelon
