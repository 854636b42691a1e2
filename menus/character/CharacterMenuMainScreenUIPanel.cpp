/*
 * Joins two sources to fill the panel: the current loadout names the items by id, and the player's
 * profile holds the saves behind those ids. Init does the first fill, and the handlers registered
 * in OnEnable repeat all or part of it later. The subscribed_ flag and the weak hub pointer pair
 * each registration with its removal. Two tutorial steps are also started from here, one while
 * filling the tiles and one at the end of Init.
 */
#include "menus/character/CharacterMenuMainScreenUIPanel.h"

#include "engine/core/GameObject.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/presentation/CharacterSelectionController.h"
#include "meta/hub/GameplayManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::FtueStep;

namespace {

LoadoutManager* Loadouts() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->LoadoutManager() : nullptr;
}

}  // namespace

void CharacterMenuMainScreenUIPanel::OnEnable() {
    // A second enable without a disable in between must not register the handlers twice.
    if (subscribed_) return;
    if (const GameplayManagerHost* host = GameplayManagerHost::instance()) {
        if (const auto& hub = host->GameplayManager(); hub && hub->LoadoutManager()) {
            hub->LoadoutManager()
                ->OnLoadoutChange.Register<&CharacterMenuMainScreenUIPanel::OnLoadoutChanged>(this);
            // Remembered so that Unsubscribe reaches the same hub that was registered with, even
            // if the host has another by then. The weak pointer does not keep the hub alive.
            hub_ = hub;
        }
    }
    GlobalCallbacks::OnCharacterUpgraded.Register<&CharacterMenuMainScreenUIPanel::OnItemUpgraded>(this);
    GlobalCallbacks::OnGearUpgraded.Register<&CharacterMenuMainScreenUIPanel::OnItemUpgraded>(this);
    // Set even when no hub was found, because the two global upgrade handlers are registered by
    // now and need removing.
    subscribed_ = true;
}

void CharacterMenuMainScreenUIPanel::OnDisable() {
    Unsubscribe();
}

void CharacterMenuMainScreenUIPanel::OnDestroy() {
    Unsubscribe();
}

void CharacterMenuMainScreenUIPanel::Unsubscribe() {
    // Both OnDisable and OnDestroy come through here; whichever runs second stops at this check.
    if (!subscribed_) return;
    // If the hub is already gone, the lock fails and just the global handlers are left to remove.
    if (const auto hub = hub_.lock(); hub && hub->LoadoutManager())
        hub->LoadoutManager()->OnLoadoutChange.Unregister<&CharacterMenuMainScreenUIPanel::OnLoadoutChanged>(
            this);
    hub_.reset();
    GlobalCallbacks::OnCharacterUpgraded.Unregister<&CharacterMenuMainScreenUIPanel::OnItemUpgraded>(this);
    GlobalCallbacks::OnGearUpgraded.Unregister<&CharacterMenuMainScreenUIPanel::OnItemUpgraded>(this);
    subscribed_ = false;
}

void CharacterMenuMainScreenUIPanel::Init(UIPanelOptionsPtr /*options*/) {
    LoadTiles();
    if (CharacterMenuMainScreenStats* block = stats.Get()) block->LoadCurrentSelectedCharacterStats();
    // The gear tutorial waits until StepCharMenu is completed and the manager's own check agrees.
    if (FTUEManager* tutorial = FTUEManager::instance();
        tutorial && tutorial->IsStepCompleted(FtueStep::StepCharMenu) && tutorial->CheckShowGearFtue())
        if (LoadoutGearFtue* ftue = loadoutGearFtue.Get()) ftue->Activate();
}

void CharacterMenuMainScreenUIPanel::LoadTiles() {
    const LoadoutManager* loadouts = Loadouts();
    const auto loadout = loadouts ? loadouts->CurrentLoadout() : nullptr;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    // With either one missing, the tiles stay as they were.
    if (loadout == nullptr || profile == nullptr) return;

    const auto& characters = profile->charactersProfile.charactersDict;
    auto character = characters.find(loadout->characterId);
    // Points into the profile's dictionary, or is null when the profile has no save for the
    // loadout's character. The tile is called in both cases.
    const auto* save = character == characters.end() ? nullptr : &character->second;
    if (LoadoutPanelCharacterTile* tile = characterTile.Get()) tile->LoadCharacter(save);
    // Checked on every fill, so a loadout change requests the step again for as long as it is not
    // completed.
    if (FTUEManager* tutorial = FTUEManager::instance();
        tutorial && !tutorial->IsStepCompleted(FtueStep::StepCharSelect)) {
        if (LoadoutPanelCharacterTile* tile = ftueCharacterTile.Get()) tile->LoadCharacter(save);
        tutorial->RequestShowStep(FtueStep::StepCharSelect);
    }

    const auto& gear = profile->gearProfile.gearDict;
    // Finds a save by id, giving null for a ball or shoe the profile does not contain.
    const auto gearSave = [&](const std::string& id) {
        auto it = gear.find(id);
        return it == gear.end() ? nullptr : &it->second;
    };
    if (LoadoutPanelGearTile* tile = ballTile.Get()) tile->LoadGear(gearSave(loadout->ballId), true);
    if (LoadoutPanelGearTile* tile = shoesTile.Get()) tile->LoadGear(gearSave(loadout->shoeId), true);
}

void CharacterMenuMainScreenUIPanel::InAnimationFinished() {
    ShowAdditionalPanels();
}

void CharacterMenuMainScreenUIPanel::OnPanelAboveClosed(BaseUIPanel* /*previousPanel*/) {
    // Repeats the request made after the in-animation, so the bars are asked for again whenever
    // this panel is uncovered.
    ShowAdditionalPanels();
}

void CharacterMenuMainScreenUIPanel::ShowAdditionalPanels() {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    container->ShowPanel(UIPanel::TopBar);
    container->ShowPanel(UIPanel::BottomBar);
}

void CharacterMenuMainScreenUIPanel::Reset() {
    if (LoadoutPanelCharacterTile* tile = characterTile.Get()) tile->ClearCard();
}

void CharacterMenuMainScreenUIPanel::OnLoadoutChanged() {
    LoadTiles();
    if (CharacterMenuMainScreenStats* block = stats.Get()) block->LoadCurrentSelectedCharacterStats();
    // The 3D character is replaced by the one the selection controller reports as current at this
    // moment, not by the id in the loadout read above.
    if (CharacterSelectionController* selection = CharacterSelectionController::instance())
        selection->ReplaceCharacter(selection->CurrentSelectedCharacter());
}

// Handles characters and gear alike. The id is not needed, since the total is read anew whichever
// item was upgraded.
void CharacterMenuMainScreenUIPanel::OnItemUpgraded(std::string /*itemId*/) {
    if (CharacterMenuMainScreenStats* block = stats.Get()) block->LoadCurrentSelectedCharacterStats();
}
