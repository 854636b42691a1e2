/*
 * Switches the two badges of a tournament entry point. Enabling reads the tournament state and the
 * dots once, then listens for dot changes, which run LoadDots again. The play badge is not touched
 * by those changes.
 */
#include "menus/tournaments/TournamentNotification.h"

#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/UiRefs.h"
#include "menus/tournaments/TournamentMenu.h"

namespace {}  // namespace

void TournamentNotification::OnEnable() {
    // Without a manager the play badge is off.
    const TournamentManager* manager = TournamentMenu::Manager();
    ui_refs::SetActive(playMatch,
                       manager && manager->CurrentState() == TournamentManager::EventState::StateInRound);
    // Dots may have changed while the badge was disabled and not listening, so they are counted
    // here too.
    LoadDots();
    Listen(true);
}

void TournamentNotification::OnDisable() {
    Listen(false);
}

void TournamentNotification::OnDestroy() {
    Listen(false);
}

void TournamentNotification::Listen(bool listen) {
    // Repeated calls do nothing, so OnDestroy may follow OnDisable without unregistering twice.
    if (listen == listening_) return;
    listening_ = listen;
    if (listen)
        GlobalCallbacks::OnNotificationsDotUpdated.Register<&TournamentNotification::LoadDots>(this);
    else
        GlobalCallbacks::OnNotificationsDotUpdated.Unregister<&TournamentNotification::LoadDots>(this);
}

void TournamentNotification::LoadDots() {
    const NotificationDotsManager* dots = NotificationDotsManager::instance();
    DotColor color = DotColor::Green;
    ui_refs::SetActive(enterEvent, triggers != NotificationTrigger::None && dots &&
                                       dots->GetTriggerCount(triggers, "", color) > 0);
}
