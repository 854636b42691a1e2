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
    std::string ToString() const {
        std::ostringstream out;
        out << (local ? "L" : "O") << round << " spot(" << spot.x << "," << spot.z << ") dest("
            << destination.x << "," << destination.y << ") v" << speed << " keeper" << keeperSaves << " wall"
            << wallCount << " -> " << static_cast<int>(result);
        return out.str();
    }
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
    void OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override {
        leagueReports.push_back(json::Write(*MatchReports::GetLeagueRequest(*match)));
    }
    void ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) override {
        forfeitReports.push_back(json::Write(*MatchReports::GetForfeitRequest(*match)));
    }
    void OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override {
        tournamentReports.push_back(json::Write(*MatchReports::GetMatchData(*match)));
    }
    void ForfeitTournamentMatch() override { ++tournamentForfeits; }
};

inline std::string ReadContentFile(const std::string& relative) {
    std::ifstream file(ContentPaths::Resolve(relative), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

template <class T>
T ReadContentRecord(const std::string& relative) {
    T record{};
    std::string error;
    if (!json::Read(ReadContentFile(relative), record, &error))
        throw std::runtime_error("fixture " + relative + ": " + error);
    return record;
}

// The shared parts of every headless match, made once per process: scene builders, the fixtures.
inline void RegisterHeadlessScenes() {
    static const bool registered = [] {
        scenes::RegisterMatchScenes();
        scenes::RegisterArenaScenes();
        return true;
    }();
    (void)registered;
}

inline std::shared_ptr<const HeadlessModels::PublicGameConfig> HeadlessConfig() {
    static const auto config = std::make_shared<const HeadlessModels::PublicGameConfig>(
        ReadContentRecord<HeadlessModels::PublicGameConfig>("fixtures/config.json"));
    return config;
}

inline std::shared_ptr<const HeadlessModels::CharacterPlaystyleProfile> HeadlessPlaystyle() {
    static const auto playstyle = std::make_shared<const HeadlessModels::CharacterPlaystyleProfile>(
        ReadContentRecord<HeadlessModels::CharacterPlaystyleProfile>("fixtures/playstyle.json"));
    return playstyle;
}

inline std::shared_ptr<const CharacterData> HeadlessCharacters() {
    static const auto characters = [] {
        std::string error;
        std::optional<CharacterData> data = CharacterData::LoadShipped(error);
        if (!data) throw std::runtime_error("characters: " + error);
        return std::make_shared<const CharacterData>(std::move(*data));
    }();
    return characters;
}

// One match: built by the constructor up to the hand-over, played by the Run calls. Everything it
// installs is put back by the destructor.
class HeadlessMatch {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessMatch(HeadlessMatchOptions options = {})
        : options_(std::move(options)), harness_(kFrame) {
        engine::Device::SetScreenSize(1080, 1920);
        RegisterHeadlessScenes();
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(options_.seed));

        auto profile = session_.LogIn();
        profile->gameProfile->playerProfile.name = "Local";
        profile->gameProfile->arenaProfile.careerPoints = options_.careerPoints;
        profile->gameProfile->arenaProfile.skillRating = 1180;
        HeadlessModels::CharacterSave save;
        save.charId = options_.localCharacter;
        profile->gameProfile->charactersProfile.charactersDict.insert_or_assign(options_.localCharacter,
                                                                                save);
        session_.config = std::const_pointer_cast<HeadlessModels::PublicGameConfig>(HeadlessConfig());

        auto loadout = std::make_shared<HeadlessModels::LoadoutModel>();
        loadout->characterId = options_.localCharacter;
        loadout->ballId = "Ball_Comet";
        loadout->shoeId = "Item_Gear_Shoe_Starter";
        links_->loadout = loadout;
        links_->totalStats = options_.localStats;
        MatchMetaLinks::Install(links_);
        scenes::GameLinks::Install();

        engine::AssetCatalogue& catalogue = harness_.runtime().Service<engine::AssetCatalogue>();
        scenes::RegisterModelTemplates(catalogue);
        StandInBallGearModels::RegisterTemplate();

        engine::GameObject* persistent = engine::GameObject::Create("Persistent");
        persistent->SetActive(false);
        auto* loader = persistent->AddComponent<CharacterLoadingManager>();
        loader->characterData = HeadlessCharacters();
        transitions_ = persistent->AddComponent<SceneTransitionManager>();
        std::optional<EnvironmentConfig> environment = EnvironmentConfig::LoadShipped();
        if (!environment) throw std::runtime_error("the shipped environment cannot be read");
        for (const ArenaData& arena : environment->arenas)
            catalogue.RegisterScene(arena.arenaAsset, arena.arenaAsset);
        transitions_->environment = std::make_shared<const EnvironmentConfig>(std::move(*environment));
        handOver_ = persistent->AddComponent<SceneTransitionOwnershipHandler>();
        persistent->SetActive(true);
        engine::DontDestroyOnLoad(persistent);

        GameplayCallbacks::OnShotResult.Register(DelegateCallback<const ShotResultData&>::Keyed(
            this, [this](const ShotResultData& shot) { Log(shot); }));
        GlobalCallbacks::OnGameFinished.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++gameFinished; }));

        match = MakeModel();
    }

    ~HeadlessMatch() {
        GameplayCallbacks::OnShotResult.Unregister(
            DelegateCallback<const ShotResultData&>::Keyed(this, [](const ShotResultData&) {}));
        GlobalCallbacks::OnGameFinished.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        MatchMetaLinks::Install(nullptr);
        GameFlowLinks::Install(nullptr);
        MatchRandom::SetSeedSource(nullptr);
        engine::Templates::ClearForTesting();
        engine::Device::ResetForTesting();
    }
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // The arena, the scene, the hand-over, the scripted player: true once the initialiser holds the model.
    bool Load() {
        transitions_->LoadArenaInBackground(match, 0.0f);
        if (!harness_.StepUntil(
                [this] { return transitions_->ArenaLoadingState() == ArenaLoadingState::Loaded; }, 600))
            return false;
        engine::AsyncOperationPtr loading =
            engine::SceneManager::LoadSceneAsync("Game", engine::LoadSceneMode::Additive);
        if (!harness_.StepUntil([&] { return loading->isDone(); }, 600)) return false;
        handOver_->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
        auto* player = engine::GameObject::Create("ScriptedPlayer");
        player->SetActive(false);
        scripted = player->AddComponent<ScriptedPlayer>();
        scripted->seed = options_.seed * 2654435761u + 17u;
        scripted->playLocalTurns = options_.playLocalTurns;
        scripted->savePhase = options_.savePhase;
        player->SetActive(true);
        return harness_.StepUntil(
            [] { return Initialiser::instance() != nullptr && Initialiser::instance()->IsInitialzed(); },
            600);
    }

    // Plays until the game-finished event (or the frame budget runs out); true when it came.
    bool RunToEnd(int maxFrames = 60 * 60 * 30) {
        return harness_.StepUntil([this] { return gameFinished > 0; }, maxFrames);
    }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60 * 5) {
        return harness_.StepUntil(condition, maxFrames);
    }

    engine::testing::Harness& harness() { return harness_; }
    static KickControllerFreeKicks* Kick() {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser ? dynamic_cast<KickControllerFreeKicks*>(initialiser->activeKickController.Get())
                           : nullptr;
    }
    static WallController* Wall() {
        KickControllerFreeKicks* kick = Kick();
        return kick ? kick->wallController.Get() : nullptr;
    }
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
    std::shared_ptr<FreeKicksGameModeData> MakeModel() {
        const bool league = options_.mode == HeadlessModels::GameModeType::FreeKicks;
        auto model = std::make_shared<FreeKicksGameModeData>(
            options_.mode, league ? std::optional<std::string>(options_.league) : std::nullopt);
        {
            HeadlessModels::FindMatchResponse reply;
            reply.matchId = "match-headless";
            reply.playerId = "srv-player-7";
            reply.opponentSkillRating = 990;
            reply.botModel = std::make_shared<HeadlessModels::BotModel>();
            reply.botModel->id = "bot-7";
            reply.botModel->name = "Robo";
            reply.botModel->characterId = options_.botCharacter;
            reply.botModel->stats = std::make_shared<HeadlessModels::BotModelStats>();
            reply.botModel->stats->power = 55;
            reply.botModel->stats->accuracy = 60;
            reply.botModel->stats->curvature = 40;
            if (options_.withPlaystyle)
                reply.characterPlaystyleProfile =
                    std::make_shared<HeadlessModels::CharacterPlaystyleProfile>(*HeadlessPlaystyle());
            if (options_.opponent) options_.opponent(reply);
            model->LoadOpponentFromServerResponse(&reply);
            model->ServerMatchId = reply.matchId;
        }
        model->SetRandomFirstPlayer();
        return model;
    }

    void Log(const ShotResultData& shot) {
        ShotLogEntry entry;
        entry.local = shot.IsLocalPlayer();
        entry.round = shot.round;
        entry.result = shot.shotResult;
        if (shot.kickEventData) {
            const KickEventData& kick = *shot.kickEventData;
            entry.spot = kick.kickPosition;
            entry.destination = kick.ballDestinationGatePlanePosition;
            entry.speed = kick.Power;
            entry.keeperSaves = kick.GoalkeeperSaved;
            entry.wallCount = kick.kickWallCount;
            entry.wallRound = kick.wallPosition.has_value();
            shotRecords.push_back(shot.kickEventData);
        }
        if (const WallController* wall = Wall()) entry.wallStandingAfter = wall->GetActiveWallElementsCount();
        shots.push_back(entry);
    }

    HeadlessMatchOptions options_;
    engine::testing::Harness harness_;
    test_support::FakeOnlineSession session_;
    std::shared_ptr<RecordingMatchLinks> links_ = std::make_shared<RecordingMatchLinks>();
    SceneTransitionManager* transitions_ = nullptr;
    SceneTransitionOwnershipHandler* handOver_ = nullptr;
};

}  // namespace test_support
