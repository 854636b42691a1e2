/*
 * Guides the player from the gear list to one pending item. Activate gets the item's id from the
 * tutorial, finds its tile in the map the caller passes, scrolls the list to it and starts the
 * routine that lines the highlight up with that tile. The highlight's button then hides the
 * current step, presses the real tile and requests the equip step.
 */
#include "menus/gear/SelectGearFtue.h"

#include "engine/ui/Button.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "menus/gear/CharacterMenuGearItemUI.h"
#include "menus/gear/CharacterMenuGearUIPanel.h"
#include "menus/gear/GearFtuePlacement.h"
#include "meta/progress/FTUEManager.h"

using FtueStep = FTUEManager::FtueStep;

void SelectGearFtue::Activate(CharacterMenuGearUIPanel* gearList,
                              const std::map<std::string, CharacterMenuGearItemUI*>& items) {
    FTUEManager* tutorial = FTUEManager::instance();
    if (tutorial == nullptr || gearList == nullptr) return;
    const auto [status, gearId] = tutorial->GetGearStatus();
    if (!gearId) return;
    tutorial->RequestShowStep(FtueStep::StepGearSelectMenu);
    auto found = items.find(*gearId);
    if (found == items.end() || found->second == nullptr) return;
    engine::Ref<CharacterMenuGearItemUI> item(found->second);
    // Scrolling comes before the placement because it moves the tile that the highlight has to
    // match.
    gearList->ScrollToItem(item.Get()->transform());
    engine::RectTransform* highlight = ftueItemRectTransform.Get();
    if (highlight == nullptr) return;
    highlight->gameObject()->SetActive(true);
    if (placement_.IsRunning()) StopRoutine(placement_);
    placement_ = StartRoutine(GearFtuePlacement::SyncRectTransforms(highlight, item.Get()->transform()));
    if (auto* button = highlight->gameObject()->GetComponent<engine::Button>()) {
        // Without this, a second activation would leave the earlier item's listener in place and
        // one tap would press both items.
        button->onClick.RemoveAllListeners();
        engine::Ref<engine::RectTransform> shown(highlight);
        button->onClick.AddListener([item, shown] {
            FTUEManager* steps = FTUEManager::instance();
            if (steps != nullptr) steps->RequestHideStep(FtueStep::StepGearSelectMenu);
            if (engine::RectTransform* h = shown.Get()) h->gameObject()->SetActive(false);
            if (CharacterMenuGearItemUI* target = item.Get()) target->OnClick();
            if (steps != nullptr) steps->RequestShowStep(FtueStep::StepGearEquip);
        });
    }
    // The title's text key is the id plus a suffix: an id of abc looks up abc_NAME.
    if (engine::Label* title = titleRef.Get()) title->SetText(LocalizationManager::Text(*gearId + "_NAME"));
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (engine::Image* icon = iconRef.Get(); icon && registry)
        icon->SetSprite(registry->GetGearSprite(*gearId));
}
