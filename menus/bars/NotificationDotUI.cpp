/*
 * Draws a bubble from the count and colour the dots manager reports for its triggers. It reads
 * them on enabling, at each OnNotificationsDotUpdated while enabled, and when its id or triggers
 * change. A tap does not redraw the bubble itself: it clears the triggers in the manager, whose
 * change event leads back to LoadDots.
 */
#include "menus/bars/NotificationDotUI.h"

#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/UiRefs.h"

namespace {

using ui_refs::SetActive;

}  // namespace

void NotificationDotUI::OnEnable() {
    // Loads at once, because updates raised while the bubble was disabled were not heard.
    LoadDots();
    GlobalCallbacks::OnNotificationsDotUpdated.Register<&NotificationDotUI::LoadDots>(this);
}

void NotificationDotUI::OnDisable() {
    Unsubscribe();
}

void NotificationDotUI::OnDestroy() {
    Unsubscribe();
}

void NotificationDotUI::Unsubscribe() {
    GlobalCallbacks::OnNotificationsDotUpdated.Unregister<&NotificationDotUI::LoadDots>(this);
}

void NotificationDotUI::LoadDots() {
    const NotificationDotsManager* manager = NotificationDotsManager::instance();
    if (triggers == NotificationTrigger::None || !manager) {
        SetActive(bubbleContainer, false);
        return;
    }
    DotColor color = DotColor::Green;
    const int count = manager->GetTriggerCount(triggers, triggerId, color);
    if (count <= 0) {
        SetActive(bubbleContainer, false);
        return;
    }
    // A green count of 3 shows "3" if showCount is set. A red one shows "!" unless the bubble is
    // bound to NewCareerReward and nothing else.
    const bool number =
        showCount && (color != DotColor::Red || triggers == NotificationTrigger::NewCareerReward);
    if (engine::Label* label = countText.Get()) label->SetText(number ? std::to_string(count) : "!");
    SetActive(greenContainer, color == DotColor::Green);
    SetActive(yellowContainer, color == DotColor::Yellow);
    SetActive(redContainer, color == DotColor::Red);
    SetActive(bubbleContainer, true);
}

void NotificationDotUI::OnClick() {
    if (!resetTriggerOnClick || triggers == NotificationTrigger::None) return;
    if (NotificationDotsManager* manager = NotificationDotsManager::instance())
        manager->ClearTrigger(triggers, triggerId);
}

void NotificationDotUI::SetId(const std::string& id) {
    triggerId = id;
    LoadDots();
}

void NotificationDotUI::DisableTriggers() {
    // With None, LoadDots hides the bubble and OnClick returns early.
    triggers = NotificationTrigger::None;
    resetTriggerOnClick = false;
    LoadDots();
}
