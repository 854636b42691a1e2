/*
 * Turns result codes into printable names and builds the JSON description of the server's error
 * record. The two parts meet in EndpointError: the schema ties its code and message to their wire
 * keys, and that code can then go to the name lookup for a log line. The lookup is a plain switch
 * without state. The schema is created on first use and kept, so neither part needs a setup call
 * or a fixed order of calls.
 */
#include "online/models/ResultCodes.h"

#include "online/json/JsonSchema.h"

namespace Online::Server {

// Each path returns a string literal, so the result is never null, stays valid for the whole run
// and must not be freed. No buffer is shared, so calls from several threads don't disturb each
// other.
const char* CustomResultCodeName(CustomResultCode code) {
    // There is no default label on purpose of checking: compilers that warn about unhandled
    // enumerators can then point out a code that was added to the enum but not here. Without its
    // own case, a new code would still build and come out as "Unknown". The order of the cases
    // doesn't affect the result, since each one returns at once.
    switch (code) {
        // Zero is also the initial code of an EndpointError, so a record that nobody has filled in
        // yet gives this name.
        case CustomResultCode::NoError:
            return "NoError";
        case CustomResultCode::InvalidPayload:
            return "InvalidPayload";
        case CustomResultCode::Timeout:
            return "Timeout";
        case CustomResultCode::DbOperationFailed:
            return "DbOperationFailed";
        // ProfileSaveFailed has the same number, 1021, and the two can't be told apart at run
        // time. A second case for it would be a duplicate label and would not compile, so a failed
        // save is printed under this name too.
        case CustomResultCode::ProfileCreationFailed:
            return "ProfileCreationFailed";
        case CustomResultCode::InvalidUserName:
            return "InvalidUserName";
        case CustomResultCode::InvalidCharacterId:
            return "InvalidCharacterId";
        case CustomResultCode::InvalidGearId:
            return "InvalidGearId";
        case CustomResultCode::InvalidBagId:
            return "InvalidBagId";
        case CustomResultCode::InvalidCurrencyId:
            return "InvalidCurrencyId";
        case CustomResultCode::InvalidLanguage:
            return "InvalidLanguage";
        case CustomResultCode::NotAuthorized:
            return "NotAuthorized";
        case CustomResultCode::TooManyRequests:
            return "TooManyRequests";
        case CustomResultCode::InvalidToken:
            return "InvalidToken";
        case CustomResultCode::InvalidCohort:
            return "InvalidCohort";
        case CustomResultCode::NullUserProfile:
            return "NullUserProfile";
        case CustomResultCode::DeletedUserProfile:
            return "DeletedUserProfile";
        case CustomResultCode::MissingDbEntry:
            return "MissingDbEntry";
        case CustomResultCode::InvalidLeagueId:
            return "InvalidLeagueId";
        case CustomResultCode::CareerScoreNotHighEnough:
            return "CareerScoreNotHighEnough";
        case CustomResultCode::LeagueScoreNotHighEnough:
            return "LeagueScoreNotHighEnough";
        case CustomResultCode::LeagueRewardAlreadyClaimed:
            return "LeagueRewardAlreadyClaimed";
        case CustomResultCode::SnsLinkedToAnotherUserProfile:
            return "SnsLinkedToAnotherUserProfile";
        case CustomResultCode::UserProfileAlreadyLinkedToSns:
            return "UserProfileAlreadyLinkedToSns";
        case CustomResultCode::GameLogicError:
            return "GameLogicError";
        case CustomResultCode::ServerMaintenance:
            return "ServerMaintenance";
        case CustomResultCode::UserBanned:
            return "UserBanned";
        case CustomResultCode::UserOutOfSync:
            return "UserOutOfSync";
        case CustomResultCode::CacheStillLoadingOnServerInstance:
            return "CacheStillLoadingOnServerInstance";
        case CustomResultCode::ServerIsShuttingDown:
            return "ServerIsShuttingDown";
        case CustomResultCode::UpdateRequired:
            return "UpdateRequired";
        case CustomResultCode::InvalidBundleId:
            return "InvalidBundleId";
        case CustomResultCode::ValidatePurchaseFailed:
            return "ValidatePurchaseFailed";
        case CustomResultCode::PurchaseCapReached:
            return "PurchaseCapReached";
        case CustomResultCode::ShopItemExpired:
            return "ShopItemExpired";
        case CustomResultCode::AlreadyPurchasingItem:
            return "AlreadyPurchasingItem";
        case CustomResultCode::InvalidShopItemId:
            return "InvalidShopItemId";
        case CustomResultCode::InvalidPurchaseTypeForShopItem:
            return "InvalidPurchaseTypeForShopItem";
        case CustomResultCode::NotEnoughCurrency:
            return "NotEnoughCurrency";
        case CustomResultCode::AlreadyAtMaxLevel:
            return "AlreadyAtMaxLevel";
        case CustomResultCode::InvalidCharacterLevel:
            return "InvalidCharacterLevel";
        case CustomResultCode::FreeBagSlotsFull:
            return "FreeBagSlotsFull";
        case CustomResultCode::BagSlotsFull:
            return "BagSlotsFull";
        case CustomResultCode::BagUnlockNotReady:
            return "BagUnlockNotReady";
        case CustomResultCode::BagUnlockAlreadyStarted:
            return "BagUnlockAlreadyStarted";
        case CustomResultCode::BagUnlockQueueFull:
            return "BagUnlockQueueFull";
        case CustomResultCode::InvalidArenaRewardId:
            return "InvalidArenaRewardId";
        case CustomResultCode::ArenaRewardAlreadyClaimed:
            return "ArenaRewardAlreadyClaimed";
        case CustomResultCode::InvalidLoadoutIndex:
            return "InvalidLoadoutIndex";
        case CustomResultCode::LoadoutIsLocked:
            return "LoadoutIsLocked";
        case CustomResultCode::PlayerNotFoundInMatch:
            return "PlayerNotFoundInMatch";
        case CustomResultCode::FailedToIncrementLeaderboard:
            return "FailedToIncrementLeaderboard";
        case CustomResultCode::InvalidOpponent:
            return "InvalidOpponent";
        case CustomResultCode::NoMissionsAvailable:
            return "NoMissionsAvailable";
        // The text repeats the enumerator letter for letter, so a name found in a log can be
        // searched for in the code. Renaming one means changing the other.
        case CustomResultCode::MissionMissmatchId:
            return "MissionMissmatchId";
        case CustomResultCode::CannotClaimTask:
            return "CannotClaimTask";
        case CustomResultCode::InvalidTournament:
            return "InvalidTournament";
        case CustomResultCode::TournamentMatchInProgress:
            return "TournamentMatchInProgress";
        case CustomResultCode::NoMatchFound:
            return "NoMatchFound";
        case CustomResultCode::InvalidGroup:
            return "InvalidGroup";
        case CustomResultCode::ArenaLevelTooLow:
            return "ArenaLevelTooLow";
        case CustomResultCode::InvalidRound:
            return "InvalidRound";
        case CustomResultCode::InvalidMissionId:
            return "InvalidMissionId";
        case CustomResultCode::InvalidMissionTaskId:
            return "InvalidMissionTaskId";
        case CustomResultCode::InvalidMissionRewardId:
            return "InvalidMissionRewardId";
        case CustomResultCode::GenericError:
            return "GenericError";
        case CustomResultCode::ConnectionError:
            return "ConnectionError";
        case CustomResultCode::CriticalUnrecoverableError:
            return "CriticalUnrecoverableError";
    }
    // The enum has a fixed 32-bit underlying type, so a variable of it can hold numbers that have
    // no enumerator. For example, 4004 lies between UserOutOfSync (4003) and
    // CacheStillLoadingOnServerInstance (4005), matches no case and ends up here.
    return "Unknown";
}

}  // namespace Online::Server

namespace Online::Server::Models {

// The function-local static is initialized by the first call, and the language makes other threads
// that arrive meanwhile wait for it. This also avoids depending on the initialization order of
// globals in other source files.
const json::Schema& EndpointError::JsonSchema() {
    // Only these two members are mapped. The exception text, HTTP code, stack trace and inner
    // error have no key here, so this schema doesn't carry them. The short keys are the contract
    // with the server: a C++ member can be renamed freely, but a changed key would no longer match
    // the server's record.
    static const json::Schema schema = json::SchemaBuilder<EndpointError>()
                                           .Field("c", &EndpointError::code)
                                           .Field("e", &EndpointError::message)
                                           .Build();
    // Callers share this one object by reference, so its address is the same on each call and the
    // field list isn't rebuilt.
    return schema;
}

}  // namespace Online::Server::Models
