#include "app/GameLauncher.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/ScriptedPlayer.h"
#include "app/ShutdownDrain.h"
#include "app/eye/TableTextMeasurer.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/math/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/TextMetrics.h"
#include "frame/boot/RebootManager.h"
#include "frame/spine/ContentPaths.h"
#include "match/model/MatchRandom.h"
#include "menus/shell/DebugUIPanel.h"
#include "online/AzureSdkEndpoints.h"
#include "scenes/BootScene.h"
#include "scenes/SceneCatalogue.h"
#include "services/kits/Kits.h"
#include "standin/Server.h"
#include "standin/State.h"
#include "standin/TestCertificates.h"

namespace {

// Frames given to work still in flight at exit.
constexpr int kShutdownFrames = 120;

// A write key as the event-stream service makes them: 27 letters and digits.
std::string MakeWriteKey() {
    static constexpr std::string_view kAlphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string key;
    while (key.size() < 27) {
        for (std::uint8_t byte : engine::SecureRandom::Bytes(32)) {
            // Only the bytes below the largest multiple of the alphabet's size, so every letter is as likely.
            if (byte >= 248 || key.size() == 27) continue;
            key += kAlphabet[byte % kAlphabet.size()];
        }
    }
    return key;
}

// The analytics services' ids and keys the in-process stand-in checks, where the settings give none: made
// here, at start, and never written anywhere.
void MakeAnalyticsKeys(KitSettings& kits) {
    if (kits.analyticsAppId.empty()) kits.analyticsAppId = engine::Guid::NewGuid().ToString();
    if (kits.eventStreamWriteKey.empty()) kits.eventStreamWriteKey = MakeWriteKey();
    if (kits.analyticsApiAppId.empty()) kits.analyticsApiAppId = engine::Guid::NewGuid().ToString();
    if (kits.analyticsApiKey.empty())
        kits.analyticsApiKey = engine::Base64::Encode(engine::SecureRandom::Bytes(64));
}

// The analytics services' addresses the settings leave open go to the stand-in.
void PointAnalyticsAt(const standin::Server& server, KitSettings& kits) {
    if (kits.analyticsCollectorUrl.empty())
        kits.analyticsCollectorUrl = server.BaseUrl() + "/collector/analytics/batch";
    if (kits.eventStreamDataPlaneUrl.empty())
        kits.eventStreamDataPlaneUrl = server.BaseUrl() + "/collector/stream";
    if (kits.eventStreamControlPlaneUrl.empty())
        kits.eventStreamControlPlaneUrl = server.BaseUrl() + "/collector/stream";
    if (kits.analyticsApiHost.empty()) kits.analyticsApiHost = "127.0.0.1:" + std::to_string(server.port());
}

}  // namespace

GameLauncher::GameLauncher(GameSettings settings) : settings_(std::move(settings)) {}

GameLauncher::~GameLauncher() {
    if (standin_) standin_->Stop();
}

// The stand-in backend on loopback, for runs that name no backend. Its players are kept in the persistent
// folder so a second run is a returning player.
bool GameLauncher::StartStandin(std::string* error) {
    const std::string certFolder = engine::Platform::TemporaryCachePath() + "/standin/certs";
    std::optional<standin::CertificatePaths> certificates =
        standin::TestCertificates::LoadOrCreate(certFolder);
    if (!certificates) {
        *error = "cannot make the stand-in's certificates in " + certFolder;
        return false;
    }
    const std::string stateFile = engine::Platform::PersistentDataPath() + "/standin-state.json";
    auto state = std::make_shared<standin::State>(stateFile);
    if (state->loadFailed()) {
        *error =
            "the stand-in's state file " + stateFile + " is not a JSON object; move it away to start afresh";
        return false;
    }
    standin::ServerOptions options;
    options.certificates = *certificates;
    options.returningPlayers = settings_.returningPlayer;
    KitSettings& kits = settings_.kits;
    MakeAnalyticsKeys(kits);
    options.analytics = {kits.analyticsAppId, kits.eventStreamWriteKey, kits.analyticsApiAppId,
                         kits.analyticsApiKey};
    auto server = std::make_unique<standin::Server>(options, state);
    if (!server->Start()) {
        *error = "the stand-in backend did not start";
        return false;
    }
    PointAnalyticsAt(*server, kits);
    settings_.apiBaseUrl = server->ApiBaseUrl();
    settings_.contentBaseUrl = server->StaticBaseUrl();
    if (settings_.caFile.empty()) settings_.caFile = certificates->caCertificateFile;
    engine::Log::Info("Stand-in backend on " + server->BaseUrl());
    standin_ = std::move(server);
    return true;
}

int GameLauncher::Prepare(std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (!settings_.dataDir.empty()) engine::Platform::SetPersistentDataPath(settings_.dataDir);
    if (!settings_.cacheDir.empty()) engine::Platform::SetTemporaryCachePath(settings_.cacheDir);
    for (const std::string& folder :
         {engine::Platform::PersistentDataPath(), engine::Platform::TemporaryCachePath()})
        if (!engine::Files::CreateDirectories(folder)) {
            *error = "cannot make the folder " + folder;
            return 2;
        }
    if (!settings_.screenAuditAllowList.empty()) {
        allowList_ = AllowList::Load(settings_.screenAuditAllowList, error);
        if (!allowList_) {
            *error = "the screen audit's allow-list does not read: " + *error;
            return 2;
        }
    }
    if (!settings_.logFile.empty() && !engine::Log::SetFile(settings_.logFile)) {
        *error = "cannot write the log file " + settings_.logFile;
        return 2;
    }
    // Made before the engine and stopped after it, so nothing the game still has in flight meets a closed
    // port.
    if (settings_.apiBaseUrl.empty() && !StartStandin(error)) return 1;
    engine::HttpClient::SetCaFile(settings_.caFile);
    AzureSdkEndpoints::SetUserEndpointBaseURL(settings_.apiBaseUrl);
    AzureSdkEndpoints::SetCdnEndpointBaseUrl(settings_.contentBaseUrl);
    if (settings_.acceptTerms) engine::Preferences::SetInt("TOS", 1);
    Kits::InstallDesktop(settings_.kits);
    return 0;
}

void GameLauncher::Boot() {
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
    catalogue.SetStaticContentBaseUrl(settings_.contentBaseUrl);
    catalogue.SetCaFile(settings_.caFile);
    catalogue.AddContentFolder(ContentPaths::Root());
    scenes::SetMenuSceneName(settings_.menuScene);
    DebugUI::DebugUIPanel::developerPanelEnabled = settings_.developerPanel;
    scenes::RegisterAll();
    started_ = Clock::now();
    lastFrame_ = started_;
    engine::SceneManager::LoadSceneAsync(scenes::kFirstScene);
    if (settings_.screenAudit) {
        // Headless text is laid out with the window font's metrics, so the audit measures what a player
        // would read (the window installs the font itself).
        if (settings_.headless)
            if (auto metrics = TableTextMeasurer::LoadShipped()) engine::TextMetrics::SetMeasurer(metrics);
        screenWatch_ =
            std::make_unique<ScreenWatch>(ScreenAudit(SpriteCatalogue::LoadShipped()), std::move(allowList_));
        engine::Log::Info("Screen audit on");
    }
    if (settings_.autoplay) {
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(settings_.autoplaySeed));
        engine::GameObject* autoplay = engine::GameObject::Create("Autoplay");
        autoplay->SetActive(false);
        auto* player = autoplay->AddComponent<ScriptedPlayer>();
        player->seed = settings_.autoplaySeed;
        player->logShots = true;
        player->pressContinueAtEnd = true;
        autoplay->SetActive(true);
        engine::DontDestroyOnLoad(autoplay);
        engine::Log::Info("Autoplay with seed " + std::to_string(settings_.autoplaySeed));
    }
}

bool GameLauncher::AtMenu() const {
    if (RebootManager::isReboot) return false;
    // The first scene goes once the start-up has handed over to the menu.
    return engine::SceneManager::GetActiveScene().name() == settings_.menuScene &&
           !engine::SceneManager::GetSceneByName(scenes::kFirstScene).isLoaded();
}

void GameLauncher::AfterFrame() {
    lastFrame_ = Clock::now();
    if (screenWatch_) screenWatch_->AfterFrame();
    if (reachedMenu_) {
        ++framesAtMenu_;
        return;
    }
    ++splashFrames_;
    if (!AtMenu()) return;
    reachedMenu_ = true;
    menuAt_ = lastFrame_;
    const double ms = std::chrono::duration<double, std::milli>(menuAt_ - started_).count();
    engine::Log::Info("Menu \"" + settings_.menuScene + "\" reached after " +
                      std::to_string(engine::Time::frameCount()) + " frames, " +
                      std::to_string(static_cast<long long>(ms)) + " ms");
}

double GameLauncher::splashFramesPerSecond() const {
    const Clock::time_point end = reachedMenu_ ? menuAt_ : lastFrame_;
    const double seconds = std::chrono::duration<double>(end - started_).count();
    return seconds > 0.0 ? splashFrames_ / seconds : 0.0;
}

double GameLauncher::menuFramesPerSecond() const {
    if (!reachedMenu_) return 0.0;
    const double seconds = std::chrono::duration<double>(lastFrame_ - menuAt_).count();
    return seconds > 0.0 ? framesAtMenu_ / seconds : 0.0;
}

void GameLauncher::Finish(engine::Runtime& runtime, int framesRun, const char* frontEnd) {
    std::string rates =
        engine::Format("splash {0:F1} fps over {1} frames", splashFramesPerSecond(), splashFrames_);
    if (framesAtMenu_ > 0)
        rates += engine::Format(", menu {0:F1} fps over {1} frames", menuFramesPerSecond(), framesAtMenu_);
    engine::Log::Info("Ran " + std::to_string(framesRun) + " frames " + frontEnd + " (" + rates +
                      "); exiting");
    if (screenWatch_) {
        engine::Log::Info(screenWatch_->Summary());
        for (const std::string& stale : screenWatch_->StaleLines())
            engine::Log::Info("Screen audit: allow-list " + stale);
    }
    if (!engine::Preferences::Save()) engine::Log::Warning("The preferences could not be saved");
    // Replies still on the way (a fire-and-forget analytics call, say) land before the engine and its
    // objects go, so no request is left half-done; bounded, so a stuck exchange cannot hold the exit: past
    // the bound what is still in flight is cancelled.
    ShutdownDrain::Options drain;
    drain.maxFrames = kShutdownFrames;
    if (settings_.targetFps > 0.0)
        drain.frameWait = std::chrono::milliseconds(static_cast<long long>(1000.0 / settings_.targetFps));
    ShutdownDrain::Run(runtime, drain);
}
