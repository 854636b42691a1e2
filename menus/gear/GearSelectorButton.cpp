/*
 * Draws the current loadout as a portrait tile, two gear tiles and three stat totals. OnEnable
 * registers a listener whose signal leads through OnLoadoutChange to Setup, which waits for the
 * frame's end, reads the loadout and fills the parts. The gear tiles are handed clickCallback
 * during Setup, so it has to be set before then, whereas the portrait's tap reads it at the moment
 * of the tap.
 */
#include "menus/gear/GearSelectorButton.h"

#include <map>

#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "menus/character/CharacterMenuPortraitCarouselItem.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::CharacterStatEnum;

namespace {

// A stat missing from the map is written as 0, so the label never keeps a number from an earlier
// loadout.
void ShowStat(const std::map<CharacterStatEnum, std::int32_t>& stats, CharacterStatEnum stat,
              const engine::Ref<engine::Label>& label) {
    engine::Label* text = label.Get();
    if (text == nullptr) return;
    auto found = stats.find(stat);
    text->SetText(std::to_string(found == stats.end() ? 0 : found->second));
}

}  // namespace

engine::Routine GearSelectorButton::Setup() {
    co_await engine::EndOfFrame{};
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const ::LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    const auto current = loadout ? loadout->CurrentLoadout() : nullptr;
    // With no loadout the routine ends before touching anything, and the earlier drawing stays.
    if (!current) co_return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    // Gives a pointer into the profile's own dictionary, or null when there is no profile or no
    // save under the id.
    const auto gearSave = [&](const std::string& id) -> const LoadoutPanelGearTile::GearSave* {
        if (!profile) return nullptr;
        auto found = profile->gearProfile.gearDict.find(id);
        return found == profile->gearProfile.gearDict.end() ? nullptr : &found->second;
    };
    // The portrait is drawn even without a profile; its tile then gets the character id and a null
    // save.
    ShowPortrait(profile ? &profile->charactersProfile.charactersDict : nullptr, current->characterId);
    if (LoadoutPanelGearTile* shoes = shoeSelector.Get()) {
        shoes->clickCallback = clickCallback;
        shoes->LoadGear(gearSave(current->shoeId), false);
    }
    if (LoadoutPanelGearTile* ball = ballSelector.Get()) {
        ball->clickCallback = clickCallback;
        ball->LoadGear(gearSave(current->ballId), false);
    }
    // The loadout pointer cannot be null here, since current would then be empty and the routine
    // over.
    const std::map<CharacterStatEnum, std::int32_t> stats = loadout->GetTotalStats();
    ShowStat(stats, CharacterStatEnum::Accuracy, accuracyText);
    ShowStat(stats, CharacterStatEnum::Curvature, curveText);
    ShowStat(stats, CharacterStatEnum::Power, powerText);
}

void GearSelectorButton::ShowPortrait(const engine::OrderedMap<std::string, CharacterSave>* saves,
                                      const std::string& characterId) {
    engine::Transform* container = portraitContainer.Get();
    // Checked before the clearing below, so a missing prefab leaves an earlier tile in place.
    if (container == nullptr || portraitItemPrefab.empty()) return;
    // One tile: the one of an earlier set-up goes.
    for (int i = container->childCount(); i-- > 0;) engine::Destroy(container->GetChild(i)->gameObject());
    engine::GameObject* go = engine::Templates::Instantiate(portraitItemPrefab, container);
    auto* tile = go ? go->GetComponent<CharacterMenuPortraitCarouselItem>() : nullptr;
    if (tile == nullptr) return;
    auto* rect = engine::RectTransform::Ensure(go);
    // Stretches the tile over the container, 7 units past the bottom and 4 past the right: a
    // container of 100 by 120 gives 104 by 127 before the scaling.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, -7.0f});
    rect->SetOffsetMax({4.0f, 0.0f});
    go->transform()->SetLocalScale({1.07f, 1.07f, 0.0f});
    if (NotificationDotUI* dot = tile->notificationDotUI.Get()) dot->gameObject()->SetActive(false);
    const CharacterSave* save = nullptr;
    if (saves != nullptr)
        if (auto found = saves->find(characterId); found != saves->end()) save = &found->second;
    // The callback holds a Ref instead of this, so a tap arriving after the summary is destroyed
    // finds null and does nothing.
    engine::Ref<GearSelectorButton> self(this);
    tile->Init(
        save,
        [self](CharacterMenuPortraitCarouselItem*) {
            if (GearSelectorButton* summary = self.Get()) summary->OnItemClick();
        },
        characterId);
    // The tile's own look: the art fits it (the large view doubles the background).
    tile->LoadCharacter(true);
}

void GearSelectorButton::OnItemClick() {
    if (clickCallback) clickCallback(UIPanel::CharacterMenu_Character);
}

void GearSelectorButton::OnEnable() {
    engine::Ref<GearSelectorButton> self(this);
    loadoutListener_.Listen([self] {
        if (GearSelectorButton* shown = self.Get()) shown->OnLoadoutChange();
    });
}

void GearSelectorButton::OnDisable() {
    loadoutListener_.Stop();
}

void GearSelectorButton::OnDestroy() {
    loadoutListener_.Stop();
}

// Setup reads the loadout after its wait, so what gets drawn is the state at the frame's end, not
// the one at the signal.
void GearSelectorButton::OnLoadoutChange() {
    StartRoutine(Setup());
}
