/*
 * Turns the configured gear of one type and the player's saves into a grid of tiles. Init checks
 * the options and hands the type to LoadGearType, which sorts the entries, writes the title and
 * the unlocked count and starts BuildItems. That routine creates the tiles and, a frame later,
 * resets the scroll and may start the tutorial. ScrollToItem works on the grid's children as they
 * stand, so a tile can be found only once BuildItems has made it.
 */
#include "menus/gear/CharacterMenuGearUIPanel.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/gear/CharacterMenuGearItemUI.h"
#include "meta/progress/FTUEManager.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"

std::vector<CharacterMenuGearUIPanel::Entry> CharacterMenuGearUIPanel::SortedItems(
    const Online::Server::Models::PublicGameConfig& config,
    const Online::Server::Models::GameProfile& profile, GearType type) {
    std::vector<Entry> items;
    if (config.gearConfig == nullptr) return items;
    const auto& saves = profile.gearProfile.gearDict;
    for (const auto& [id, model] : config.gearConfig->gearModelsDict) {
        if (model.type != type) continue;
        auto save = saves.find(id);
        if (save == saves.end())
            engine::Log::Warning("CharacterMenuGearUIPanel: no save of " + id + ", listed locked");
        items.emplace_back(save == saves.end() ? std::nullopt : std::optional<GearSave>(save->second), model);
    }
    // Smaller keys come first: -1 puts a starter item ahead of rarity orders from zero up, and
    // INT_MAX doubles as the mark for an unknown rarity that the warning below tests. A starter
    // among items of order 2 and 0 gives keys -1, 2, 0 and the list starter, 0, 2.
    const auto key = [&](const GearModel& model) {
        if (GearSaveExtensions::IsStarterItem(&model, &config)) return -1;
        if (config.rarityConfig) {
            auto it = config.rarityConfig->dict.find(model.rarityId);
            if (it != config.rarityConfig->dict.end()) return it->second.order;
        }
        return INT_MAX;
    };
    for (const auto& [save, model] : items)
        if (key(model) == INT_MAX)
            engine::Log::Warning("CharacterMenuGearUIPanel: unknown rarity " + model.rarityId + " of " +
                                 model.gearId + ", listed last");
    std::stable_sort(items.begin(), items.end(),
                     [&](const Entry& a, const Entry& b) { return key(a.second) < key(b.second); });
    return items;
}

// Each row takes an equal share of the range, counted down from 1 at the top. Ten children in 3
// columns make 4 rows: index 7 is in row 2 and gives 1 - 0.25 * 2 = 0.5, while no index means
// child 9 in row 3 and gives 0.25.
float CharacterMenuGearUIPanel::ScrollPosition(std::optional<std::size_t> index, std::size_t children,
                                               std::size_t columns) {
    // A column count of zero would divide by zero below.
    columns = std::max<std::size_t>(columns, 1);
    if (children == 0) return 1.0f;
    const std::size_t rows = children / columns + (children % columns != 0 ? 1 : 0);
    const std::size_t last = children - 1;
    const std::size_t at = index && *index < children ? *index : last;
    const std::size_t row = at / columns;
    return 1.0f - (1.0f / static_cast<float>(rows)) * static_cast<float>(row);
}

void CharacterMenuGearUIPanel::Init(UIPanelOptionsPtr panelOptions) {
    options = std::dynamic_pointer_cast<CharacterMenuGearUIPanelOptions>(panelOptions);
    // The cast gives null for missing options as well as for options of another panel's type.
    // Returning here also leaves the bottom bar open.
    if (options == nullptr) {
        // Not thrown through the container: logged, and the panel closes again.
        engine::Log::Error("Invalid options passed to CharacterMenuGearUIPanel");
        OnCloseButtonClick();
        return;
    }
    LoadGearType(options->gearType);
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->ClosePanel(UIPanel::BottomBar);
}

void CharacterMenuGearUIPanel::LoadGearType(GearType type) {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->GameConfig() : nullptr;
    const auto profile = online ? online->GameProfile() : nullptr;
    // Without configuration or profile the title, count and tiles stay as they were.
    if (config == nullptr || profile == nullptr) return;
    std::vector<Entry> items = SortedItems(*config, *profile, type);
    std::size_t unlocked = 0;
    // Having a save is not enough to count: IsUnlocked must agree too, so the first number can be
    // lower than the number of saves.
    for (const auto& [save, model] : items)
        if (save && GearSaveExtensions::IsUnlocked(&*save, config.get(), &profile->inventoryProfile))
            ++unlocked;
    if (engine::Label* title = typeLabel.Get())
        title->SetText(
            LocalizationManager::Text(type == GearType::Ball ? "GEAR_TYPE_BALL" : "GEAR_TYPE_SHOE"));
    if (engine::Label* count = unlockedCount.Get())
        count->SetText(std::to_string(unlocked) + "/" + std::to_string(items.size()));
    // The move comes last because the count above still needs items.size().
    StartRoutine(BuildItems(std::move(items)));
}

// Takes the entries by value so that the routine owns them across its wait, when LoadGearType has
// long returned. It only adds tiles; emptying the container is left to Reset.
engine::Routine CharacterMenuGearUIPanel::BuildItems(std::vector<Entry> items) {
    engine::Transform* parent = gridContainer.Get();
    if (parent == nullptr) co_return;
    std::map<std::string, CharacterMenuGearItemUI*> built;
    for (const auto& [save, model] : items) {
        engine::GameObject* go = engine::Templates::Instantiate(gearItemPrefab, parent);
        auto* item = go ? go->GetComponent<CharacterMenuGearItemUI>() : nullptr;
        if (item == nullptr) continue;
        go->SetName(model.gearId + " (" + LocalizationManager::Text(model.gearId + "_NAME") + ")");
        // The save pointer leads into this routine's own items and is valid only while the routine
        // lives; null stands for an item without a save.
        item->LoadItem(save ? &*save : nullptr, model);
        built.emplace(model.gearId, item);
    }
    // The scroll view and the tutorial overlay are looked up after this wait, so one that went
    // away in the meantime is skipped.
    co_await engine::NextFrame{};
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
    if (FTUEManager* tutorial = FTUEManager::instance(); tutorial && tutorial->CheckShowGearFtue())
        if (SelectGearFtue* ftue = selectGearFtue.Get()) {
            // Items destroyed since the first frame are left out.
            std::map<std::string, CharacterMenuGearItemUI*> alive;
            for (const auto& [id, item] : built)
                if (engine::IsAlive(item)) alive.emplace(id, item);
            ftue->Activate(this, alive);
        }
}

void CharacterMenuGearUIPanel::ScrollToItem(const engine::Transform* target) {
    engine::Transform* parent = gridContainer.Get();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (parent == nullptr || scroll == nullptr) return;
    // Stays empty when the target is not a direct child of the grid, which sends the scroll to the
    // last row.
    std::optional<std::size_t> index;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i) == target) index = static_cast<std::size_t>(i);
    const std::size_t columns =
        grid ? static_cast<std::size_t>(std::max(1, grid.Get()->constraintCount())) : 1;
    scroll->SetVerticalNormalizedPosition(
        ScrollPosition(index, static_cast<std::size_t>(parent->childCount()), columns));
}

// Walks from the last child to the first, so a removal cannot shift the children still to be
// visited.
void CharacterMenuGearUIPanel::Reset() {
    if (engine::Transform* parent = gridContainer.Get())
        for (int i = parent->childCount(); i-- > 0;) engine::Destroy(parent->GetChild(i)->gameObject());
}
