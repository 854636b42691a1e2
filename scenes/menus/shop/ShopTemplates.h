#pragma once

namespace engine {
class Transform;
}
class MainMenuUIContainer;

namespace scenes {

// The shop screen with its tabs, tiles and bundle layouts, and the three purchase confirmations.
inline constexpr const char* kShopMenuTemplate = "menu/ShopMenu";
inline constexpr const char* kConfirmBagPurchaseTemplate = "menu/ConfirmBagPurchasePopup";
inline constexpr const char* kConfirmCoinPurchaseTemplate = "menu/ConfirmCoinPurchasePopup";
inline constexpr const char* kConfirmItemPurchaseTemplate = "menu/ConfirmItemPurchasePopup";
// The shortage popups: the currency message, no ad, and the gold and gem offers.
inline constexpr const char* kNotEnoughCurrencyTemplate = "menu/NotEnoughCurrencyPopup";
inline constexpr const char* kAdNotAvailableTemplate = "menu/AdNotAvailablePopup";
inline constexpr const char* kGoldOfferTemplate = "menu/NotEnoughCurrencyBuyPopup";
inline constexpr const char* kGemsOfferTemplate = "menu/NotEnoughGemsBuyPopup";

void RegisterShopTemplates();
// The shop screen among the main screens, and the bundle layouts in the template registry (unless it has
// others).
void BuildShopScreen(MainMenuUIContainer& container, engine::Transform* panels);
// The confirmations above the popup overlay.
void BuildShopPopups(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
