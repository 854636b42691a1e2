/*
 * Keeps at most one bubble on screen: ShowPopup first puts every bubble back to inactive and zero
 * scale, then scales the requested one up and later down again. Awake and OnDisable run the same
 * hiding step, so a bubble cut off halfway does not reappear when the object is enabled again. A
 * coin shortage bypasses the bubbles and goes through a panel of the UI container.
 */
#include "menus/character/CharacterMenuCharacterUIPanelPopups.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"

void CharacterMenuCharacterUIPanelPopups::Awake() {
    HidePopups();
}

void CharacterMenuCharacterUIPanelPopups::OnDisable() {
    HidePopups();
}

void CharacterMenuCharacterUIPanelPopups::HidePopups() {
    for (engine::Transform* bubble : {notEnoughShardsPopup.Get(), notEnoughCoinsPopup.Get()}) {
        if (bubble == nullptr) continue;
        // Running tweens have to stop before the scale is zeroed, otherwise a leftover one would
        // go on changing it.
        engine::Tweens::Kill(bubble);
        bubble->gameObject()->SetActive(false);
        bubble->SetLocalScale({0.0f, 0.0f, 0.0f});
    }
}

std::string CharacterMenuCharacterUIPanelPopups::ShardsText(std::int32_t requiredShards) {
    const std::string word = requiredShards == 1 ? "card" : "cards";
    const LocalizationManager* localization = LocalizationManager::instance();
    if (localization == nullptr) return std::to_string(requiredShards) + " " + word;
    return localization->GetStringF("CHARACTER_MENU_NOT_ENOUGH_SHARDS", requiredShards, word);
}

void CharacterMenuCharacterUIPanelPopups::ShowNotEnoughShards(std::int32_t requiredShards) {
    // Returns before ShowPopup, so a bubble already on screen stays as it is.
    if (requiredShards == 0) return;
    if (engine::Label* label = notEnoughShardsLabel.Get()) label->SetText(ShardsText(requiredShards));
    ShowPopup(notEnoughShardsPopup.Get());
}

void CharacterMenuCharacterUIPanelPopups::ShowPopup(engine::Transform* bubble) {
    HidePopups();
    if (bubble == nullptr) return;
    bubble->SetLocalScale({0.0f, 0.0f, 0.0f});
    bubble->gameObject()->SetActive(true);
    engine::Tweens::Scale(bubble, 1.0f, 0.25f);
    // The bubble can be destroyed before the shrink completes, so the callback holds a Ref and
    // checks it instead of keeping the raw pointer.
    engine::Ref<engine::Transform> ref(bubble);
    engine::Tweens::Scale(bubble, 0.0f, 0.15f).SetDelay(1.0f).OnComplete([ref] {
        if (engine::Transform* t = ref.Get()) t->gameObject()->SetActive(false);
    });
}

void CharacterMenuCharacterUIPanelPopups::ShowNotEnoughCoins(std::int32_t missingCoins) {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    if (auto* panel = dynamic_cast<NotEnoughCurrencyBuyUIPanel*>(
            container->GetPanel(UIPanel::NotEnoughCurrencyBuyPopup)))
        panel->BareInit(missingCoins);
}
