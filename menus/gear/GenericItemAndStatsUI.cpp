/*
 * Fills one item view for either gear or a character. LoadGearDetails and LoadCharacterDetails
 * write the texts, maximum level and rarity tag, then finish with ShowGearStats or
 * ShowCharacterStats. The ShowMaxStats overloads write to the same stats block, so their numbers
 * stay until one of those two is called again. Scene references that are absent are skipped.
 */
#include "menus/gear/GenericItemAndStatsUI.h"

#include "frame/localization/LocalizationManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "online/ProfileHelpers/CharacterModelExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"

using Online::Server::Models::CharacterStatEnum;

namespace {

// Reads a stat without adding it to the map; one that is not listed counts as 0.
template <class Map>
std::int32_t Stat(const Map& values, CharacterStatEnum stat) {
    auto it = values.find(stat);
    return it == values.end() ? 0 : it->second;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* target = label.Get()) target->SetText(text);
}

}  // namespace

void GenericItemAndStatsUI::LoadGearDetails(const GearSave* save, const GearModel& model) {
    SetText(itemNameLabel, LocalizationManager::Text(model.gearId + "_NAME"));
    SetText(itemDescriptionLabel, LocalizationManager::Text(model.gearId + "_DESCRIPTION"));
    const auto config = IRewardDataSource::Config();
    // Starter gear hides the whole container, though the text is still written below.
    if (engine::GameObject* container = maxLevelLabelTextContainer.Get())
        container->SetActive(!GearSaveExtensions::IsStarterItem(&model, config.get()));
    SetText(maxLevelLabelText, std::to_string(GearSaveExtensions::GetMaxLevel(&model)));
    if (CharacterMenuGearRarityTag* tag = rarityTag.Get()) tag->LoadRarity(model.rarityId);
    ShowGearStats(save, model);
}

void GenericItemAndStatsUI::LoadCharacterDetails(const CharacterSave* save, const CharacterModel& model) {
    SetText(itemNameLabel, LocalizationManager::Text(model.charId + "_NAME"));
    // Characters take this text from a _BACKSTORY key, where gear uses _DESCRIPTION.
    SetText(itemDescriptionLabel, LocalizationManager::Text(model.charId + "_BACKSTORY"));
    // Switched on explicitly because a starter item shown earlier in the same view may have hidden
    // it.
    if (engine::GameObject* container = maxLevelLabelTextContainer.Get()) container->SetActive(true);
    SetText(maxLevelLabelText, std::to_string(CharacterModelExtensions::GetMaxLevel(&model)));
    if (CharacterMenuGearRarityTag* tag = rarityTag.Get()) tag->LoadRarity(model.rarityId);
    ShowCharacterStats(save, model);
}

void GenericItemAndStatsUI::ShowGearStats(const GearSave* save, const GearModel& model) {
    CharacterMenuMainScreenStats* block = stats.Get();
    if (block == nullptr) return;
    // Without a save the model alone supplies the numbers.
    if (save != nullptr)
        block->LoadGearStats(*save);
    else
        block->LoadGearStats(model);
}

void GenericItemAndStatsUI::ShowCharacterStats(const CharacterSave* save, const CharacterModel& model) {
    CharacterMenuMainScreenStats* block = stats.Get();
    if (block == nullptr) return;
    if (save != nullptr)
        block->LoadCharacterStats(*save);
    else
        block->LoadBaseStats(model);
}

// Needs no save, since the values come from the model at its maximum level, so it also works for
// an item the player lacks.
void GenericItemAndStatsUI::ShowMaxStats(const GearModel& model, bool showSlider, bool animated) {
    const auto values = GearSaveExtensions::GetStatsValues(&model, GearSaveExtensions::GetMaxLevel(&model));
    if (CharacterMenuMainScreenStats* block = stats.Get())
        block->ShowStats(Stat(values, CharacterStatEnum::Power), Stat(values, CharacterStatEnum::Accuracy),
                         Stat(values, CharacterStatEnum::Curvature), showSlider, animated);
}

void GenericItemAndStatsUI::ShowMaxStats(const CharacterModel& model, bool showSlider, bool animated) {
    const auto values =
        CharacterModelExtensions::GetStatsValues(&model, CharacterModelExtensions::GetMaxLevel(&model));
    // ShowStats takes power, accuracy and curvature by position; swapped arguments would still
    // compile and show under the wrong stat.
    if (CharacterMenuMainScreenStats* block = stats.Get())
        block->ShowStats(Stat(values, CharacterStatEnum::Power), Stat(values, CharacterStatEnum::Accuracy),
                         Stat(values, CharacterStatEnum::Curvature), showSlider, animated);
}
