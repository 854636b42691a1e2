#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "menus/bags/MainMenuBag.h"

// The bag cell of the first-bag tutorial overlay: it always looks ready to start, whatever the row shows.
class FtueTapBag : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<MainMenuBag> ftueBagRef;

protected:
    void OnEnable() override;
};
