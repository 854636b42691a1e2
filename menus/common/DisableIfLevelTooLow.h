#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "menus/bars/BottomBarButton.h"

// Keeps the bottom bar's events button in its loading look until every manager the events screen reads has
// loaded.
class DisableIfLevelTooLow : public engine::Behaviour {
public:
    engine::Ref<BottomBarButton> eventsBottomBarButton;

    static bool EventsAreLoaded();

protected:
    void Start() override;
};
