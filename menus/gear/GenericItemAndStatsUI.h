#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/ui/CardType.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "menus/character/CharacterMenuMainScreenStats.h"
#include "menus/gear/CharacterMenuGearRarityTag.h"
#include "online/models/CharacterRecords.h"

// One character or gear item in full: name, description, rarity tag, maximum level, its three stats and its
// card. The gear popup and the single-item purchase confirmation carry one.
class GenericItemAndStatsUI : public engine::Behaviour {
public:
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;

    // Scene data.
    engine::Ref<engine::Label> itemNameLabel;
    engine::Ref<engine::Label> itemDescriptionLabel;
    engine::Ref<engine::GameObject> maxLevelLabelTextContainer;
    engine::Ref<engine::Label> maxLevelLabelText;
    engine::Ref<CharacterMenuGearRarityTag> rarityTag;
    engine::Ref<CharacterMenuMainScreenStats> stats;
    engine::Ref<engine::Transform> cardUIContainer;

    // A save may be absent (an item not owned yet): the model's level-1 stats show then.
    void LoadGearDetails(const GearSave* save, const GearModel& model);
    void LoadCharacterDetails(const CharacterSave* save, const CharacterModel& model);
    void ShowGearStats(const GearSave* save, const GearModel& model);
    void ShowCharacterStats(const CharacterSave* save, const CharacterModel& model);
    // The stats at the item's maximum level (a missing curve counts 0).
    void ShowMaxStats(const GearModel& model, bool showSlider, bool animated);
    void ShowMaxStats(const CharacterModel& model, bool showSlider, bool animated);

    // Replaces the card under cardUIContainer by the registry's template for the card type, stretched;
    // null when there is no container, template or card of that type.
    template <class T>
    T* LoadItemCard(CardType cardType, bool withLevelBar) {
        engine::Transform* parent = cardUIContainer.Get();
        if (parent == nullptr) return nullptr;
        for (int i = parent->childCount() - 1; i >= 0; --i)
            engine::Destroy(parent->GetChild(i)->gameObject());
        const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
        const std::string name = registry ? registry->GetUICard(cardType, withLevelBar) : std::string();
        engine::GameObject* card = name.empty() ? nullptr : engine::Templates::Instantiate(name, parent);
        if (card == nullptr) return nullptr;
        auto* rect = engine::RectTransform::Ensure(card);
        SceneObjectExtensions::SetStretch(rect, true);
        return card->GetComponentInChildren<T>(true);
    }
};
