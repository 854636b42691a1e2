#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/ShutdownDrain.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "frame/boot/RebootManager.h"
#include "frame/spine/ContentPaths.h"
#include "online/AzureSdkEndpoints.h"
#include "scenes/BootScene.h"
#include "scenes/SceneCatalogue.h"
#include "services/kits/Kits.h"
#include "standin/Server.h"
#include "standin/State.h"
#include "standin/TestCertificates.h"

namespace {

std::atomic<bool> stopRequested{false};

// Frames given to work still in flight at exit.
constexpr int kShutdownFrames = 120;

void RequestStop(int) {
    stopRequested.store(true);
}

// The stand-in backend on loopback, for runs that name no backend. Its players are kept in the persistent
// folder so a second run is a returning player.
std::unique_ptr<standin::Server> StartStandin(GameSettings& settings) {
    const std::string certFolder = engine::Platform::TemporaryCachePath() + "/standin/certs";
    std::optional<standin::CertificatePaths> certificates =
        standin::TestCertificates::LoadOrCreate(certFolder);
    if (!certificates) {
        std::cerr << "freekick: cannot make the stand-in's certificates in " << certFolder << "\n";
        return nullptr;
    }
    const std::string stateFile = engine::Platform::PersistentDataPath() + "/standin-state.json";
    auto state = std::make_shared<standin::State>(stateFile);
    if (state->loadFailed()) {
        std::cerr << "freekick: the stand-in's state file " << stateFile
                  << " is not a JSON object; move it away to start afresh\n";
        return nullptr;
    }
    standin::ServerOptions options;
    options.certificates = *certificates;
    auto server = std::make_unique<standin::Server>(options, state);
    if (!server->Start()) {
        std::cerr << "freekick: the stand-in backend did not start\n";
        return nullptr;
    }
    settings.apiBaseUrl = server->ApiBaseUrl();
    settings.contentBaseUrl = server->StaticBaseUrl();
    if (settings.caFile.empty()) settings.caFile = certificates->caCertificateFile;
    engine::Log::Info("Stand-in backend on " + server->BaseUrl());
    return server;
}

bool AtMenu(const GameSettings& settings) {
    if (RebootManager::isReboot) return false;
    // The first scene goes once the start-up has handed over to the menu.
    return engine::SceneManager::GetActiveScene().name() == settings.menuScene &&
           !engine::SceneManager::GetSceneByName(scenes::kFirstScene).isLoaded();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    bool help = false;
    const std::optional<GameSettings> parsed =
        GameSettings::Parse(std::vector<std::string>(argv + 1, argv + argc), &error, &help);
    if (help) {
        std::cout << GameSettings::HelpText();
        return 0;
    }
    if (!parsed) {
        std::cerr << "freekick: " << error << "\n";
        return 2;
    }
    GameSettings settings = *parsed;

    if (!settings.dataDir.empty()) engine::Platform::SetPersistentDataPath(settings.dataDir);
    if (!settings.cacheDir.empty()) engine::Platform::SetTemporaryCachePath(settings.cacheDir);
    if (!settings.logFile.empty() && !engine::Log::SetFile(settings.logFile)) {
        std::cerr << "freekick: cannot write the log file " << settings.logFile << "\n";
        return 2;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    // Made before the engine and stopped after it, so nothing the game still has in flight meets a closed
    // port.
    std::unique_ptr<standin::Server> standin;
    if (settings.apiBaseUrl.empty()) {
        standin = StartStandin(settings);
        if (!standin) return 1;
    }
    engine::HttpClient::SetCaFile(settings.caFile);
    AzureSdkEndpoints::SetUserEndpointBaseURL(settings.apiBaseUrl);
    AzureSdkEndpoints::SetCdnEndpointBaseUrl(settings.contentBaseUrl);
    if (settings.acceptTerms) engine::Preferences::SetInt("TOS", 1);
    Kits::InstallDesktop(settings.kits);

    int frames = 0;
    bool reachedMenu = false;
    {
        engine::Runtime runtime;
        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::Current();
        catalogue.SetStaticContentBaseUrl(settings.contentBaseUrl);
        catalogue.SetCaFile(settings.caFile);
        catalogue.AddContentFolder(ContentPaths::Root());
        scenes::SetMenuSceneName(settings.menuScene);
        scenes::RegisterAll();

        const auto started = std::chrono::steady_clock::now();
        engine::SceneManager::LoadSceneAsync(scenes::kFirstScene);
        engine::HeadlessOptions options;
        options.frameLimit = settings.frameLimit;
        options.targetFramesPerSecond = settings.targetFps;
        options.shouldExit = [&] {
            if (stopRequested.load()) return true;
            if (!reachedMenu && AtMenu(settings)) {
                reachedMenu = true;
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                        .count();
                engine::Log::Info("Menu \"" + settings.menuScene + "\" reached after " +
                                  std::to_string(engine::Time::frameCount()) + " frames, " +
                                  std::to_string(static_cast<long long>(ms)) + " ms");
            }
            return reachedMenu && settings.exitOnMenu;
        };
        frames = engine::RunHeadless(runtime, options);
        engine::Log::Info("Ran " + std::to_string(frames) + " frames headless; exiting");
        if (!engine::Preferences::Save()) engine::Log::Warning("The preferences could not be saved");
        ShutdownDrain::Options drain;
        drain.maxFrames = kShutdownFrames;
        if (settings.targetFps > 0.0)
            drain.frameWait = std::chrono::milliseconds(static_cast<long long>(1000.0 / settings.targetFps));
        ShutdownDrain::Run(runtime, drain);
    }
    if (standin) standin->Stop();
    if (settings.exitOnMenu && !reachedMenu && !stopRequested.load()) {
        std::cerr << "freekick: the menu was not reached within " << frames << " frames\n";
        return 1;
    }
    return 0;
}
