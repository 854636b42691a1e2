// The client's endpoint operations for shop.
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Shop ----

engine::Task<AsyncResponse<AzureSdk::GetShopResult>> AzureSdk::GetShopAsync(
    std::shared_ptr<GetShopRequest> request) {
    // A shop reply carries a user profile next to its own data, so the member pointer names that
    // field for the helper.
    return ExecuteReplyProfileRequest(getShopRequest, std::move(request), &GetShopResult::userProfile);
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseItemWithAdAsync(
    std::shared_ptr<PurchaseShopItemWithAdRequest> request) {
    // The four purchases share this helper and the ShopItemAdded reply; they differ in endpoint
    // and request type.
    return ExecuteShopRequest(purchaseItemWithAdRequest, std::move(request));
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseItemWithInGameItemAsync(
    std::shared_ptr<ShopItemGenericRequest> request) {
    // Takes the same request type as PurchaseFreeItemAsync, so the compiler cannot tell a mix-up
    // of the two; the endpoint object decides which purchase is made.
    return ExecuteShopRequest(purchaseItemWithInGameItemRequest, std::move(request));
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseCoinsGemsConversionAsync(
    std::shared_ptr<PurchaseCoinsGemsConversionRequest> request) {
    return ExecuteShopRequest(purchaseCoinsGemsConversionRequest, std::move(request));
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseFreeItemAsync(
    std::shared_ptr<ShopItemGenericRequest> request) {
    return ExecuteShopRequest(purchaseFreeItemRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::CoinsGemsConversionResponse>> AzureSdk::GetCoinsGemsConversionAsync(
    std::shared_ptr<CoinsGemsConversionRequest> request) {
    // A query, not a purchase: it uses the plain helper and names no profile field in its reply.
    return ExecuteRequest(getCoinsGemsConversionRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ItemBoughtLastResponse>> AzureSdk::GetItemBoughtLastAsync(
    std::shared_ptr<ShopItemGenericRequest> request) {
    // The request type is that of two purchases, but this call goes through the plain helper and
    // not the shop one.
    return ExecuteRequest(getItemBoughtLastRequest, std::move(request));
}
