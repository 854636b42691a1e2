/*
 * Builds the short text of a debug buy button from an item's purchase type. Only the in-game kind
 * needs the configuration, which helps turn its cost bundle into one amount and currency id; that
 * text is then stripped of its prefix and put in capitals.
 */
#include "online/ProfileHelpers/ShopItemModelExtensions.h"

#include <string_view>

#include "engine/text/CompositeFormat.h"
#include "online/ProfileHelpers/BundleExtensions.h"

using namespace Online::Server::Models;

namespace {

// The search resumes where the text was cut, not at the start. `what` must not be empty, since an
// empty match erases nothing and the loop would never end.
std::string RemoveAll(std::string text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

// Ids are ASCII; other bytes (parts of UTF-8 sequences) stay as they are.
std::string ToUpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

std::string ShopItemModelExtensions::GetDebugBuyButtonLabel(const BaseShopItemModel* item,
                                                            const PublicGameConfig* config) {
    if (item == nullptr) return {};
    switch (item->purchaseType) {
        case BaseShopItemModel::PurchaseType::Free:
            return "Free";
        case BaseShopItemModel::PurchaseType::Ingame: {
            const CurrencyValue cost = BundleExtensions::GetCostBundleCurrencyValue(
                item->inGameCostBundle.get(), config ? config->bundleConfig.get() : nullptr);
            // The prefix is removed before the capitals because the match is case-sensitive: "100
            // Currency_Gold" becomes "100 Gold", then "100 GOLD".
            return ToUpperAscii(RemoveAll(engine::Format("{0} {1}", cost.value, cost.id), "Currency_"));
        }
        case BaseShopItemModel::PurchaseType::Ads:
            return "Watch ad";
        case BaseShopItemModel::PurchaseType::Iap:
            return item->sku ? engine::Format("${0}", item->sku->dollarValue) : std::string();
        // Has no label of its own and leaves the switch for the empty text below.
        case BaseShopItemModel::PurchaseType::CoinsGemsConversion:
            break;
    }
    return {};
}
