/*
 * Works out which gear and characters an arena adds over the arenas ordered before it, and fills
 * one column with items for them. LoadMilestoneDefinition stores the definition, then LoadUnlocks
 * asks GetUnlocks for the new ids and spawns a small and a large item for an id that has both a
 * save and a model. Both sets exist side by side, so switching between grid and list only toggles
 * their containers. A tap on an item travels through the column's click handler to whoever listens
 * to OnExpandUnlocks.
 */
#include "menus/career/CareerUIPanelArenaUnlocks.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "online/IOnlineSession.h"
#include "online/models/CharacterRecords.h"
#include "online/models/ProfileRecords.h"

using Online::Server::Models::ItemPool;

namespace {

// Joins the lists of all rarities in the map's order. An id listed twice stays in twice, which
// matters because removal works one occurrence at a time.
std::vector<std::string> AllIds(const ItemPool& pool) {
    std::vector<std::string> ids;
    for (const auto& [rarity, list] : pool.idsByRarity) ids.insert(ids.end(), list.begin(), list.end());
    return ids;
}

// Erases only the first match and keeps the order of the rest: {a, b, a} less a gives {b, a}. An
// id that is not there changes nothing.
void RemoveFirst(std::vector<std::string>& ids, const std::string& id) {
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) ids.erase(found);
}

// The pool's ids less one occurrence of each id an earlier milestone's pool lists.
std::vector<std::string> NewIds(const Online::Server::Models::CareerMilestoneDefinition& definition,
                                const Online::Server::Models::PublicGameConfig& config,
                                const ItemPool* Online::Server::Models::CareerMilestoneDefinition::*pool) {
    // The pool is dereferenced unchecked, so the caller must make sure that this definition has
    // it, as GetUnlocks does.
    std::vector<std::string> ids = AllIds(*(definition.*pool));
    // With no arena definitions to compare against, the whole pool counts as new.
    if (!config.arenasConfig) return ids;
    for (const auto& [id, other] : config.arenasConfig->careerMilestonesDefinitionsDict) {
        // Comparing with >= also skips the definition itself, which would otherwise remove all its
        // own ids. For order 3, the pools of orders 1 and 2 are taken away and those of 3 and 4
        // are not.
        if (other.order >= definition.order || other.*pool == nullptr) continue;
        for (const std::string& earlier : AllIds(*(other.*pool))) RemoveFirst(ids, earlier);
    }
    return ids;
}

}  // namespace

// A kind has an entry only if the definition has that pool, and the entry's list can be empty when
// earlier arenas offer everything in it. Characters must also be active in the build; gear gets no
// such test.
std::map<CareerUIPanelArenaUnlocks::RarityType, std::vector<std::string>>
CareerUIPanelArenaUnlocks::GetUnlocks(const CareerMilestoneDefinition& definition,
                                      const PublicGameConfig& gameConfig) {
    std::map<RarityType, std::vector<std::string>> unlocks;
    if (definition.gearPool != nullptr)
        unlocks[RarityType::Gear] = NewIds(definition, gameConfig, &CareerMilestoneDefinition::gearPool);
    if (definition.characterPool != nullptr) {
        std::vector<std::string> ids =
            NewIds(definition, gameConfig, &CareerMilestoneDefinition::characterPool);
        const auto* models =
            gameConfig.charactersConfig ? &gameConfig.charactersConfig->characterModelsDict : nullptr;
        // The loop walks a copy because RemoveFirst erases from ids, which would invalidate the
        // iterators of a loop over ids itself.
        const std::vector<std::string> listed = ids;
        for (const std::string& id : listed) {
            // Without a characters config the iterator is just a default value. The null test in
            // the condition below comes first so that it is never compared, and every character id
            // is then dropped.
            auto model = models ? models->find(id) : decltype(models->find(id)){};
            if (models == nullptr || model == models->end() || !model->second.activeInBuild)
                RemoveFirst(ids, id);
        }
        unlocks[RarityType::Character] = std::move(ids);
    }
    return unlocks;
}

void CareerUIPanelArenaUnlocks::LoadMilestoneDefinition(const CareerMilestoneDefinition& definition,
                                                        float height) {
    // Must be stored before LoadUnlocks, which takes the definition from this field; OnItemClick
    // later sends its careerId.
    careerMilestoneDefintion = definition;
    // D2 pads to two digits, so order 7 shows as 07.
    if (engine::Label* label = orderLabel.Get()) label->SetText(engine::Format("{0:D2}", definition.order));
    LoadUnlocks();
    if (engine::RectTransform* offset = offsetContainer.Get())
        offset->SetSizeDelta({offset->sizeDelta().x, height});
    ToggleGrid(true);
    ToggleList(false);
}

// Returns null when the template gives no object or the object lacks the item component;
// LoadUnlocks then goes on with the next size.
CareerUIPanelArenaUnlockItem* CareerUIPanelArenaUnlocks::Spawn(const std::string& prefab,
                                                               engine::Transform* parent) {
    engine::GameObject* go = engine::Templates::Instantiate(prefab, parent);
    auto* item = go ? go->GetComponent<CareerUIPanelArenaUnlockItem>() : nullptr;
    if (item == nullptr) return nullptr;
    // The handler holds a reference instead of a bare this, so a click that arrives after the
    // column is gone does nothing.
    engine::Ref<CareerUIPanelArenaUnlocks> self(this);
    item->OnClickEvent.Subscribe([self] {
        if (CareerUIPanelArenaUnlocks* column = self.Get()) column->OnItemClick();
    });
    return item;
}

void CareerUIPanelArenaUnlocks::LoadUnlocks() {
    // Both lists are emptied before the session is checked, so without a config or profile the
    // column ends up listing no items.
    smallItems.clear();
    largeItems.clear();
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session ? session->GameConfig() : nullptr;
    const auto profile = session ? session->GameProfile() : nullptr;
    if (!config || !profile) return;
    const auto unlocks = GetUnlocks(careerMilestoneDefintion, *config);
    // Shared by both kinds: they differ only in their save and model types and in the load call,
    // which the caller passes in.
    const auto load = [&](RarityType kind, const auto& saves, const auto* models, auto loadItem) {
        auto ids = unlocks.find(kind);
        if (ids == unlocks.end() || models == nullptr) return;
        for (const std::string& id : ids->second) {
            auto save = saves.find(id);
            auto model = models->find(id);
            // An item needs both its save and its model to load, so an id lacking either is left
            // out of the grid and the list alike.
            if (save == saves.end() || model == models->end()) continue;
            for (auto [prefab, parent, list] :
                 {std::tuple{&itemPrefab, unlockGridContainer.Get(), &smallItems},
                  std::tuple{&itemPrefabLarge, unlockListContainer.Get(), &largeItems}}) {
                CareerUIPanelArenaUnlockItem* item = Spawn(*prefab, parent);
                if (item == nullptr) continue;
                loadItem(*item, save->second, model->second);
                list->emplace_back(item);
            }
        }
    };
    // Characters are loaded before gear, so they come first in both item lists.
    load(RarityType::Character, profile->charactersProfile.charactersDict,
         config->charactersConfig ? &config->charactersConfig->characterModelsDict : nullptr,
         [](CareerUIPanelArenaUnlockItem& item, const auto& save, const auto& model) {
             item.LoadCharacter(save, model);
         });
    load(RarityType::Gear, profile->gearProfile.gearDict,
         config->gearConfig ? &config->gearConfig->gearModelsDict : nullptr,
         [](CareerUIPanelArenaUnlockItem& item, const auto& save, const auto& model) {
             item.LoadGear(save, model);
         });
}

// While an item is still loading, the active state stays as it is and leaving the view only shifts
// the column to x -1000. Once all have loaded, it is switched off as well.
void CareerUIPanelArenaUnlocks::SetOffset(float yOffset, bool isInView) {
    if (IsLoaded()) gameObject()->SetActive(isInView);
    if (engine::RectTransform* offset = offsetContainer.Get())
        offset->SetAnchoredPosition({isInView ? 0.0f : -1000.0f, yOffset});
}

void CareerUIPanelArenaUnlocks::ToggleGrid(bool showing) {
    if (engine::Transform* grid = unlockGridContainer.Get()) grid->gameObject()->SetActive(showing);
}

void CareerUIPanelArenaUnlocks::ToggleList(bool showing) {
    if (engine::Transform* list = unlockListContainer.Get()) list->gameObject()->SetActive(showing);
}

// A column without items counts as loaded, and a reference whose item is gone is passed over, so
// neither can hold up SetOffset.
bool CareerUIPanelArenaUnlocks::IsLoaded() const {
    for (const auto* list : {&smallItems, &largeItems})
        for (const engine::Ref<CareerUIPanelArenaUnlockItem>& item : *list)
            if (item && !item->IsLoaded()) return false;
    return true;
}
