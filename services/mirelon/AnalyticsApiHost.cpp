#include "services/mirelon/AnalyticsApiHost.h"

#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/TrackingDestinationLink.h"
#include "services/TrackingManager.h"
#include "services/kits/KitContent.h"
#include "services/kits/Kits.h"

namespace Mirelon {

std::shared_ptr<Api> AnalyticsApiHost::MakeClientFromSettings() {
    const KitSettings& settings = Kits::Settings();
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
    if (analyticsApi && inForeground_) analyticsApi->OnApplicationPause(false);
    const engine::Ref<AnalyticsApiHost> self(this);
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        if (AnalyticsApiHost* host = self.Get()) host->OnApplicationPause(paused);
    });
    StartRoutine(StartUp());
}

engine::Routine AnalyticsApiHost::StartUp() {
    co_await engine::WaitUntil{[] {
        const TrackingManager* tracking = TrackingManager::instance();
        return tracking != nullptr && tracking->isInitialized();
    }};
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
    inForeground_ = !paused;
    if (analyticsApi) analyticsApi->OnApplicationPause(paused);
}

void AnalyticsApiHost::AddEvent(const std::string& name, EventType type,
                                const std::shared_ptr<EventObject>& data) {
    if (analyticsApi) analyticsApi->AddEvent(name, type, data);
}

void AnalyticsApiHost::SetUserId(const std::string& userId) {
    if (analyticsApi) analyticsApi->SetUserId(userId);
}

void AnalyticsApiHost::Update() {
    if (analyticsApi) analyticsApi->Update();
}

void AnalyticsApiHost::ResetInstance() {
    if (!analyticsApi) return;
    // The upload keeps the client alive until it ends; what it could not deliver goes to the cache file, as
    // at a pause, for the next client to send.
    std::shared_ptr<Api> client = std::move(analyticsApi);
    client->FlushEvents().OnCompleted([client] {
        if (!client->eventCache().empty()) client->OnApplicationPause(true);
    });
}

void AnalyticsApiHost::OnSingletonDestroy() {
    pauseListener_.Remove();
}

}  // namespace Mirelon
