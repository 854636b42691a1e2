/*
 * Fills a card with a character's frame, name and picture, either from an owned character's save
 * or, through the inherited LoadCurrencyValue, from a shard reward. Both paths go through
 * LoadContent, which spawns the view once and keeps its sprites in characterUI.
 * SetRewardVisualState works on those sprites, so before a view has been spawned it can reach only
 * the amount text.
 */
#include "frame/ui/rewards/CharacterCardUI.h"

#include "engine/ui/RichText.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardVisualLook.h"

// The loadout view wins when both view options are set. contentLoaded is set only after a
// successful spawn, so a call that found no registry or got no object can be repeated later.
void CharacterCardUI::LoadContent(const std::string& id, const Options& options) {
    if (contentLoaded) return;
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (registry == nullptr) return;
    std::string view;
    if (options.loadoutCharacterImage)
        view = registry->GetCharacterLoadoutUIPrefab(id);
    else if (options.smallRewardPrefab)
        view = registry->GetCharacterSmallRewardUIPrefab(id);
    else
        view = registry->GetCharacterRewardUIPrefab(id);
    engine::GameObject* content = SpawnContent(view);
    if (content == nullptr) return;
    characterUI = content->GetComponentInChildren<CharacterMenuCharacterPreviewCarouselSprites>(true);
    if (CharacterMenuCharacterPreviewCarouselSprites* sprites = characterUI.Get())
        sprites->SetBackgroundEnabled(options.showBackground);
    contentLoaded = true;
}

void CharacterCardUI::LoadCharacterSave(const CharacterSave* characterSave,
                                        const CharacterModel& characterModel,
                                        const std::optional<Options>& options) {
    const Options settings = options.value_or(Options{});
    if (RarityFrameContainer* frame = rarityFrame.Get())
        frame->SelectRarity(characterModel.rarityId, true, true);
    // Without a details record the id stands in for the name.
    const std::string name = characterModel.details ? characterModel.details->name : characterModel.charId;
    if (CurrencyAndIconUI* label = title.Get()) label->SetText(engine::RichText::Escape(name));
    SetTitleVisible(settings.showTitle);
    LoadContent(characterModel.charId, settings);

    const IRewardDataSource* data = IRewardDataSource::Instance();
    const bool unlocked =
        characterSave != nullptr && data != nullptr && data->GetCharacterProgress(*characterSave).isUnlocked;
    // The bar switches its own object on when it has progress to show, so only the locked case
    // sets the visibility here.
    if (unlocked) {
        if (auto* bar = progressBar.Get()) bar->LoadCharacterSave(characterSave);
    } else {
        SetProgressBarVisible(false);
    }
}

void CharacterCardUI::SetRewardVisualState(RewardVisualStateEnum visualState) {
    if (CharacterMenuCharacterPreviewCarouselSprites* sprites = characterUI.Get()) {
        if (AssetReferenceSpriteLoader* picture = sprites->characterPreview.Get())
            picture->SetRewardVisualState(visualState);
    }
    if (engine::Label* label = amountText.Get())
        UIImageExtensions::SetAlpha(label,
                                    RewardVisualLook::Of(uiGenericData.get(), visualState).textTransparency);
}
