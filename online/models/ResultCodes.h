#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/json/Json.h"

namespace Online::Server {

// The one list of result codes: the server's, and the client's own for failures without a server reply.
enum class CustomResultCode : std::int32_t {
    NoError = 0,
    InvalidPayload = 1001,
    Timeout = 1002,
    DbOperationFailed = 1011,
    ProfileCreationFailed = 1021,
    ProfileSaveFailed = 1021,
    InvalidUserName = 1022,
    InvalidCharacterId = 1023,
    InvalidGearId = 1024,
    InvalidBagId = 1025,
    InvalidCurrencyId = 1026,
    InvalidLanguage = 1027,
    NotAuthorized = 1031,
    TooManyRequests = 1032,
    InvalidToken = 1041,
    InvalidCohort = 1042,
    NullUserProfile = 1051,
    DeletedUserProfile = 1052,
    MissingDbEntry = 1061,
    InvalidLeagueId = 1100,
    CareerScoreNotHighEnough = 1105,
    LeagueScoreNotHighEnough = 1106,
    LeagueRewardAlreadyClaimed = 1107,
    SnsLinkedToAnotherUserProfile = 2000,
    UserProfileAlreadyLinkedToSns = 2001,
    GameLogicError = 3001,
    ServerMaintenance = 4001,
    UserBanned = 4002,
    UserOutOfSync = 4003,
    CacheStillLoadingOnServerInstance = 4005,
    ServerIsShuttingDown = 4006,
    UpdateRequired = 4010,
    InvalidBundleId = 5001,
    ValidatePurchaseFailed = 5002,
    PurchaseCapReached = 5003,
    ShopItemExpired = 5004,
    AlreadyPurchasingItem = 5005,
    InvalidShopItemId = 5101,
    InvalidPurchaseTypeForShopItem = 5102,
    NotEnoughCurrency = 5103,
    AlreadyAtMaxLevel = 5104,
    InvalidCharacterLevel = 5105,
    FreeBagSlotsFull = 5501,
    BagSlotsFull = 5502,
    BagUnlockNotReady = 5503,
    BagUnlockAlreadyStarted = 5504,
    BagUnlockQueueFull = 5505,
    InvalidArenaRewardId = 5506,
    ArenaRewardAlreadyClaimed = 5507,
    InvalidLoadoutIndex = 5601,
    LoadoutIsLocked = 5602,
    PlayerNotFoundInMatch = 6001,
    FailedToIncrementLeaderboard = 6002,
    InvalidOpponent = 6003,
    NoMissionsAvailable = 6200,
    MissionMissmatchId = 6210,
    CannotClaimTask = 6220,
    InvalidTournament = 7001,
    TournamentMatchInProgress = 7002,
    NoMatchFound = 7003,
    InvalidGroup = 7004,
    ArenaLevelTooLow = 7005,
    InvalidRound = 7006,
    InvalidMissionId = 8001,
    InvalidMissionTaskId = 8002,
    InvalidMissionRewardId = 8003,
    GenericError = 8999,
    ConnectionError = 9100,
    CriticalUnrecoverableError = 9999,
};

// The member's name as written above ("NotEnoughCurrency"); the first name of a shared number; "Unknown"
// for a number that is not a code.
const char* CustomResultCodeName(CustomResultCode code);

}  // namespace Online::Server

namespace Online::Server::Models {

// The server's error record ("c", "e"); the other members are the client's own.
struct EndpointError {
    Online::Server::CustomResultCode code = Online::Server::CustomResultCode::NoError;  // "c"
    std::string message;                                                                // "e"
    std::string exception;  // client side: the failure's text, when there was one
    std::int64_t httpCode = 0;
    std::string stacktrace;
    std::shared_ptr<EndpointError> InnerError;

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
