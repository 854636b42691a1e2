#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "menus/home/CharacterLevelBadge.h"

class AzureSdk;
class GameplayManager;

// The level of the equipped character on the home screen. It follows loadout changes and profile updates
// (an upgrade, say) by sliding out, changing the badge and sliding back in.
class MainMenuCharacterLevelBadge : public engine::Behaviour {
public:
    static constexpr float slideDuration = 0.15f;
    static constexpr float slideOutX = -400.0f;

    // Scene data.
    engine::Ref<CharacterLevelBadge> badge;
    engine::Ref<engine::RectTransform> container;

    int activeLevel = -1;  // -1: nothing shown yet

    // The equipped character's level in the cached profile; 0 without a loadout or when not owned.
    static int CurrentCharacterLevel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Load(bool animated);
    void OnLoadoutChange();
    void OnProfileUpdated();
    void Unsubscribe();

    // The owners of the two events, held weakly: either may be gone (a soft reboot) before this badge.
    std::weak_ptr<GameplayManager> hub_;
    std::weak_ptr<AzureSdk> sdk_;
};
