#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menus/bars/NotificationDotsManager.h"

// The badges of a tournament entry point: "play a match" while the player is in a round, and "enter" while
// the dots of its triggers count. The play badge is read when the badge is enabled; the enter badge follows
// every change of the dots.
class TournamentNotification : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> enterEvent;
    engine::Ref<engine::GameObject> playMatch;
    NotificationTrigger triggers = NotificationTrigger::None;

    // Refreshes the enter badge.
    void LoadDots();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen(bool listen);

    bool listening_ = false;
};
