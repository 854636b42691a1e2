#pragma once

// A whole free-kick match played headless, for tests and benchmarks (no test framework here): the session
// from fixtures in its caches (no HTTP), the match model from a find-match reply (the bot with the fixture
// playstyle), the arena load and the frame's hand-over of the model to the real "Game" scene, and the
// scripted player on the local side. Frames are 1/60 s, physics steps 0.02 s: part of what a seed means.

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ScriptedPlayer.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "frame/boot/EnvironmentConfig.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/spine/ContentPaths.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/field/WallController.h"
#include "match/freekicks/KickControllerFreeKicks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/model/MatchRandom.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "meta/hub/MatchReports.h"
#include "online/IOnlineSession.h"
#include "online/json/Json.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"
#include "scenes/boot/GameLinks.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/match/ArenaScenes.h"
#include "scenes/match/MatchScenes.h"
#include "scenes/match/StandInBallGearModels.h"
#include "support/FakeOnlineSession.h"

namespace test_support {

namespace HeadlessModels = Online::Server::Models;

// One shot as the replay compares it.
struct ShotLogEntry {
    bool local = false;
    int round = 0;
    engine::Vector3 spot;
    engine::Vector3 destination;
    float speed = 0.0f;
    bool keeperSaves = false;
    int wallCount = 0;          // the shot record's kickWallCount
    bool wallRound = false;     // the turn had a wall spot
    int wallStandingAfter = 0;  // wall elements standing when the outcome came
    HeadlessModels::ShotResult result{};

    bool operator==(const ShotLogEntry&) const = default;
    std::string ToString() const;
};

struct HeadlessMatchOptions {
    std::uint32_t seed = 1;
    HeadlessModels::GameModeType mode = HeadlessModels::GameModeType::FreeKicks;
    std::string league = "League_1";
    // The local player's career points: above the bot's rating-table limit the bot imitates the playstyle.
    std::int64_t careerPoints = 60;
    bool playLocalTurns = true;
    std::optional<float> savePhase = 0.6f;  // none: the save circles are never tapped
    std::string localCharacter = "Fox_Hybrid";
    std::string botCharacter = "Female_Human";
    bool withPlaystyle = true;
    // The local player's loadout stats.
    std::map<HeadlessModels::CharacterStatEnum, std::int32_t> localStats = {
        {HeadlessModels::CharacterStatEnum::Power, 70},
        {HeadlessModels::CharacterStatEnum::Accuracy, 65},
        {HeadlessModels::CharacterStatEnum::Curvature, 50}};
    // Changes the find-match reply before the match is built from it (the bot's stats, its playstyle).
    std::function<void(HeadlessModels::FindMatchResponse&)> opponent = {};
};

// The meta game as the match reaches it: the loadout, and the reports kept as their wire JSON.
class RecordingMatchLinks : public MatchMetaLinks {
public:
    std::shared_ptr<const LoadoutModel> loadout;
    std::map<CharacterStatEnum, std::int32_t> totalStats;
    std::vector<std::string> leagueReports;
    std::vector<std::string> tournamentReports;
    std::vector<std::string> forfeitReports;
    int tournamentForfeits = 0;
    bool introDue = false;                // the tutorial manager still wants the intro match
    std::vector<std::int32_t> ftueSteps;  // the coach's ended steps

    bool HubExists() const override { return true; }
    bool ShouldPlayIntroMatch() const override { return introDue; }
    void GameplayFtueStepEvent(std::int32_t step) override { ftueSteps.push_back(step); }
    std::shared_ptr<const LoadoutModel> CurrentLoadout() const override { return loadout; }
    std::map<CharacterStatEnum, std::int32_t> GetTotalStats() const override { return totalStats; }
    void OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override;
    void ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) override;
    void OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override;
    void ForfeitTournamentMatch() override { ++tournamentForfeits; }
};

std::string ReadContentFile(const std::string& relative);

template <class T>
T ReadContentRecord(const std::string& relative) {
    T record{};
    std::string error;
    if (!json::Read(ReadContentFile(relative), record, &error))
        throw std::runtime_error("fixture " + relative + ": " + error);
    return record;
}

// The shared parts of every headless match, made once per process: scene builders, the fixtures.
void RegisterHeadlessScenes();
std::shared_ptr<const HeadlessModels::PublicGameConfig> HeadlessConfig();
std::shared_ptr<const HeadlessModels::CharacterPlaystyleProfile> HeadlessPlaystyle();
std::shared_ptr<const CharacterData> HeadlessCharacters();

// One match: built by the constructor up to the hand-over, played by the Run calls. Everything it
// installs is put back by the destructor.
class HeadlessMatch {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessMatch(HeadlessMatchOptions options = {});
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // The arena, the scene, the hand-over, the scripted player: true once the initialiser holds the model.
    bool Load();

    // Plays until the game-finished event (or the frame budget runs out); true when it came.
    bool RunToEnd(int maxFrames = 60 * 60 * 30) {
        return harness_.StepUntil([this] { return gameFinished > 0; }, maxFrames);
    }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60 * 5) {
        return harness_.StepUntil(condition, maxFrames);
    }

    engine::testing::Harness& harness() { return harness_; }
    static KickControllerFreeKicks* Kick();
    static WallController* Wall();
    // Game seconds since the harness started.
    double Now() { return harness_.clock().Seconds(); }
    RecordingMatchLinks& links() { return *links_; }
    test_support::FakeOnlineSession& session() { return session_; }
    const HeadlessMatchOptions& options() const { return options_; }

    std::shared_ptr<FreeKicksGameModeData> match;
    engine::Ref<ScriptedPlayer> scripted;
    std::vector<ShotLogEntry> shots;
    std::vector<std::shared_ptr<KickEventData>> shotRecords;
    int gameFinished = 0;

private:
    std::shared_ptr<FreeKicksGameModeData> MakeModel();
    void Log(const ShotResultData& shot);

    HeadlessMatchOptions options_;
    engine::testing::Harness harness_;
    test_support::FakeOnlineSession session_;
    std::shared_ptr<RecordingMatchLinks> links_ = std::make_shared<RecordingMatchLinks>();
    SceneTransitionManager* transitions_ = nullptr;
    SceneTransitionOwnershipHandler* handOver_ = nullptr;
};

}  // namespace test_support
