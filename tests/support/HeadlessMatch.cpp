/*
 * Runs a whole free-kick match without a display and records what happened. The constructor puts
 * the seed, session, links, templates and callbacks in place and builds the match model; Load then
 * brings up the arena and the game scene and adds a scripted player. From there each shot result
 * arrives through a global callback and becomes a log entry. Much of this state is global to the
 * process, so the destructor has to take it down before another match is set up.
 */
#include "support/HeadlessMatch.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace test_support {

// Writes one line per shot, starting with L for the local player or O for the opponent and then
// the round, so round 2 of the local player begins "L2 spot(". The result is printed as its enum
// number. wallRound and wallStandingAfter are left out, so two lines can match while those fields
// differ.
std::string ShotLogEntry::ToString() const {
    std::ostringstream out;
    out << (local ? "L" : "O") << round << " spot(" << spot.x << "," << spot.z << ") dest(" << destination.x
        << "," << destination.y << ") v" << speed << " keeper" << keeperSaves << " wall" << wallCount
        << " -> " << static_cast<int>(result);
    return out.str();
}

void RecordingMatchLinks::OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    // Stores the report as text at once, so later changes to the match cannot alter what was
    // recorded.
    leagueReports.push_back(json::Write(*MatchReports::GetLeagueRequest(*match)));
}
void RecordingMatchLinks::ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) {
    forfeitReports.push_back(json::Write(*MatchReports::GetForfeitRequest(*match)));
}
void RecordingMatchLinks::OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    tournamentReports.push_back(json::Write(*MatchReports::GetMatchData(*match)));
}

// Returns an empty string when the file cannot be opened; no error is raised here. Binary mode
// keeps the line endings as they are in the file.
std::string ReadContentFile(const std::string& relative) {
    std::ifstream file(ContentPaths::Resolve(relative), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void RegisterHeadlessScenes() {
    // The static initializer runs once per process, so creating many matches registers the scenes
    // a single time.
    static const bool registered = [] {
        scenes::RegisterMatchScenes();
        scenes::RegisterArenaScenes();
        return true;
    }();
    (void)registered;
}

std::shared_ptr<const HeadlessModels::PublicGameConfig> HeadlessConfig() {
    // Read on first use and then shared by every match in the process, so treat the record as
    // read-only.
    static const auto config = std::make_shared<const HeadlessModels::PublicGameConfig>(
        ReadContentRecord<HeadlessModels::PublicGameConfig>("fixtures/config.json"));
    return config;
}

std::shared_ptr<const HeadlessModels::CharacterPlaystyleProfile> HeadlessPlaystyle() {
    static const auto playstyle = std::make_shared<const HeadlessModels::CharacterPlaystyleProfile>(
        ReadContentRecord<HeadlessModels::CharacterPlaystyleProfile>("fixtures/playstyle.json"));
    return playstyle;
}

std::shared_ptr<const CharacterData> HeadlessCharacters() {
    static const auto characters = [] {
        std::string error;
        std::optional<CharacterData> data = CharacterData::LoadShipped(error);
        // A throw leaves the static uninitialized, so the next call tries to load again instead of
        // returning null.
        if (!data) throw std::runtime_error("characters: " + error);
        return std::make_shared<const CharacterData>(std::move(*data));
    }();
    return characters;
}

HeadlessMatch::HeadlessMatch(HeadlessMatchOptions options) : options_(std::move(options)), harness_(kFrame) {
    engine::Device::SetScreenSize(1080, 1920);
    RegisterHeadlessScenes();
    // Installed before anything below can draw from MatchRandom, MakeModel included, so that a
    // seed governs the match from the start.
    MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(options_.seed));

    auto profile = session_.LogIn();
    profile->gameProfile->playerProfile.name = "Local";
    profile->gameProfile->arenaProfile.careerPoints = options_.careerPoints;
    profile->gameProfile->arenaProfile.skillRating = 1180;
    HeadlessModels::CharacterSave save;
    save.charId = options_.localCharacter;
    profile->gameProfile->charactersProfile.charactersDict.insert_or_assign(options_.localCharacter, save);
    // The cast only fits the session's non-const field. The object is still the shared one from
    // HeadlessConfig, and a write through session_.config would reach other matches.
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
    // Kept inactive while components are added and their data is filled in, so none of them
    // becomes active without its characters or environment.
    persistent->SetActive(false);
    auto* loader = persistent->AddComponent<CharacterLoadingManager>();
    loader->characterData = HeadlessCharacters();
    transitions_ = persistent->AddComponent<SceneTransitionManager>();
    std::optional<EnvironmentConfig> environment = EnvironmentConfig::LoadShipped();
    if (!environment) throw std::runtime_error("the shipped environment cannot be read");
    // Registers each arena under its own asset name, so a load by that name finds it. This has to
    // come before the environment is moved from below.
    for (const ArenaData& arena : environment->arenas)
        catalogue.RegisterScene(arena.arenaAsset, arena.arenaAsset);
    transitions_->environment = std::make_shared<const EnvironmentConfig>(std::move(*environment));
    handOver_ = persistent->AddComponent<SceneTransitionOwnershipHandler>();
    persistent->SetActive(true);
    // The loader and the transition components must survive the scene loads that Load starts.
    engine::DontDestroyOnLoad(persistent);

    // Keyed by this, so the destructor can name the same registration without keeping the lambda.
    GameplayCallbacks::OnShotResult.Register(DelegateCallback<const ShotResultData&>::Keyed(
        this, [this](const ShotResultData& shot) { Log(shot); }));
    GlobalCallbacks::OnGameFinished.Register(
        EmptyVoidDelegate::Callback::Keyed(this, [this] { ++gameFinished; }));

    match = MakeModel();
}

HeadlessMatch::~HeadlessMatch() {
    // Only the key matters here, which is why the body is empty. Without this step the callback
    // would keep a pointer to a destroyed match.
    GameplayCallbacks::OnShotResult.Unregister(
        DelegateCallback<const ShotResultData&>::Keyed(this, [](const ShotResultData&) {}));
    GlobalCallbacks::OnGameFinished.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    MatchMetaLinks::Install(nullptr);
    GameFlowLinks::Install(nullptr);
    MatchRandom::SetSeedSource(nullptr);
    engine::Templates::ClearForTesting();
    engine::Device::ResetForTesting();
}
// Works in stages, each with a limit of 600 steps, and returns false at the first one that runs
// out. After false, the later stages have not been completed and the match is not ready to play.
bool HeadlessMatch::Load() {
    transitions_->LoadArenaInBackground(match, 0.0f);
    if (!harness_.StepUntil([this] { return transitions_->ArenaLoadingState() == ArenaLoadingState::Loaded; },
                            600))
        return false;
    // Additive, so the arena loaded in the first stage stays in place beside the game scene.
    engine::AsyncOperationPtr loading =
        engine::SceneManager::LoadSceneAsync("Game", engine::LoadSceneMode::Additive);
    if (!harness_.StepUntil([&] { return loading->isDone(); }, 600)) return false;
    handOver_->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
    auto* player = engine::GameObject::Create("ScriptedPlayer");
    // Inactive until the seed and options are set, so the scripted player does not start with
    // default values.
    player->SetActive(false);
    scripted = player->AddComponent<ScriptedPlayer>();
    // Derives the player's own seed from the match seed, so the two do not start from the same
    // number: 0 gives 17 and 1 gives 2654435778.
    scripted->seed = options_.seed * 2654435761u + 17u;
    scripted->playLocalTurns = options_.playLocalTurns;
    scripted->savePhase = options_.savePhase;
    player->SetActive(true);
    return harness_.StepUntil(
        [] { return Initialiser::instance() != nullptr && Initialiser::instance()->IsInitialzed(); }, 600);
}

// Null when there is no initialiser yet or when the active controller is of another type, so
// callers have to check.
KickControllerFreeKicks* HeadlessMatch::Kick() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser ? dynamic_cast<KickControllerFreeKicks*>(initialiser->activeKickController.Get())
                       : nullptr;
}
WallController* HeadlessMatch::Wall() {
    KickControllerFreeKicks* kick = Kick();
    return kick ? kick->wallController.Get() : nullptr;
}
std::shared_ptr<FreeKicksGameModeData> HeadlessMatch::MakeModel() {
    // Only FreeKicks mode carries a league; in other modes options_.league is ignored and the
    // model gets none.
    const bool league = options_.mode == HeadlessModels::GameModeType::FreeKicks;
    auto model = std::make_shared<FreeKicksGameModeData>(
        options_.mode, league ? std::optional<std::string>(options_.league) : std::nullopt);
    {
        // Builds the opponent as a server reply and loads it through
        // LoadOpponentFromServerResponse, so the model is filled by that method and not field by
        // field.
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
        // The test's hook runs after the defaults and before loading, so it can replace any of
        // them, including matchId, which is copied to the model below. The playstyle above is a
        // copy, so editing it here does not change the shared record.
        if (options_.opponent) options_.opponent(reply);
        model->LoadOpponentFromServerResponse(&reply);
        model->ServerMatchId = reply.matchId;
    }
    // Comes after the constructor has installed the seed source.
    model->SetRandomFirstPlayer();
    return model;
}

void HeadlessMatch::Log(const ShotResultData& shot) {
    ShotLogEntry entry;
    entry.local = shot.IsLocalPlayer();
    entry.round = shot.round;
    entry.result = shot.shotResult;
    // A shot without kick data is still logged, with those fields at their defaults, but adds
    // nothing to shotRecords. Five shots with one such case give five entries in shots and four in
    // shotRecords, so the two cannot be matched by index.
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
    // Read from the live wall when the result arrives, whereas wallCount comes from the kick's own
    // data. With no wall controller the default stays.
    if (const WallController* wall = Wall()) entry.wallStandingAfter = wall->GetActiveWallElementsCount();
    shots.push_back(entry);
}

}  // namespace test_support
