#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "frame/services/IRewardedAds.h"
#include "online/models/ResultCodes.h"
#include "online/models/ShopRecords.h"

// Whether a purchase may start (PurchaseManager::CanPurchaseResult). Its member name is shown to the player.
enum class CanPurchaseResult : std::int32_t {
    True = 0,
    NotEnoughCurrency = 1,
    AdNotAvailable = 2,
    InvalidPurchaseType = 3,
};

// The member's name as written above; "Unknown" for a number that is not a member.
const char* CanPurchaseResultName(CanPurchaseResult result);

// Why a store declined a purchase (the store's own reasons). The shop reports a purchase the player called
// off, by closing its confirmation or the ad before its reward, as UserCancelled.
enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

// The member's name as written above; "Unknown" for a number that is not a member.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

// How one asked-for purchase ended (PurchaseManager::LocalPurchaseFinished), the payload of
// GlobalCallbacks::OnShopItemPurchasedFinished. `success` is the local step's outcome (claim, currency check,
// ad) and is left as it was after the server answers; every server refusal sets `error`, so a listener
// counts a purchase as made only when `success` is true and `error` is unset.
class LocalPurchaseFinished {
public:
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> shopItem;
    bool success = false;
    std::optional<WatchRewardedAdResult> watchAdResult;
    std::optional<PurchaseFailureReason> failureReason;
    std::optional<Online::Server::CustomResultCode> error;
    std::optional<CanPurchaseResult> canPurchaseResult;

    bool Granted() const { return success && !error; }
};
