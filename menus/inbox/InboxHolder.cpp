/*
 * Keeps the inbox button's badge in step with the held messages: worked out on enable, then again
 * at each messages update until the button is disabled or destroyed. A tap goes through the entry
 * gate.
 */
#include "menus/inbox/InboxHolder.h"

#include "frame/spine/GlobalCallbacks.h"
#include "menus/inbox/InboxMenu2UIPanel.h"
#include "meta/progress/MessagesManager.h"

void InboxHolder::OnEnable() {
    SetBadge();
    GlobalCallbacks::OnMessagesUpdated.Register<&InboxHolder::OnMessagesUpdated>(this);
}

void InboxHolder::OnDisable() {
    Unsubscribe();
}

void InboxHolder::OnDestroy() {
    Unsubscribe();
}

void InboxHolder::Unsubscribe() {
    GlobalCallbacks::OnMessagesUpdated.Unregister<&InboxHolder::OnMessagesUpdated>(this);
}

// The count passed in is ignored, as it does not tell which messages are of a visible type.
void InboxHolder::OnMessagesUpdated(std::int64_t) {
    SetBadge();
}

void InboxHolder::SetBadge() {
    const MessagesManager* manager = MessagesManager::instance();
    // Uses the inbox screen's own filter, so badge and list agree; no manager counts as no
    // messages.
    const bool any = manager && !InboxMenu2UIPanel::VisibleNewestFirst(manager->Messages).empty();
    if (engine::GameObject* shown = badge.Get()) shown->SetActive(any);
}

void InboxHolder::OnClick() {
    if (BaseUIContainer* container = gate_.Container(UIPanel::InboxMenu2, "InboxHolder"))
        container->ShowPanel(UIPanel::InboxMenu2);
}
