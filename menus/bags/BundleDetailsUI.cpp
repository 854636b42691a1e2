/*
 * Fills a widget with one bundle's name, icon, totals and guaranteed rarity lines, then sizes it
 * to the number of lines. LoadBundle first follows wrapper bundles through Unwrap, so what it
 * shows comes from the bundle at the end of the chain. Texts, icon and totals are set before the
 * old grid lines are replaced, and HeightFor turns the new line count into a height that is
 * stored, applied and returned for the caller's own container.
 */
#include "menus/bags/BundleDetailsUI.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/LayoutRebuilder.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "online/ProfileHelpers/BundleExtensions.h"

using Online::Server::Models::BundleItemType;
using Online::Server::Models::BundleModel;

namespace {

// A wrapper holds exactly one item and that item is a bundle; a bundle lying beside other items
// counts as content. Null also comes back when the referenced id is not configured, which ends the
// chain at the wrapper itself.
const BundleModel* InnerBundle(const BundleModel& bundle) {
    if (bundle.items.size() != 1 || bundle.items.front().type != BundleItemType::Bundle) return nullptr;
    const auto config = IRewardDataSource::Config();
    return RewardConfigLookup::FindBundle(config.get(), bundle.items.front().referenceId);
}

std::string RarityBagName(const std::string& displayName) {
    if (displayName == "Common") return LocalizationManager::Text("RARITY_COMMON");
    if (displayName == "Rare") return LocalizationManager::Text("RARITY_RARE");
    if (displayName == "Epic") return LocalizationManager::Text("RARITY_EPIC");
    if (displayName == "Legendary") return LocalizationManager::Text("RARITY_LEGENDARY");
    return displayName;
}

void ShowSubtitle(engine::Label* subtitle, const std::string& text, bool shown) {
    if (subtitle == nullptr) return;
    subtitle->SetText(text);
    subtitle->gameObject()->SetActive(shown);
}

}  // namespace

const BundleModel& BundleDetailsUI::Unwrap(const BundleModel& bundleModel) {
    const BundleModel* current = &bundleModel;
    std::set<std::string> seen{current->id};
    for (int depth = 0;; ++depth) {
        const BundleModel* inner = InnerBundle(*current);
        if (inner == nullptr) return *current;
        // Either stop keeps the last good bundle. If A wraps B and B wraps A, inserting A fails at
        // depth 1 and B is shown; a chain of new ids takes its steps at depths 0 to 7 and stops at
        // 8.
        if (depth >= maxUnwrapDepth || !seen.insert(inner->id).second) {
            engine::Log::Error("BundleDetailsUI: the bundle \"" + bundleModel.id +
                               "\" wraps itself or nests too deep; showing \"" + current->id + "\"");
            return *current;
        }
        current = inner;
    }
}

float BundleDetailsUI::HeightFor(int rarityLines) {
    if (rarityLines <= 0) return baseHeight;
    // Rounds up to whole rows of four: 5 lines give (5 + 3) / 4 = 2 rows, so 1050 + 100 + 2 * 240
    // = 1630, while 4 lines fit one row and give 1390.
    const int rows = (rarityLines + columns - 1) / columns;
    return baseHeight + hasGuaranteedHeight + static_cast<float>(rows) * extraHeightPerRow;
}

float BundleDetailsUI::LoadBundle(const BundleModel& bundleModel) {
    const BundleModel& bundle = Unwrap(bundleModel);
    engine::Label* subtitle = bundleSubtitle.Get();
    if (const auto& details = bundle.details) {
        std::string name;
        if (details->displayNameLocalizationId.empty()) {
            name = RarityBagName(details->displayName);
            if (subtitle != nullptr) subtitle->gameObject()->SetActive(false);
        } else {
            name = LocalizationManager::Text(details->displayNameLocalizationId) + " " +
                   LocalizationManager::Text("STRING_BAG");
            ShowSubtitle(subtitle, LocalizationManager::Text(details->subtitleLocaleId), true);
        }
        if (engine::Label* label = bundleName.Get()) label->SetText(name);
    } else {
        if (engine::Label* label = bundleName.Get()) label->SetText("");
        ShowSubtitle(subtitle, "", false);
    }
    if (BundleItemDetails* total = totalDetails.Get()) total->LoadBundle(bundle);

    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    const BagUIRefs* refs = bagUIRefs ? bagUIRefs.get() : (registry ? registry->bagUIPrefabs.get() : nullptr);
    if (engine::Image* icon = bundleIcon.Get(); icon && refs)
        icon->SetSprite(refs->GetBagIcon(bundle.details ? bundle.details->icon : std::string()));

    engine::RectTransform* grid = gridContainer.Get();
    if (grid != nullptr)
        for (int i = grid->childCount() - 1; i >= 0; --i) engine::Destroy(grid->GetChild(i)->gameObject());
    const auto config = IRewardDataSource::Config();
    auto guaranteed = BundleExtensions::GetGuaranteedItemCount(&bundle, config.get());
    // Removed before counting, so a bag that guarantees just this rarity gets no lines, a hidden
    // block and the base height.
    guaranteed.erase(lowestRarity);
    int lines = 0;
    for (const auto& [rarityId, range] : guaranteed) {
        ++lines;
        // The line is counted before this check, so the height follows the data even when the grid
        // or the template is missing.
        if (grid == nullptr || itemDetailsPrefab.empty()) continue;
        engine::GameObject* go = engine::Templates::Instantiate(itemDetailsPrefab, grid);
        BundleItemDetails* line = go ? go->GetComponentInChildren<BundleItemDetails>(true) : nullptr;
        if (line != nullptr) line->LoadItem(rarityId, range);
    }
    if (engine::GameObject* block = guaranteedItemsContainer.Get()) block->SetActive(lines > 0);
    height = HeightFor(lines);
    if (engine::RectTransform* rect = heightContainer.Get()) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    return height;
}
