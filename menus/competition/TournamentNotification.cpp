/*
 * Drives two markers: the play-match one is set from the tournament state on enable, while the
 * event one is recomputed on enable and again at each dots-updated event. The subscription lasts
 * from enable to disable or destruction.
 */
#include "menus/competition/TournamentNotification.h"

#include "frame/spine/GlobalCallbacks.h"
#include "menus/competition/TournamentMenu.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void TournamentNotification::OnEnable() {
    const TournamentManager* manager = TournamentMenu::Manager();
    Show(playMatch, manager && manager->CurrentState() == TournamentManager::EventState::StateInRound);
    LoadDots();
    Listen(true);
}

void TournamentNotification::OnDisable() {
    Listen(false);
}

void TournamentNotification::OnDestroy() {
    Listen(false);
}

// Disable and destroy both end up here, so the flag turns the second call into a no-op instead of
// a second unregistering.
void TournamentNotification::Listen(bool listen) {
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
    // Hidden when no trigger is configured or the dots manager is absent; otherwise one counted
    // trigger is enough.
    Show(enterEvent,
         triggers != NotificationTrigger::None && dots && dots->GetTriggerCount(triggers, "", color) > 0);
}
