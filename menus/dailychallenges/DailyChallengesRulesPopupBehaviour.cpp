/*
 * Puts the rules content of the requested challenge type into the popup and takes it away again on
 * closing. Init looks up the template, makes it under the container and binds its first button to
 * EscapeButtonAction, which undoes that work before it closes the panel.
 */
#include "menus/dailychallenges/DailyChallengesRulesPopupBehaviour.h"

#include "engine/core/Templates.h"
#include "menus/dailychallenges/DailyChallengesAssetsManager.h"

void DailyChallengesRulesPopupBehaviour::Init(UIPanelOptionsPtr options) {
    auto rules = std::dynamic_pointer_cast<DailyChallengesRulesPopupOptions>(options);
    const DailyChallengesAssetsManager* assets = DailyChallengesAssetsManager::instance();
    if (!rules || assets == nullptr) return;
    // A content left from an opening that did not close through this popup goes first.
    if (engine::GameObject* old = _newContents.Get()) engine::Destroy(old);
    const std::string& name = assets->TryGetRule(rules->dailyChallengeType);
    engine::GameObject* root = container.Get() ? container.Get() : gameObject();
    // A type without a rule leaves the popup open but empty, with no back button bound.
    engine::GameObject* contents =
        name.empty() ? nullptr : engine::Templates::Instantiate(name, root->transform());
    _newContents = contents;
    _backButton = contents ? contents->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (engine::Button* back = _backButton.Get()) {
        engine::Ref<DailyChallengesRulesPopupBehaviour> self(this);
        back->onClick.AddListener([self] {
            if (DailyChallengesRulesPopupBehaviour* popup = self.Get()) popup->EscapeButtonAction();
        });
    }
}

void DailyChallengesRulesPopupBehaviour::EscapeButtonAction() {
    // The listener goes first, so a further click on the old button cannot run the closing twice.
    if (engine::Button* back = _backButton.Get()) back->onClick.RemoveAllListeners();
    _backButton = nullptr;
    if (engine::GameObject* contents = _newContents.Get()) engine::Destroy(contents);
    _newContents = nullptr;
    OnCloseButtonClick();
}
