/*
 * Turns league reward messages held by the MessagesManager into popups on the menu's queue.
 * Enabling the component subscribes to message updates and starts a routine that waits for the
 * menu; both paths end in QueueNewMessages. The set of queued ids is shared by all instances and
 * outlives them, which is what keeps a message from being queued again when the menu is rebuilt.
 */
#include "menus/career/LeagueRewardMessagePopups.h"

#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupQueueManager.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/progress/MessagesManager.h"
#include "online/ProfileHelpers/MessageExtensions.h"

std::set<std::string>& LeagueRewardMessagePopups::Queued() {
    static std::set<std::string> queued;
    return queued;
}

void LeagueRewardMessagePopups::OnEnable() {
    GlobalCallbacks::OnMessagesUpdated.Register<&LeagueRewardMessagePopups::OnMessagesUpdated>(this);
    // The routine covers messages that were already held before this subscription, for which no
    // update may come.
    StartRoutine(QueueOnceTheMenuIsUp());
}

void LeagueRewardMessagePopups::OnDisable() {
    Unsubscribe();
}

void LeagueRewardMessagePopups::OnDestroy() {
    Unsubscribe();
}

void LeagueRewardMessagePopups::Unsubscribe() {
    GlobalCallbacks::OnMessagesUpdated.Unregister<&LeagueRewardMessagePopups::OnMessagesUpdated>(this);
}

engine::Routine LeagueRewardMessagePopups::QueueOnceTheMenuIsUp() {
    const engine::WaitUntil menuUp{[] {
        const MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        return menu != nullptr && !menu->IsShowingStartingPanels() && MessagesManager::exists();
    }};
    co_await menuUp;
    QueueNewMessages();
}

void LeagueRewardMessagePopups::OnMessagesUpdated(std::int64_t) {
    QueueNewMessages();
}

bool LeagueRewardMessagePopups::QueueNewMessages() {
    MessagesManager* manager = MessagesManager::instance();
    PopupQueueManager* queue = PopupQueueManager::instance();
    // Nothing has been marked as queued at this point, so a later call can still pick up every
    // message.
    if (!manager || !queue) return false;
    bool queuedOne = false;
    // Copies: queueing may change the list.
    const std::vector<MessagesManager::Message> held = manager->Messages;
    for (const auto& m : held) {
        if (m.type != MessageType || !MessageExtensions::HasAttachments(&m) || Queued().contains(m.id))
            continue;
        // A message whose claim is under way is passed over without being marked, so a later call
        // can queue it if it is still held and no longer being claimed.
        if (manager->ClaimsInFlight().contains(m.id)) continue;
        // The id goes in before the popup is queued, so a nested call set off by the queueing
        // would skip this message.
        Queued().insert(m.id);
        manager->EnqueueLeaderboardRewardPopup(m);
        queuedOne = true;
    }
    const MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    // On the home screen the popup comes at once; elsewhere at the next close.
    if (queuedOne && menu && !menu->IsShowingStartingPanels() && !menu->IsAnyOpenExceptTopBottom())
        queue->ShowPopups(PopupQueueManager::Placement::MainMenu);
    return queuedOne;
}
