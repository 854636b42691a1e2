/*
 * Turns a shard reward or a gear save into a card with a frame, a name, a picture and either a
 * count or an upgrade bar. LoadCurrencyValue looks up the currency's details, fills the common
 * parts and then picks the bar, the count or no text. LoadWithProgressBar starts the bar at the
 * amount before the reward, and a later AnimateValue moves it to the current amount.
 * progressShown_ links the two: it is true only while the bar shows a shard count, so AnimateValue
 * does nothing in the other layouts.
 */
#include "frame/ui/rewards/GearCardUI.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"

namespace Models = Online::Server::Models;

namespace {

// Subtracts in 64 bits and limits the result to the 32-bit range, as signed overflow would be
// undefined. 50 - 20 gives 30, while the lowest 32-bit value minus 1 stays at the lowest value.
std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        difference, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Tries the map key first, then scans for a save whose own id matches, which covers maps keyed by
// something other than the item id. Without a match it returns a default-constructed save whose id
// the caller may have to fill in.
template <class Map, class Save, class IdOf>
Save FindSave(const Map& saves, const std::string& id, IdOf idOf) {
    if (auto it = saves.find(id); it != saves.end()) return it->second;
    for (const auto& [key, save] : saves)
        if (idOf(save) == id) return save;
    Save fresh;
    return fresh;
}

}  // namespace

std::string GearCardUI::DisplayName(const CurrencyDetails& details) {
    // Character names come from the server's configuration; gear names are our own localised texts.
    if (details.rarityType == Models::RarityType::Character)
        return engine::RichText::Escape(details.displayName);
    return details.displayName;
}

void GearCardUI::SetProgressBarVisible(bool visible) {
    if (auto* bar = progressBar.Get()) bar->gameObject()->SetActive(visible);
}

void GearCardUI::LoadCurrencyValue(const CurrencyValue& currencyValue,
                                   const std::optional<Options>& options) {
    const Options settings = options.value_or(Options{});
    const CurrencyDetails details = IRewardDataSource::CurrencyDetailsOf(currencyValue.id);
    if (RarityFrameContainer* frame = rarityFrame.Get())
        frame->SelectRarity(details.rarityId, true, settings.showFrame);
    if (CurrencyAndIconUI* label = title.Get()) label->SetText(DisplayName(details));
    SetTitleVisible(settings.showTitle);
    // This call is virtual, so a character card spawns its own view here while the rest of the
    // method stays shared.
    LoadContent(details.itemId, settings);
    // The bar takes precedence over the count when both options are on.
    if (settings.showLevelProgressBar)
        LoadWithProgressBar(currencyValue, details);
    else if (settings.withText)
        LoadWithAmount(currencyValue);
    else
        HideText();
}

// A missing registry, an empty prefab name or a failed spawn leaves contentLoaded false, so a
// later call can try again. The scale goes on the container, the same on all three axes.
void GearCardUI::LoadContent(const std::string& id, const Options& options) {
    if (contentLoaded) return;
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    const std::string prefab = registry ? registry->GetGearUIPrefab(id) : std::string();
    if (prefab.empty()) return;
    if (SpawnContent(prefab) == nullptr) return;
    if (engine::Transform* container = contentContainer.Get())
        container->SetLocalScale(
            engine::Vector3(options.contentScale, options.contentScale, options.contentScale));
    contentLoaded = true;
}

// Builds the details from two sources: the level comes from the save, the cost and max-level flag
// from the data source's progress for that save. Without a data source everything stays zero;
// without a profile the item is treated like one the player has no save of.
GearCardUI::ItemDetails GearCardUI::GetItemDetails(const CurrencyDetails& details) const {
    ItemDetails item;
    const IRewardDataSource* data = IRewardDataSource::Instance();
    if (data == nullptr) return item;
    const auto profile = data->GetGameProfile();
    IRewardDataSource::UpgradeProgress progress;
    if (details.rarityType == Models::RarityType::Gear) {
        Models::GearSave save;
        if (profile)
            save = FindSave<decltype(profile->gearProfile.gearDict), Models::GearSave>(
                profile->gearProfile.gearDict, details.itemId,
                [](const Models::GearSave& s) { return s.gearId; });
        // A fresh save carries no id, so it gets the item's id before the data source is asked for
        // its progress.
        if (save.gearId.empty()) save.gearId = details.itemId;
        progress = data->GetGearProgress(save);
        item.level = save.level;
    } else if (details.rarityType == Models::RarityType::Character) {
        Models::CharacterSave save;
        if (profile)
            save = FindSave<decltype(profile->charactersProfile.charactersDict), Models::CharacterSave>(
                profile->charactersProfile.charactersDict, details.itemId,
                [](const Models::CharacterSave& s) { return s.charId; });
        if (save.charId.empty()) save.charId = details.itemId;
        progress = data->GetCharacterProgress(save);
        item.level = save.level;
    } else {
        return item;
    }
    item.requiredShardsForUpgrade = progress.nextUpgradeShardCost;
    item.isAtMaxLevel = progress.isAtMaxLevel;
    return item;
}

// Takes the inventory amount as already including the reward and works backwards to the amount
// before it. With 50 shards now, a reward of 20 and a cost of 40, the bar starts at 30/40, or
// 0.75, and AnimateValue later counts to 50/40 with the bar full.
void GearCardUI::LoadWithProgressBar(const CurrencyValue& currencyValue, const CurrencyDetails& details) {
    const ItemDetails item = GetItemDetails(details);
    currentAmount = IRewardDataSource::CurrentAmountOf(currencyValue.id);
    previousAmount = SaturatingSubtract(currentAmount, currencyValue.value);
    // Cleared first so that the max-level layout, or a card without a bar, leaves nothing for
    // AnimateValue to move.
    progressShown_ = false;
    if (auto* bar = progressBar.Get()) {
        bar->gameObject()->SetActive(true);
        if (item.isAtMaxLevel) {
            bar->LoadMaxLevel(item.level);
        } else {
            bar->LoadDetails(item.level, previousAmount, item.requiredShardsForUpgrade);
            progressShown_ = true;
        }
    }
    if (engine::GameObject* container = amountContainer.Get()) container->SetActive(false);
}

void GearCardUI::AnimateValue(float duration) {
    if (!progressShown_) return;
    if (auto* bar = progressBar.Get()) bar->AnimateAmount(currentAmount, duration);
}

void GearCardUI::LoadWithAmount(const CurrencyValue& currencyValue) {
    ShowAmount(currencyValue.value);
    SetProgressBarVisible(false);
    progressShown_ = false;
}

void GearCardUI::HideText() {
    if (engine::GameObject* container = amountContainer.Get()) container->SetActive(false);
    SetProgressBarVisible(false);
    progressShown_ = false;
}

// Strips the card down to its picture: frame, frame background and title go. The masks on the
// content container are disabled too, as they would still clip the picture to the container's
// area.
void GearCardUI::HideExtras() {
    if (RarityFrameContainer* frame = rarityFrame.Get()) {
        frame->SelectRarity(std::string(), false, false);
        if (engine::GameObject* background = frame->backgroundReference.Get()) background->SetActive(false);
    }
    SetTitleVisible(false);
    if (engine::Transform* container = contentContainer.Get()) {
        if (auto* mask = container->GetComponent<engine::Mask>()) mask->SetEnabled(false);
        if (auto* mask = container->GetComponent<engine::RectMask2D>()) mask->SetEnabled(false);
    }
}

void GearCardUI::LoadGearSave(const Online::Server::Models::GearSave* gearSave,
                              const Online::Server::Models::GearModel& gearModel,
                              const std::optional<Options>& options) {
    const Options settings = options.value_or(Options{});
    const auto config = IRewardDataSource::Config();
    const bool starter = GearSaveExtensions::IsStarterItem(&gearModel, config.get());
    if (RarityFrameContainer* frame = rarityFrame.Get())
        frame->SelectRarity(gearModel.rarityId, !starter, settings.showFrame);
    // The name is a localised text found by the id plus a suffix, so an item "Bow" would use the
    // key "Bow_NAME".
    if (CurrencyAndIconUI* label = title.Get())
        label->SetText(LocalizationManager::Text(gearModel.gearId + "_NAME"));
    SetTitleVisible(settings.showTitle);
    LoadContent(gearModel.gearId, settings);
    // HideText also switches the bar off, so it has to run before the unlocked case below switches
    // it on.
    if (!settings.withText) HideText();
    const IRewardDataSource* data = IRewardDataSource::Instance();
    // A missing save or data source counts as locked.
    const bool unlocked =
        gearSave != nullptr && data != nullptr && data->GetGearProgress(*gearSave).isUnlocked;
    if (unlocked) {
        // The bar is switched on before it loads because LoadGearSave may switch it off again, for
        // a starter item or one without a model. In the reverse order such an item would end up
        // with a visible bar.
        SetProgressBarVisible(true);
        if (auto* bar = progressBar.Get()) bar->LoadGearSave(gearSave);
    } else {
        SetProgressBarVisible(false);
    }
}
