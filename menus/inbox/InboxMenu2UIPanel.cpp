/*
 * Runs the inbox screen from opening to closing. Init starts the load, listens for message updates
 * and closes the bottom bar and bag panel; Reset stops listening and brings those two back. The
 * load routine and the update callback both end in LoadList, which throws away the cards and
 * builds them anew from the manager's messages. The loading flag keeps the callback from building
 * a list that the load is about to build itself.
 */
#include "menus/inbox/InboxMenu2UIPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "menus/inbox/InboxItemUI.h"
#include "meta/progress/MessagesManager.h"
#include "online/ProfileHelpers/MessageExtensions.h"

std::vector<InboxMenu2UIPanel::Message> InboxMenu2UIPanel::VisibleNewestFirst(
    const std::vector<Message>& messages) {
    std::vector<Message> visible;
    const auto& types = MessagesManager::VisibleMessageTypes;
    for (const Message& m : messages)
        if (std::find(types.begin(), types.end(), m.type) != types.end()) visible.push_back(m);
    // Stable, so messages with the same creation time keep the order in which the manager holds
    // them.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const Message& a, const Message& b) { return a.createdAt > b.createdAt; });
    return visible;
}

void InboxMenu2UIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    StartRoutine(LoadData());
    // Keyed by this panel and method: opening again does not add a second listener.
    GlobalCallbacks::OnMessagesUpdated.Register<&InboxMenu2UIPanel::OnMessagesUpdated>(this);
    if (BaseUIContainer* container = BaseUIContainer::instance()) {
        container->ClosePanel(UIPanel::BottomBar);
        container->ClosePanel(UIPanel::MainMenuBagsPanel);
    }
}

void InboxMenu2UIPanel::Reset() {
    BaseUIPanel::Reset();
    Unsubscribe();
    BaseUIContainer* container = BaseUIContainer::instance();
    // While the rewards popup or the shop is open, the bars must stay hidden beneath it, so
    // closing the inbox does not bring them back.
    if (!container || container->IsOpen(UIPanel::BagRewardsPopup) || container->IsOpen(UIPanel::ShopMenu))
        return;
    container->ShowPanel(UIPanel::BottomBar);
    container->ShowPanel(UIPanel::MainMenuBagsPanel);
}

void InboxMenu2UIPanel::OnCloseButtonClick() {
    BaseUIPanel::OnCloseButtonClick();
}

void InboxMenu2UIPanel::OnDestroy() {
    Unsubscribe();
    BaseUIPanel::OnDestroy();
}

void InboxMenu2UIPanel::Unsubscribe() {
    GlobalCallbacks::OnMessagesUpdated.Unregister<&InboxMenu2UIPanel::OnMessagesUpdated>(this);
}

void InboxMenu2UIPanel::OnMessagesUpdated(std::int64_t) {
    // The load builds the list itself once it ends.
    if (!loading_) LoadList();
}

engine::Routine InboxMenu2UIPanel::LoadData() {
    // Clears the flag when the routine's frame is destroyed, whether it ran to its end or was
    // stopped at the await. Without it a stopped load would leave loading_ set and updates
    // ignored. It holds a Ref because the panel may be gone by then.
    struct Loading {
        engine::Ref<InboxMenu2UIPanel> panel;
        ~Loading() {
            if (InboxMenu2UIPanel* p = panel.Get()) p->loading_ = false;
        }
    } const loading{engine::Ref<InboxMenu2UIPanel>(this)};
    loading_ = true;
    const engine::Ref<InboxMenu2UIPanel> self(this);
    {
        // The inner scope takes the spinner down as soon as the load ends, before the cards are
        // built.
        const ServerCallSpinner spinner(true);
        if (MessagesManager* messages = MessagesManager::instance()) co_await messages->LoadMessages();
    }
    // The panel can be destroyed while the load is suspended, so no member may be touched before
    // this check.
    if (!self) co_return;
    loading_ = false;
    LoadList();
}

void InboxMenu2UIPanel::LoadList() {
    engine::Transform* items = itemsContainer.Get();
    if (items) {
        // Loops over a copy of the child list, so destroying cards cannot disturb the iteration.
        const std::vector<engine::Transform*> old = items->children();
        for (engine::Transform* child : old) engine::Destroy(child->gameObject());
    }
    const MessagesManager* manager = MessagesManager::instance();
    const std::vector<Message> visible =
        manager ? VisibleNewestFirst(manager->Messages) : std::vector<Message>{};
    // Done before the container check: the empty notice and the list area switch even when there
    // is nowhere to put cards. A missing manager counts as an empty inbox.
    if (engine::Label* empty = noItemsMessage.Get()) empty->gameObject()->SetActive(visible.empty());
    if (engine::GameObject* list = messagesContainer.Get()) list->SetActive(!visible.empty());
    if (!items) return;
    for (const Message& m : visible) {
        const std::string& card = MessageExtensions::HasAttachments(&m) ? unclaimedReward : regularMessage;
        engine::GameObject* go = engine::Templates::Instantiate(card, items);
        // A template that yields no object, or one without InboxItemUI, is passed over and the
        // remaining messages still get their cards.
        if (InboxItemUI* item = go ? go->GetComponent<InboxItemUI>() : nullptr) item->LoadData(m);
    }
}
