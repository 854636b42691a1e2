/*
 * Fills a card for an amount of bags: it looks up the bag's bundle in the configuration, then sets
 * the title, the count, the frame and the picture tile in turn. A failed lookup or an absent label
 * does not stop the later steps, so the rest of the card is still filled.
 */
#include "frame/ui/rewards/BagCardUI.h"

#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/BagShopUi.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

namespace {

// Without a localization manager the id comes back in brackets, so "bag" gives "[bag]" instead of
// an empty title.
std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

}  // namespace

void BagCardUI::LoadCurrencyValue(const CurrencyValue& currencyValue, const std::optional<Options>& options) {
    // Of the options, this card reads only showFrame.
    const Options settings = options.value_or(Options{});
    // Held to the end of the method, because bundle and details are plain pointers obtained
    // through this configuration.
    const auto config = IRewardDataSource::Config();
    const auto* bundle = RewardConfigLookup::FindBundle(config.get(), currencyValue.id);
    const auto* details = bundle ? bundle->details.get() : nullptr;

    if (details == nullptr) {
        engine::Log::Warning("BagCardUI: no bag bundle with details for '" + currencyValue.id + "'");
    } else if (CurrencyAndIconUI* label = title.Get()) {
        if (!details->displayNameLocalizationId.empty()) {
            label->SetText(ToDisplayUpper(Text(details->displayNameLocalizationId)));
        } else {
            // With no localization id, displayName is taken as a rarity and mapped to its text id.
            // Without a data source it serves as the text id itself.
            const IRewardDataSource* data = IRewardDataSource::Instance();
            label->SetTextId(data ? data->GetRarityTextId(details->displayName) : details->displayName);
        }
    }

    // A count of 3 shows "x3" and asks for the frame's bottom bar; 1 or less hides the amount and
    // the bar.
    const bool several = currencyValue.value > 1;
    if (several) {
        ShowAmount(currencyValue.value);
    } else if (engine::GameObject* container = amountContainer.Get()) {
        container->SetActive(false);
    }
    SelectFrame(FrameColor::Grey, several, settings.showFrame);

    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (registry == nullptr) return;
    if (engine::GameObject* tile = SpawnContent(registry->GetBagUIPrefab())) {
        if (auto* bag = tile->GetComponentInChildren<BagShopUi>(true))
            bag->AssignIcon(registry->GetBagUIIcon(details ? details->icon : std::string()));
    }
}
