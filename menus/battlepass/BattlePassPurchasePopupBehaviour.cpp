/*
 * Fills the popup with the purchase template of the requested pass and removes it again on Reset.
 * Init looks the template up by mission group, instantiates it in the container and gives its
 * contents the popup and the group. If the template, the container or the contents component is
 * missing, the popup stays without contents.
 */
#include "menus/battlepass/BattlePassPurchasePopupBehaviour.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "menus/battlepass/BattlePassPopupOptions.h"
#include "menus/battlepass/BattlePassPurchaseContents.h"
#include "meta/progress/BattlePassAssetManager.h"

void BattlePassPurchasePopupBehaviour::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    const auto pass = UIPanelOptions::OptionsAs<BattlePassPopupOptions>(options);
    // Options of another type are a caller's error and throw, unlike a missing template, which is
    // tolerated below.
    if (!pass) throw std::invalid_argument("BattlePassPurchase needs BattlePassPopupOptions");
    const BattlePassAssetManager* assets = BattlePassAssetManager::instance();
    const auto purchase = assets ? assets->TryGetBattlePassPurchase(pass->missionGroup) : std::nullopt;
    engine::GameObject* parent = container.Get();
    if (!purchase || parent == nullptr) return;  // an empty popup
    engine::GameObject* go = engine::Templates::Instantiate(*purchase, parent->transform());
    BattlePassPurchaseContents* contents =
        go ? go->GetComponentInChildren<BattlePassPurchaseContents>(true) : nullptr;
    if (contents == nullptr) {
        if (go != nullptr) engine::Destroy(go);
        return;
    }
    contentsInstance = contents;
    contents->Init(this, pass->missionGroup);
}

void BattlePassPurchasePopupBehaviour::EscapeButtonAction() {
    OnCloseButtonClick();
    Reset();
}

void BattlePassPurchasePopupBehaviour::Reset() {
    BaseUIPanel::Reset();
    // Clearing contentsInstance afterwards makes a second Reset harmless: it finds nothing left to
    // destroy.
    if (BattlePassPurchaseContents* contents = contentsInstance.Get()) {
        contents->gameObject()->SetActive(false);
        engine::Destroy(contents->gameObject());
    }
    contentsInstance = {};
}
