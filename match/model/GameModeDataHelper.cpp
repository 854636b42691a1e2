/*
 * Builds the PlayerData of both sides of a match. The local side starts from the cached profile,
 * through CachedProfile and ProfilePlayer; the loadout then adds character, ball and stats, while
 * the intro adds only a fixed character. The opponent is read from a find-match reply, where a bot
 * brings its stats ready-made and a human's are summed from character and gear. Missing required
 * data raises std::runtime_error, so a builder that returns hands back a non-null player.
 */
#include "match/model/GameModeDataHelper.h"

#include <stdexcept>

#include "match/MatchMetaLinks.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/ProfileHelpers/SaturatingInt32.h"
#include "online/models/BagRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"

namespace {

namespace Models = Online::Server::Models;

// The stats summed for a human opponent; one left out here would be absent from the resulting map.
constexpr Models::CharacterStatEnum kStats[] = {Models::CharacterStatEnum::Power,
                                                Models::CharacterStatEnum::Accuracy,
                                                Models::CharacterStatEnum::Curvature};

// The cached profile with its game part, or the exception every local-player builder raises.
const Models::UserProfile& CachedProfile(std::shared_ptr<const Models::UserProfile>& holder) {
    const IOnlineSession* session = IOnlineSession::Instance();
    // The caller's holder shares ownership of the profile, so the returned reference stays valid
    // while the holder lives, even if the session replaces its cached profile. A missing session
    // and a missing profile end in the same exception below.
    holder = session ? session->UserProfile() : nullptr;
    if (!holder || !holder->gameProfile) throw std::runtime_error("AzureSdk missing user profile!");
    return *holder;
}

// Reads gameProfile without a check, relying on CachedProfile having verified it. Character, ball
// and stats are left to the caller.
std::shared_ptr<PlayerData> ProfilePlayer(const Models::UserProfile& profile) {
    auto player = std::make_shared<PlayerData>();
    player->azureId = profile.azure_id;
    player->name = profile.gameProfile->playerProfile.name;
    player->skillRating = profile.gameProfile->arenaProfile.skillRating;
    player->isLocalPlayer = true;
    return player;
}

}  // namespace

std::shared_ptr<PlayerData> GameModeDataHelper::GetLocalPlayer() {
    std::shared_ptr<const Models::UserProfile> holder;
    const Models::UserProfile& profile = CachedProfile(holder);
    const MatchMetaLinks& meta = MatchMetaLinks::Current();
    const std::shared_ptr<const Models::LoadoutModel> loadout = meta.CurrentLoadout();
    // Without the loadout manager there is no character to play; the menus never start a match then.
    if (!loadout) throw std::runtime_error("Missing loadout");
    if (!profile.gameProfile->charactersProfile.charactersDict.contains(loadout->characterId))
        throw std::runtime_error("Missing character " + loadout->characterId);

    std::shared_ptr<PlayerData> player = ProfilePlayer(profile);
    player->characterId = loadout->characterId;
    player->ballId = loadout->ballId;
    player->stats = meta.GetTotalStats();
    return player;
}

std::shared_ptr<PlayerData> GameModeDataHelper::GetIntroPlayer() {
    std::shared_ptr<const Models::UserProfile> holder;
    std::shared_ptr<PlayerData> player = ProfilePlayer(CachedProfile(holder));
    player->characterId = IntroCharacterId;
    return player;
}

std::shared_ptr<PlayerData> GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(
    const FindMatchResponse* response, const PublicGameConfig* configuration) {
    if (response == nullptr) throw std::runtime_error("Recevied AzureSDK result but missing response!");

    auto player = std::make_shared<PlayerData>();
    // A bot's name is taken as it is, even when empty; a human's missing or empty name becomes
    // "Unknown".
    if (response->botModel)
        player->name = response->botModel->name;
    else if (response->playerProfile && !response->playerProfile->name.empty())
        player->name = response->playerProfile->name;
    else
        player->name = "Unknown";
    player->azureId = response->playerId;
    player->skillRating = response->opponentSkillRating;
    player->isLocalPlayer = false;

    // The bot branch returns by itself, so a bot reply needs neither character nor gear, and the
    // configuration is not consulted for it.
    if (const auto& bot = response->botModel) {
        // A bot without stats is a match without character stats.
        if (!bot->stats) throw std::runtime_error("Received match without characters stats!");
        player->characterId = bot->characterId;
        player->stats = {{Models::CharacterStatEnum::Power, bot->stats->power},
                         {Models::CharacterStatEnum::Accuracy, bot->stats->accuracy},
                         {Models::CharacterStatEnum::Curvature, bot->stats->curvature}};
        player->ballId = StarterBallId;
        player->botId = bot->id;
        // Without targeting data, accuracyData keeps the value PlayerData starts with.
        if (bot->targeting) player->accuracyData = *bot->targeting;
        return player;
    }
    if (!response->character) throw std::runtime_error("Received match without characters stats!");

    player->characterId = response->character->charId;
    // List order decides the ball: with a non-ball followed by balls B and C, the loop stops at B.
    // Items whose model lookup gives null are skipped, and without any ball ballId stays as
    // constructed.
    for (const Models::GearSave& gear : response->gear) {
        const Models::GearModel* model = GearSaveExtensions::GetGearModel(&gear, configuration);
        if (model != nullptr && model->type == Models::GearType::Ball) {
            player->ballId = gear.gearId;
            break;
        }
    }
    // The character was checked above, which matters because the stats function passes its pointer
    // on unchecked.
    player->stats = GetPlayerStatsFromMathResponse(*response, configuration);
    if (response->playerProfile && response->playerProfile->accuracyData)
        player->accuracyData = *response->playerProfile->accuracyData;
    return player;
}

PlayerData::StatsMap GameModeDataHelper::GetPlayerStatsFromMathResponse(
    const FindMatchResponse& response, const PublicGameConfig* configuration) {
    PlayerData::StatsMap stats;
    for (const Models::CharacterStatEnum stat : kStats) {
        std::int32_t value =
            CharacterSaveExtensions::GetStatValue(response.character.get(), stat, configuration);
        // All gear counts towards the sum, including a second ball that did not become ballId. A
        // character value of 40 with gear values 5 and 3 gives 48.
        for (const Models::GearSave& gear : response.gear)
            value = SaturatingInt32::Add(value, GearSaveExtensions::GetStatValue(&gear, stat, configuration));
        stats[stat] = value;
    }
    return stats;
}
