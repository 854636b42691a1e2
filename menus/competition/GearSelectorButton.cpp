/*
 * Fills the shoe and ball tiles and three stat labels from the current loadout. Setup does the
 * whole refresh as a routine, and while the component is enabled each loadout change starts it
 * again. The click callback is handed on to both tiles, so their taps and this button's own tap
 * report to the same receiver, each with its own panel.
 */
#include "menus/competition/GearSelectorButton.h"

#include <map>

#include "meta/hub/GameplayManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::CharacterStatEnum;

namespace {

// A stat missing from the totals is shown as 0, so the label never keeps an old number.
void ShowStat(const std::map<CharacterStatEnum, std::int32_t>& stats, CharacterStatEnum stat,
              const engine::Ref<engine::Label>& label) {
    engine::Label* text = label.Get();
    if (text == nullptr) return;
    auto found = stats.find(stat);
    text->SetText(std::to_string(found == stats.end() ? 0 : found->second));
}

}  // namespace

engine::Routine GearSelectorButton::Setup() {
    // Managers and profile are read only after this wait, so no pointer to them is held across the
    // suspension.
    co_await engine::EndOfFrame{};
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const ::LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    const auto current = loadout ? loadout->CurrentLoadout() : nullptr;
    // Without a loadout, the tiles and labels keep what they showed before.
    if (!current) co_return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    // Returns a pointer into the profile's dictionary, or null for an unknown id. LoadGear copies
    // the save, or empties the tile on null.
    const auto gearSave = [&](const std::string& id) -> const LoadoutPanelGearTile::GearSave* {
        if (!profile) return nullptr;
        auto found = profile->gearProfile.gearDict.find(id);
        return found == profile->gearProfile.gearDict.end() ? nullptr : &found->second;
    };
    if (LoadoutPanelGearTile* shoes = shoeSelector.Get()) {
        shoes->clickCallback = clickCallback;
        shoes->LoadGear(gearSave(current->shoeId), false);
    }
    if (LoadoutPanelGearTile* ball = ballSelector.Get()) {
        ball->clickCallback = clickCallback;
        ball->LoadGear(gearSave(current->ballId), false);
    }
    const std::map<CharacterStatEnum, std::int32_t> stats = loadout->GetTotalStats();
    ShowStat(stats, CharacterStatEnum::Accuracy, accuracyText);
    ShowStat(stats, CharacterStatEnum::Curvature, curveText);
    ShowStat(stats, CharacterStatEnum::Power, powerText);
}

void GearSelectorButton::OnItemClick() {
    if (clickCallback) clickCallback(UIPanel::CharacterMenu_Character);
}

void GearSelectorButton::OnEnable() {
    // Prevents a second registration, which would start Setup twice for one change.
    if (subscribed_) return;
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    if (host == nullptr) return;
    if (const auto& hub = host->GameplayManager(); hub && hub->LoadoutManager()) {
        hub->LoadoutManager()->OnLoadoutChange.Register<&GearSelectorButton::OnLoadoutChange>(this);
        // Kept weakly so that Unsubscribe reaches the hub that was registered with, without
        // prolonging its life.
        hub_ = hub;
        subscribed_ = true;
    }
}

void GearSelectorButton::OnDisable() {
    Unsubscribe();
}

void GearSelectorButton::OnDestroy() {
    Unsubscribe();
}

void GearSelectorButton::Unsubscribe() {
    if (!subscribed_) return;
    if (const auto hub = hub_.lock(); hub && hub->LoadoutManager())
        hub->LoadoutManager()->OnLoadoutChange.Unregister<&GearSelectorButton::OnLoadoutChange>(this);
    hub_.reset();
    // Cleared even when the hub is already gone, so the next OnEnable can register with the
    // current one.
    subscribed_ = false;
}

void GearSelectorButton::OnLoadoutChange() {
    StartRoutine(Setup());
}
