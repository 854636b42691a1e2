#pragma once

namespace engine {
class AssetCatalogue;
class Transform;
}  // namespace engine
class MainMenuUIContainer;

namespace scenes {

// The bundle details popup with its rarity line, and the triggered offer popups (one per promotion design).
inline constexpr const char* kBundleDetailsPopupTemplate = "menu/BundleDetailsPopup";
inline constexpr const char* kBundleItemLineTemplate = "menu/BundleItemLine";
inline constexpr const char* kOfferTemplatePrefix = "offer/";

void RegisterEconomyDetailsTemplates();
// The offer designs as templates the promotion manager's content set names (address = template name).
void RegisterOfferTemplates(engine::AssetCatalogue& catalogue);
// The popups above the popup overlay.
void BuildEconomyDetailsPopups(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
