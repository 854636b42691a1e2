/*
 * Carries a request from its account id to a reply: WithPlayer loads the player out of the state
 * document, bundles it with the configuration, time and random source into a Turn, refreshes the
 * bag timers, runs the route's rules and stores the player again on success. Rules change the
 * loaded player, which reaches the document through that last step. Refuse supplies the error
 * replies, both here and in the routes.
 */
#include "standin/routes/RouteSupport.h"

#include <memory>

#include "standin/Server.h"
#include "standin/UtcTime.h"
#include "standin/routes/BagTimers.h"

namespace standin::routes {

ApiReply Refuse(CustomResultCode code, std::string_view message) {
    // A code not listed below is answered with 409, so a new code for a malformed request has to
    // be added to the 400 group.
    int status = 409;
    switch (code) {
        case CustomResultCode::InvalidPayload:
        case CustomResultCode::InvalidUserName:
        case CustomResultCode::InvalidCharacterId:
        case CustomResultCode::InvalidGearId:
        case CustomResultCode::InvalidBagId:
        case CustomResultCode::InvalidCurrencyId:
        case CustomResultCode::InvalidLanguage:
        case CustomResultCode::InvalidLeagueId:
        case CustomResultCode::InvalidBundleId:
        case CustomResultCode::InvalidShopItemId:
        case CustomResultCode::InvalidPurchaseTypeForShopItem:
        case CustomResultCode::InvalidArenaRewardId:
        case CustomResultCode::InvalidLoadoutIndex:
        case CustomResultCode::PlayerNotFoundInMatch:
        case CustomResultCode::InvalidOpponent:
        case CustomResultCode::MissionMissmatchId:
        case CustomResultCode::InvalidTournament:
        case CustomResultCode::InvalidGroup:
        case CustomResultCode::InvalidMissionId:
        case CustomResultCode::InvalidMissionTaskId:
        case CustomResultCode::InvalidMissionRewardId:
            status = 400;
            break;
        case CustomResultCode::NullUserProfile:
            status = 404;
            break;
        default:
            break;
    }
    return ApiReply::Error(static_cast<int>(code), message, status);
}

std::string Turn::NewId(std::string_view prefix) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id(prefix);
    for (int word = 0; word < 2; ++word) {
        const std::uint32_t bits = random.NextUInt32();
        // Goes from the highest four bits to the lowest, which keeps leading zeros: 0x2a is
        // written as 0000002a.
        for (int shift = 28; shift >= 0; shift -= 4) id += kDigits[(bits >> shift) & 0xf];
    }
    return id;
}

ApiReply WithPlayer(Server& server, const ApiRequest& request, const TurnRules& rules) {
    // This pointer keeps the configuration alive for the whole call, as the Turn holds only a
    // reference to it.
    const std::shared_ptr<const Online::Server::Models::PublicGameConfig> config = server.gameData().Config();
    State& state = server.state();
    // Read once, so every rule of the request works with the same moment.
    const engine::DateTime now = state.UtcNow();
    return state.Update([&](nlohmann::json& root) -> ApiReply {
        nlohmann::json* account = PlayerData::FindAccount(root, request.accountId);
        if (!account) return Refuse(CustomResultCode::NullUserProfile, "The account has no profile");
        std::string error;
        std::optional<PlayerData> player = PlayerData::Load(*account, &error);
        if (!player)
            return Refuse(CustomResultCode::NullUserProfile, "The stored profile does not read: " + error);
        Turn turn{server,           *player,        *config, now,
                  UnixSeconds(now), state.Random(), root,    Rewards(*config, state.Random())};
        // Runs before the rules so that they see current timers. What it changes in the player is
        // dropped along with the rest on a refusal.
        BagTimers::Refresh(turn);
        ApiReply reply = rules(turn);
        if (reply.status >= 200 && reply.status < 300) {
            // Found again: a rule may have added accounts, which moves the others in memory.
            if (nlohmann::json* same = PlayerData::FindAccount(root, request.accountId))
                *same = player->Document();
        }
        return reply;
    });
}

// Copies the record as it stands, so call it after the rules have made their changes.
std::shared_ptr<Online::Server::Models::UserProfile> ProfileCopy(const PlayerData& player) {
    return std::make_shared<Online::Server::Models::UserProfile>(player.profile);
}

}  // namespace standin::routes
