/*
 * Shows a character save as a card with a name label and follows the profile while enabled.
 * LoadCharacter copies the save, looks up its model in the configuration and hands both to
 * LoadCard, which builds the card once and refills it on later calls. OnProfileUpdated takes the
 * same path into LoadCard, but only when the level has changed. The methods share characterSave
 * and cardUI, and cardUI is cleared whenever the card's objects are destroyed, so that the next
 * load builds a new one.
 */
#include "menus/character/LoadoutPanelCharacterTile.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "meta/progress/FTUEManager.h"
#include "online/AzureSdk.h"
#include "online/session/AzureOnlineManager.h"

namespace {

// Null stands for three cases alike: no online manager, no configuration, or an id the
// configuration does not hold.
const Online::Server::Models::CharacterModel* ModelOf(const std::string& id) {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->CharacterConfig() : nullptr;
    if (config == nullptr) return nullptr;
    auto it = config->characterModelsDict.find(id);
    return it == config->characterModelsDict.end() ? nullptr : &it->second;
}

void DestroyChildren(engine::Transform* parent) {
    if (parent == nullptr) return;
    for (int i = parent->childCount(); i-- > 0;) engine::Destroy(parent->GetChild(i)->gameObject());
}

}  // namespace

void LoadoutPanelCharacterTile::LoadCharacter(const CharacterSave* save) {
    if (save == nullptr) {
        engine::Log::Warning("LoadoutPanelCharacterTile: the loadout's character is not in the profile");
        ClearCard();
        // With no save held, OnProfileUpdated returns at once until LoadCharacter is given another
        // save.
        characterSave.reset();
        ShowName(nullptr);
        return;
    }
    // Only a different id costs a new card. The same character going from level 3 to level 4 keeps
    // its card, and LoadCard refills it.
    if (cardUI && characterSave && characterSave->charId != save->charId) {
        DestroyChildren(cardContainer.Get());
        cardUI = {};
    }
    // Stored before the model lookup, so a tile without a model still knows its character. A later
    // level change in the profile then looks the model up again and can build the card.
    characterSave = *save;
    const CharacterModel* model = ModelOf(save->charId);
    if (model == nullptr) {
        engine::Log::Warning("LoadoutPanelCharacterTile: no configuration for " + save->charId);
        ClearCard();
        ShowName(nullptr);
        return;
    }
    LoadCard(*save, *model);
}

void LoadoutPanelCharacterTile::LoadCard(const CharacterSave& save, const CharacterModel& model) {
    // An unknown or unregistered template leaves cardUI empty. The name is still shown, and the
    // next LoadCard tries to build the card again.
    if (!cardUI && cardContainer) {
        const UIPrefabsReferenceManager* prefabs = UIPrefabsReferenceManager::instance();
        const std::string name = prefabs ? prefabs->GetUICard(CardType::Character, true) : std::string();
        if (engine::GameObject* card = name.empty() || !engine::Templates::IsRegistered(name)
                                           ? nullptr
                                           : engine::Templates::Instantiate(name, cardContainer.Get())) {
            if (auto* rect = engine::RectTransform::Ensure(card)) {
                // Anchors at opposite corners with zero offsets stretch the card over the whole
                // container, whatever size the template was made with.
                rect->SetAnchorMin({0.0f, 0.0f});
                rect->SetAnchorMax({1.0f, 1.0f});
                rect->SetOffsetMin({0.0f, 0.0f});
                rect->SetOffsetMax({0.0f, 0.0f});
                rect->SetLocalScale({1.0f, 1.0f, 1.0f});
            }
            cardUI = engine::Ref<CharacterCardUI>(card->GetComponent<CharacterCardUI>());
        }
    }
    if (CharacterCardUI* card = cardUI.Get()) {
        BaseCardUI::Options options;
        options.showLevelProgressBar = true;
        options.loadoutCharacterImage = true;
        card->LoadCharacterSave(&save, model, options);
    }
    ShowName(&save);
}

void LoadoutPanelCharacterTile::ShowName(const CharacterSave* save) {
    engine::Label* label = nameLabel.Get();
    if (label == nullptr) return;
    // The text key is the character id plus "_NAME". At level 7 the label reads the localized
    // name, two spaces and "Lv 7".
    label->SetText(save ? LocalizationManager::Text(save->charId + "_NAME") + "  Lv " +
                              std::to_string(save->level)
                        : std::string());
}

void LoadoutPanelCharacterTile::ClearCard() {
    // With no card held, the container's children are left alone.
    if (!cardUI) return;
    DestroyChildren(cardContainer.Get());
    cardUI = {};
}

void LoadoutPanelCharacterTile::OnClick() {
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::CharacterMenu_Character);
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideStep(FTUEManager::FtueStep::StepCharSelect);
}

void LoadoutPanelCharacterTile::OnEnable() {
    if (const AzureOnlineManager* online = AzureOnlineManager::instance()) {
        if (std::shared_ptr<AzureSdk> sdk = online->SDK()) {
            sdk->OnUserProfileCacheUpdated.Register<&LoadoutPanelCharacterTile::OnProfileUpdated>(this);
            // Remembers which SDK holds the registration, so that Unsubscribe reaches that same
            // object. The weak pointer does not keep the SDK alive. If there is no SDK at this
            // point, the tile gets no updates until it is enabled again.
            sdk_ = sdk;
        }
    }
}

void LoadoutPanelCharacterTile::OnDisable() {
    Unsubscribe();
}

void LoadoutPanelCharacterTile::OnDestroy() {
    Unsubscribe();
}

// Runs from both OnDisable and OnDestroy. The first call empties sdk_, so a second one finds
// nothing to unregister.
void LoadoutPanelCharacterTile::Unsubscribe() {
    if (auto sdk = sdk_.lock())
        sdk->OnUserProfileCacheUpdated.Unregister<&LoadoutPanelCharacterTile::OnProfileUpdated>(this);
    sdk_.reset();
}

void LoadoutPanelCharacterTile::OnProfileUpdated() {
    if (!characterSave) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (profile == nullptr) return;
    const auto& characters = profile->charactersProfile.charactersDict;
    auto it = characters.find(characterSave->charId);
    if (it == characters.end()) return;
    // Read before the copy is overwritten. Going from 4 to 5 reloads the card and label, while an
    // equal level only refreshes the stored save.
    const std::int32_t before = characterSave->level;
    characterSave = it->second;
    if (before == it->second.level) return;
    if (const CharacterModel* model = ModelOf(it->second.charId)) LoadCard(it->second, *model);
}
