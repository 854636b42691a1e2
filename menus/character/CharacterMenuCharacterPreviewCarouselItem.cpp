/*
 * Fills one carousel card from the online configuration and the player's profile, and runs its
 * upgrade. LoadCharacter stores the save and the unlock state first, because the images, stats,
 * progress and equip button are derived from them. UpgradeCharacter starts a routine that locks
 * the buttons, waits for the backend, then refreshes the save and the stats. Taps on the overlay
 * report which currency is short through OnInvalidUpgrade, while equip taps go out through
 * OnItemSelected; the card changes neither the loadout nor the popups itself.
 */
#include "menus/character/CharacterMenuCharacterPreviewCarouselItem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "match/presentation/CharacterSelectionController.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::AttributionProfile;

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}
// Switches the whole object that owns the component, so hiding a label or button also hides its
// children.
void Show(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}
void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}
std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper has undefined behaviour for negative
    // values, which plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

AzureOnlineManager* OnlineManager() {
    return AzureOnlineManager::instance();
}

}  // namespace

// Drops everything but digits and points, then multiplies by 3.28. For "1.85 m" the kept text is
// "1.85", 1.85 × 3.28 = 6.068, and the label reads "6.1 ft".
std::string CharacterMenuCharacterPreviewCarouselItem::FormatHeight(const std::string& text, bool metric) {
    if (metric) return text;
    std::string kept;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') kept.push_back(c);
    // Read in the invariant format, whatever the device's locale.
    float metres = 0.0f;
    char rest = 0;
    // The extra %c catches leftovers: "1.8.0" fills both variables, so the count is 2 and the
    // original text is returned. Only a count of exactly 1 means that the whole kept text was a
    // number.
    if (kept.empty() || std::sscanf(kept.c_str(), "%f%c", &metres, &rest) != 1) return text;
    const float feet = metres * 3.28f;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f ft", static_cast<double>(feet));
    return buffer;
}

void CharacterMenuCharacterPreviewCarouselItem::LoadCharacter(const std::string& id,
                                                              const std::string& carousel) {
    characterId = id;
    carouselId = carousel;
    // A coming-soon slot needs no profile or configuration, so it is settled before either is
    // looked up.
    if (id.empty()) {
        Show(comingSoonContainer.Get(), true);
        Show(defaultContainer.Get(), false);
        Show(selectedHighlight.Get(), false);
        return;
    }
    const AzureOnlineManager* online = OnlineManager();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    const auto characters = online ? online->CharacterConfig() : nullptr;
    // Cleared before the lookup, so a character the profile does not contain cannot keep the save
    // of an earlier load.
    characterSave.reset();
    if (profile) {
        const auto& dict = profile->charactersProfile.charactersDict;
        if (auto it = dict.find(id); it != dict.end()) characterSave = it->second;
    }
    const CharacterModel* model = nullptr;
    if (characters) {
        auto it = characters->characterModelsDict.find(id);
        if (it != characters->characterModelsDict.end()) model = &it->second;
    }
    if (model == nullptr) {
        // Not expected: a listed id the configuration lacks shows as a coming-soon slot.
        engine::Log::Warning("CharacterMenuCharacterPreviewCarouselItem: no configuration for " + id);
        Show(comingSoonContainer.Get(), true);
        Show(defaultContainer.Get(), false);
        Show(selectedHighlight.Get(), false);
        return;
    }
    // Without a save the character counts as locked, whatever the configuration says.
    isUnlocked =
        characterSave && CharacterSaveExtensions::IsUnlocked(&*characterSave, config.get(),
                                                             profile ? &profile->inventoryProfile : nullptr);
    LoadDescription(*model);
    LoadCharacterImages();
    if (CharacterMenuMainScreenStats* block = stats.Get()) {
        // Unlocked characters show the stats of the player's own save; locked ones show those of
        // the configuration model.
        if (characterSave && isUnlocked)
            block->LoadBaseStats(*characterSave);
        else
            block->LoadBaseStats(*model);
    }
    if (characterSave) {
        // Level and costs are worked out from a save, so a character without one gets no level
        // label and no upgrade controls.
        LoadUpgradeProgress(*characterSave);
    } else {
        Show(levelLabel.Get(), false);
        Show(upgradeButton.Get(), false);
        Show(upgradeOverlayButton.Get(), false);
    }
    const CharacterSelectionController* selection = CharacterSelectionController::instance();
    // Must come after characterSave and isUnlocked are set, since the equip button's state is
    // computed from both.
    UpdateSelectedHighlight(selection != nullptr && selection->CurrentSelectedCharacter() == id);
    Show(comingSoonContainer.Get(), false);
    Show(defaultContainer.Get(), true);
}

void CharacterMenuCharacterPreviewCarouselItem::LoadDescription(const CharacterModel& model) {
    SetText(characterName.Get(), LocalizationManager::Text(model.charId + "_NAME"));
    SetText(backstory.Get(), Upper(LocalizationManager::Text(model.charId + "_BACKSTORY")));
    // Without details the name and backstory are still filled, and the height, gender, age and
    // foot labels keep what they had.
    if (model.details == nullptr) return;
    const auto& details = *model.details;
    const PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance();
    SetText(height.Get(), FormatHeight(details.height, prefs != nullptr && prefs->MetricSystemOn()));
    // A value other than the two known ones is shown as it stands in the configuration,
    // upper-cased, instead of being dropped.
    const std::string genderText = details.gender == "Male"     ? LocalizationManager::Text("GENDER_MALE")
                                   : details.gender == "Female" ? LocalizationManager::Text("GENDER_FEMALE")
                                                                : details.gender;
    SetText(gender.Get(), Upper(genderText));
    SetText(age.Get(), details.age);
    const std::string footText = details.foot == "Right"  ? LocalizationManager::Text("FOOT_RIGHT")
                                 : details.foot == "Left" ? LocalizationManager::Text("FOOT_LEFT")
                                                          : details.foot;
    SetText(foot.Get(), Upper(footText));
}

void CharacterMenuCharacterPreviewCarouselItem::LoadCharacterImages() {
    if (characterId.empty() || !charUIContainer) return;
    const UIPrefabsReferenceManager* prefabs = UIPrefabsReferenceManager::instance();
    const std::string name = prefabs ? prefabs->GetCharacterPreviewUIPrefab(characterId) : std::string();
    // Characters whose art is not in this build keep the art area empty.
    if (!name.empty() && engine::Templates::IsRegistered(name))
        engine::Templates::Instantiate(name, charUIContainer.Get());
    // The overlay needs a save that is still locked; a character with no save at all is shown
    // without it.
    Show(characterPreviewLockedOverlay.Get(), characterSave.has_value() && !isUnlocked);
}

// The equip button is live only for an unlocked character with a save that is not the selected
// one, so the current character cannot be equipped again.
void CharacterMenuCharacterPreviewCarouselItem::UpdateSelectedHighlight(bool selected) {
    Show(selectedHighlight.Get(), selected);
    if (engine::Button* button = equipButton.Get())
        button->SetInteractable(!selected && characterSave.has_value() && isUnlocked);
}

// Compares the held shards and gold with the cost of the next level and sets the label and both
// buttons to match. At level 3 with 30 of 50 shards the label reads "Lv 3   30/50". It reads
// isUnlocked and upgrading_, so both must be current when it is called.
void CharacterMenuCharacterPreviewCarouselItem::LoadUpgradeProgress(const CharacterSave& save) {
    const AzureOnlineManager* online = OnlineManager();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    const auto* inventory = profile ? &profile->inventoryProfile : nullptr;
    const auto* model = CharacterSaveExtensions::GetCharacterModel(&save, config.get());
    const std::int32_t shards =
        model ? InventoryProfileExtensions::GetHeldAmount(inventory, model->currencyId) : 0;
    const std::int32_t shardCost = CharacterSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
    const std::int32_t gold = InventoryProfileExtensions::GetHeldAmount(
        inventory, std::string(CurrenciesConfigExtensions::GoldCurrencyId));
    const std::int32_t goldCost = CharacterSaveExtensions::GetNextUpgradeGoldCost(&save, config.get());
    Show(levelLabel.Get(), true);
    // At the maximum level there is no next cost to show, so the label holds the level alone and
    // both buttons go.
    if (CharacterSaveExtensions::IsAtMaxLevel(&save, config.get())) {
        SetText(levelLabel.Get(), "Lv " + std::to_string(save.level));
        Show(upgradeButton.Get(), false);
        Show(upgradeOverlayButton.Get(), false);
        return;
    }
    SetText(levelLabel.Get(), "Lv " + std::to_string(save.level) + "   " + std::to_string(shards) + "/" +
                                  std::to_string(shardCost));
    Show(upgradeButton.Get(), true);
    // With 50 of 50 shards but 300 of 400 gold this is false: the upgrade button stays visible but
    // disabled, and the overlay appears to take the tap and explain the shortage.
    const bool canUpgrade = isUnlocked && shards >= shardCost && gold >= goldCost;
    SetText(upgradeGoldCost.Get(), std::to_string(goldCost));
    if (engine::Button* button = upgradeButton.Get()) button->SetInteractable(canUpgrade && !upgrading_);
    Show(upgradeOverlayButton.Get(), !canUpgrade);
    if (engine::Button* overlay = upgradeOverlayButton.Get()) overlay->SetInteractable(!upgrading_);
}

void CharacterMenuCharacterPreviewCarouselItem::EquipCharacter() {
    OnItemSelected.NotifyAction(this);
}

// Locking only switches the buttons off. Unlocking recomputes the progress, because whether the
// upgrade button may come back depends on what the player holds after the reply.
void CharacterMenuCharacterPreviewCarouselItem::SetUpgrading(bool upgrading) {
    upgrading_ = upgrading;
    if (engine::Button* button = upgradeButton.Get(); button && upgrading) button->SetInteractable(false);
    if (engine::Button* overlay = upgradeOverlayButton.Get()) overlay->SetInteractable(!upgrading);
    if (!upgrading && characterSave) LoadUpgradeProgress(*characterSave);
}

void CharacterMenuCharacterPreviewCarouselItem::UpgradeCharacter() {
    // Together with the flag set by the routine, this keeps a second tap from sending another
    // request while one is pending.
    if (upgrading_ || characterId.empty()) return;
    StartRoutine(UpgradeRoutine());
}

engine::Routine CharacterMenuCharacterPreviewCarouselItem::UpgradeRoutine() {
    // Off until the reply, whichever way the routine ends.
    struct Busy {
        // A Ref rather than a raw pointer: the card can be destroyed while the reply is awaited,
        // and the destructor then has nothing to unlock.
        engine::Ref<CharacterMenuCharacterPreviewCarouselItem> card;
        explicit Busy(CharacterMenuCharacterPreviewCarouselItem* c) : card(c) { c->SetUpgrading(true); }
        // Runs at each co_return and at the normal end. In the successful case that is after
        // characterSave has been refreshed, so the buttons are rebuilt from the new level.
        ~Busy() {
            if (auto* c = card.Get()) c->SetUpgrading(false);
        }
    } busy(this);
    bool success = false;
    {
        // The inner block limits the spinner to the request; it is gone before the result is
        // handled.
        ServerCallSpinner spinner(true);
        AzureOnlineManager* online = OnlineManager();
        if (online == nullptr) co_return;
        engine::Task<bool> task = online->UpgradeCharacterAsync(characterId);
        co_await engine::WaitUntil{[&task] { return task.IsCompleted(); }};
        // Completed does not mean succeeded, so the result is read only once success is certain.
        success = task.IsCompletedSuccessfully() && task.Result();
    }
    // On failure the old save is kept, no event is sent, and the buttons return to their earlier
    // state through Busy.
    if (!success) co_return;
    GlobalCallbacks::OnCharacterUpgraded.NotifyAction(characterId);
    // characterSave is the card's own copy, so the upgraded entry has to be fetched from the
    // profile again before the stats are animated.
    if (const AzureOnlineManager* online = OnlineManager(); online && online->GameProfile()) {
        const auto& dict = online->GameProfile()->charactersProfile.charactersDict;
        if (auto it = dict.find(characterId); it != dict.end()) characterSave = it->second;
    }
    if (characterSave) {
        if (CharacterMenuMainScreenStats* block = stats.Get())
            block->AnimateBaseStatsAfterUpgrade(*characterSave);
    }
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySound(SoundType::UI_Item_Upgrade);
    IUniqueEvents::Track(AttributionProfile::Events::inventory_firstupgrade_character);
}

// Recomputes holdings and costs at the time of the tap instead of relying on the figures in the
// labels.
void CharacterMenuCharacterPreviewCarouselItem::OnUpgradeOverlayClick() {
    if (upgrading_ || !characterSave) return;
    const AzureOnlineManager* online = OnlineManager();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    const auto* inventory = profile ? &profile->inventoryProfile : nullptr;
    const auto* model = CharacterSaveExtensions::GetCharacterModel(&*characterSave, config.get());
    const std::int32_t shards =
        model ? InventoryProfileExtensions::GetHeldAmount(inventory, model->currencyId) : 0;
    const std::int32_t shardCost =
        CharacterSaveExtensions::GetNextUpgradeShardCost(&*characterSave, config.get());
    const std::int32_t gold = InventoryProfileExtensions::GetHeldAmount(
        inventory, std::string(CurrenciesConfigExtensions::GoldCurrencyId));
    const std::int32_t goldCost =
        CharacterSaveExtensions::GetNextUpgradeGoldCost(&*characterSave, config.get());
    // Shards are checked first and one shortage is reported per tap. With 30 of 50 shards and 100
    // of 400 gold the event carries false and 20; the gold shortage of 300 appears only once the
    // shards suffice. If both suffice, as on a locked character the player could afford, nothing
    // is sent.
    if (shards < shardCost)
        OnInvalidUpgrade.NotifyAction(false, shardCost - shards);
    else if (gold < goldCost)
        OnInvalidUpgrade.NotifyAction(true, goldCost - gold);
}
