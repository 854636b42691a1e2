/*
 * Builds one shop section as a grid of tiles with a matching background, a height computed from
 * the item count and an optional refresh countdown. LoadSection does the whole build and stores
 * the section's timer; OnEnable and OnDisable attach and detach WriteTimer as the panel is shown
 * and hidden, with listening_ recording whether it is attached. A section in Single mode, or one
 * without a category entry, returns before anything is changed.
 */
#include "menus/shop/ShopUIPanelTab.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "engine/ui/LayoutRebuilder.h"
#include "frame/localization/LocalizationManager.h"
#include "menus/shop/ShopUIBaseItem.h"

using Online::Server::Models::SectionDisplayMode;

// The row count rounds up: 7 tiles give (7 + 3 - 1) / 3 = 3 rows. Without a grid and with the
// default sizes that makes 500 * 3 + 170 + 35 * 2 = 1740. Spacing counts the gaps between rows,
// and max holds it at zero for an empty list, which is baseHeight tall.
float ShopUIPanelTab::HeightFor(std::size_t itemCount) const {
    const int rows = static_cast<int>((itemCount + tilesPerRow - 1) / tilesPerRow);
    const engine::Transform* container = itemContainer.Get();
    const auto* grid = container ? container->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    const float cell = grid ? grid->cellSize().y : static_cast<float>(rowHeight);
    const float spacing = grid ? grid->spacing().y : static_cast<float>(rowSpacing);
    return cell * static_cast<float>(rows) + static_cast<float>(baseHeight) +
           spacing * static_cast<float>(std::max(rows - 1, 0));
}

void ShopUIPanelTab::LoadSection(const Online::Server::Models::ShopSection& section,
                                 const ShopManager::ShopData& shopData) {
    if (section.displayMode == SectionDisplayMode::Single) return;
    auto list = shopData.categories.find(section.sectionId);
    if (list == shopData.categories.end()) return;
    shopSectionModel = section;

    // Three layout names share the gold background, and a name that matches nothing switches all
    // four backgrounds off.
    const std::string& layout = section.sectionBackgroundLayout;
    const auto set = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (engine::GameObject* g = go.Get()) g->SetActive(on);
    };
    set(goldTabBgGradient, layout == "Gold" || layout == "Coins" || layout == "WatchAd");
    set(gemsTabBgGradient, layout == "Gems");
    set(bagsTabBgGradient, layout == "Bags");
    set(dailyOffersTabBgGradient, layout == "DailyDeals");

    if (engine::Label* label = title.Get())
        label->SetText(LocalizationManager::Text(section.sectionTitleLocalizedId));

    auto* rect = engine::RectTransform::Ensure(gameObject());
    const engine::Vector2 size = rect->sizeDelta();
    // The height comes from the list, so it can be set before the tiles exist. An entry whose tile
    // cannot be created is skipped below but still counts here.
    rect->SetSizeDelta({size.x, HeightFor(list->second.size())});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);

    for (const auto& item : list->second) {
        engine::GameObject* go = engine::Templates::Instantiate(itemPrefab, itemContainer.Get());
        ShopUIBaseItem* tile = go ? go->GetComponent<ShopUIBaseItem>() : nullptr;
        if (tile == nullptr) continue;
        tile->LoadItem(item, nullptr);
        items.emplace_back(tile);
    }

    auto found = shopData.sectionTimers.find(section.sectionId);
    sectionTimer = found == shopData.sectionTimers.end() ? nullptr : found->second;
    if (engine::Label* label = timer.Get()) label->gameObject()->SetActive(sectionTimer != nullptr);
    if (sectionTimer) {
        WriteTimer();
        // OnEnable may already have run while sectionTimer was null and returned without
        // registering, so an active panel calls it again. An inactive panel registers when it is
        // next enabled.
        if (isActiveAndEnabled()) OnEnable();
    }
}

void ShopUIPanelTab::UpdateState() {
    for (const auto& item : items)
        if (ShopUIBaseItem* tile = item.Get()) tile->UpdateState();
}

void ShopUIPanelTab::WriteTimer() {
    engine::Label* label = timer.Get();
    const LocalizationManager* texts = LocalizationManager::instance();
    if (label == nullptr || !sectionTimer) return;
    const std::string left = sectionTimer->GetRemainingSecondsFormatted();
    label->SetText(texts ? texts->GetStringF("SHOP_REFRESH_TIMER", left) : left);
}

// listening_ keeps the registration single, as both the engine and LoadSection can call this.
void ShopUIPanelTab::OnEnable() {
    if (!sectionTimer || listening_) return;
    listening_ = true;
    sectionTimer->OnTimerUpdate.Register(
        Online::Timer::TimerUpdate::Callback::Keyed(this, [this](Online::Timer*) { WriteTimer(); }));
}

// Unregisters by the same key that OnEnable used; the lambda's body plays no part.
void ShopUIPanelTab::OnDisable() {
    if (!sectionTimer || !listening_) return;
    listening_ = false;
    sectionTimer->OnTimerUpdate.Unregister(
        Online::Timer::TimerUpdate::Callback::Keyed(this, [](Online::Timer*) {}));
}
