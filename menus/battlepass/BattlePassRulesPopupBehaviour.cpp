/*
 * Spawns the rules page that belongs to the mission group in the options, and takes it down again
 * on close. Init puts the page under the container and binds its button to EscapeButtonAction,
 * which runs Reset before the close click. Reset empties both references, so running it twice does
 * no harm.
 */
#include "menus/battlepass/BattlePassRulesPopupBehaviour.h"

#include <stdexcept>

#include "engine/core/Templates.h"
#include "menus/battlepass/BattlePassPopupOptions.h"
#include "meta/progress/BattlePassAssetManager.h"

void BattlePassRulesPopupBehaviour::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    const auto pass = UIPanelOptions::OptionsAs<BattlePassPopupOptions>(options);
    // Options of another type throw, while a pass without a rules page only leaves the popup
    // empty.
    if (!pass) throw std::invalid_argument("BattlePassRules needs BattlePassPopupOptions");
    const BattlePassAssetManager* assets = BattlePassAssetManager::instance();
    const auto rules = assets ? assets->TryGetBattlePassRules(pass->missionGroup) : std::nullopt;
    engine::GameObject* parent = container.Get();
    if (!rules || parent == nullptr) return;  // an empty popup
    engine::GameObject* go = engine::Templates::Instantiate(*rules, parent->transform());
    if (go == nullptr) return;
    newContents = go;
    if (engine::Button* button = go->GetComponentInChildren<engine::Button>(true)) {
        backButton = button;
        // The listener checks the Ref on each click, so it does nothing once the panel is gone.
        engine::Ref<BattlePassRulesPopupBehaviour> self(this);
        button->onClick.AddListener([self] {
            if (BattlePassRulesPopupBehaviour* popup = self.Get()) popup->EscapeButtonAction();
        });
    }
}

void BattlePassRulesPopupBehaviour::EscapeButtonAction() {
    Reset();
    OnCloseButtonClick();
}

void BattlePassRulesPopupBehaviour::Reset() {
    BaseUIPanel::Reset();
    if (engine::Button* button = backButton.Get()) button->onClick.RemoveAllListeners();
    backButton = {};
    if (engine::GameObject* go = newContents.Get()) {
        // Hidden first, so the page is out of sight whenever the destroy takes effect.
        go->SetActive(false);
        engine::Destroy(go);
    }
    newContents = {};
}
