/*
 * Keeps the badge in step with the equipped character's level while the component is enabled.
 * Enabling draws the level at once and then registers for the loadout and profile events; both
 * handlers end in Load, which compares a freshly read level with activeLevel and slides the
 * container only when they differ. The owners of the two events are remembered so that Unsubscribe
 * goes back to the same objects.
 */
#include "menus/home/MainMenuCharacterLevelBadge.h"

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "meta/hub/GameplayManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/AzureSdk.h"
#include "online/session/AzureOnlineManager.h"

// Each link of the chain may be null, so a missing host, manager or profile gives 0 just as an
// absent character does.
int MainMenuCharacterLevelBadge::CurrentCharacterLevel() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadouts = host ? host->LoadoutManager() : nullptr;
    const auto loadout = loadouts ? loadouts->CurrentLoadout() : nullptr;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (loadout == nullptr || profile == nullptr) return 0;
    const auto& characters = profile->charactersProfile.charactersDict;
    const auto found = characters.find(loadout->characterId);
    return found == characters.end() ? 0 : found->second.level;
}

void MainMenuCharacterLevelBadge::OnEnable() {
    // Forgetting the last level makes Load draw again even when the level is the one shown before
    // the badge was disabled.
    activeLevel = -1;
    Load(false);
    if (const GameplayManagerHost* host = GameplayManagerHost::instance()) {
        if (const auto& hub = host->GameplayManager(); hub && hub->LoadoutManager()) {
            hub->LoadoutManager()->OnLoadoutChange.Register<&MainMenuCharacterLevelBadge::OnLoadoutChange>(
                this);
            hub_ = hub;
        }
    }
    if (const AzureOnlineManager* online = AzureOnlineManager::instance()) {
        if (const std::shared_ptr<AzureSdk> sdk = online->SDK()) {
            sdk->OnUserProfileCacheUpdated.Register<&MainMenuCharacterLevelBadge::OnProfileUpdated>(this);
            sdk_ = sdk;
        }
    }
}

void MainMenuCharacterLevelBadge::OnDisable() {
    Unsubscribe();
    activeLevel = -1;
}

void MainMenuCharacterLevelBadge::OnDestroy() {
    Unsubscribe();
}

// Runs from both OnDisable and OnDestroy; the reset pointers make a second call do nothing.
void MainMenuCharacterLevelBadge::Unsubscribe() {
    if (const auto hub = hub_.lock(); hub && hub->LoadoutManager())
        hub->LoadoutManager()->OnLoadoutChange.Unregister<&MainMenuCharacterLevelBadge::OnLoadoutChange>(
            this);
    hub_.reset();
    if (const auto sdk = sdk_.lock())
        sdk->OnUserProfileCacheUpdated.Unregister<&MainMenuCharacterLevelBadge::OnProfileUpdated>(this);
    sdk_.reset();
}

void MainMenuCharacterLevelBadge::OnLoadoutChange() {
    Load(true);
}

void MainMenuCharacterLevelBadge::OnProfileUpdated() {
    Load(true);
}

void MainMenuCharacterLevelBadge::Load(bool animated) {
    const int level = CurrentCharacterLevel();
    if (level == activeLevel) return;
    activeLevel = level;
    CharacterLevelBadge* shown = badge.Get();
    engine::RectTransform* slider = container.Get();
    if (!animated || slider == nullptr) {
        if (shown) shown->SetBadge(level);
        return;
    }
    engine::Tweens::Kill(slider);
    // Only y is taken from here. After a killed slide x may lie anywhere between 0 and -400, so
    // both legs aim at fixed x values.
    const engine::Vector2 rest = slider->anchoredPosition();
    engine::Ref<CharacterLevelBadge> badgeRef(shown);
    engine::Sequence slide = engine::Tweens::CreateSequence();
    slide.Append(engine::UiTweens::AnchorPos(slider, {slideOutX, rest.y}, slideDuration));
    // The level changes between the two 0.15 s legs, with the container at x = -400. The badge is
    // looked up again because it may be gone by then.
    slide.AppendCallback([badgeRef, level] {
        if (CharacterLevelBadge* b = badgeRef.Get()) b->SetBadge(level);
    });
    slide.Append(engine::UiTweens::AnchorPos(slider, {0.0f, rest.y}, slideDuration));
    slide.SetTarget(slider);
}
