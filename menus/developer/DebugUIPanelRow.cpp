/*
 * Creates, fills and clears the rows of the developer lists. Both Load forms end in Fill, which
 * sets one button and its caption and copes with either being absent.
 */
#include "menus/developer/DebugUIPanelRow.h"

namespace DebugUI {

namespace {

void Fill(engine::Button* target, engine::Label* caption, DebugUIPanelRow::Control control) {
    if (caption != nullptr) caption->SetText(control.caption);
    if (target == nullptr) return;
    // Drops earlier listeners, so a row loaded again does not run its old action too.
    target->onClick.RemoveAllListeners();
    target->gameObject()->SetActive(!control.caption.empty());
    target->SetInteractable(control.usable);
    if (control.action) target->onClick.AddListener(std::move(control.action));
}

}  // namespace

void DebugUIPanelRow::Load(const std::string& text, const std::string& caption,
                           std::function<void()> action) {
    // A button without an action is hidden here, whatever its caption.
    const bool shown = static_cast<bool>(action);
    // An empty caption is what makes Fill hide a button. The test of the action was made before
    // the action is moved away here.
    Load(text, Control{shown ? caption : std::string(), std::move(action), true}, Control{});
    // For a hidden button Fill has just written an empty caption, so the real one is put back.
    if (engine::Label* target = buttonLabel.Get()) target->SetText(caption);
}

void DebugUIPanelRow::Load(const std::string& text, Control first, Control second) {
    if (engine::Label* target = label.Get()) target->SetText(text);
    Fill(button.Get(), buttonLabel.Get(), std::move(first));
    Fill(secondButton.Get(), secondButtonLabel.Get(), std::move(second));
}

void DebugUIPanelRow::Clear(engine::Transform* parent) {
    if (parent == nullptr) return;
    // Counts down so that removing a child cannot shift the indices still to be visited.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i)->gameObject());
}

DebugUIPanelRow* DebugUIPanelRow::Add(const std::string& rowTemplate, engine::Transform* parent) {
    engine::GameObject* go = parent ? engine::Templates::Instantiate(rowTemplate, parent) : nullptr;
    return go ? go->GetComponent<DebugUIPanelRow>() : nullptr;
}

}  // namespace DebugUI
