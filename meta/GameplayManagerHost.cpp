// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/GameplayManagerHost.h"

#include <utility>

#include "engine/tasks/Task.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

bool GameplayManagerHost::ShouldPlayIntroMatch() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto ftue = online ? online->FtueProfile() : nullptr;
    return ftue && !ftue->introMatchPlayed;
}

void GameplayManagerHost::Update() {
    if (!bagsManager_) {
        const IOnlineSession* online = IOnlineSession::Instance();
        if (online && online->UserProfile() && online->GameConfig()) {
            bagsManager_ = std::make_unique<::BagsManager>();
            tournamentManager_ = std::make_unique<::TournamentManager>();
        }
        return;
    }
    isInitialized_ = true;
}

void GameplayManagerHost::ResetInstance() {
    isInitialized_ = false;
    tournamentManager_.reset();
    bagsManager_.reset();
}

engine::RoutineHandle GameplayManagerHost::StartGameModeAndLoadEnviromentScene(
    std::shared_ptr<GameModeData> gameModeData, std::function<void()> callback, float smoothInDelaySeconds) {
    (void)gameModeData;
    (void)smoothInDelaySeconds;
    return StartRoutine(FindMatch(std::move(callback)));
}

engine::Routine GameplayManagerHost::FindMatch(std::function<void()> callback) {
    GlobalCallbacks::OnFindMatchStarted.NotifyAction();
    findMatchState_ = FindMatchState::Started;
    bool found = false;
    const IOnlineSession* online = IOnlineSession::Instance();
    if (std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr) {
        engine::Task<AsyncResponse<AzureSdk::FindMatchResponse>> finding = sdk->FindMatchAsync(nullptr);
        co_await finding;
        found = finding.IsCompletedSuccessfully() && finding.Result().payload != nullptr;
    }
    findMatchState_ = found ? FindMatchState::Completed : FindMatchState::Failed;
    if (callback) callback();
}
