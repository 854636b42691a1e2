/*
 * Builds, fills and removes the text-and-button rows that a debug tab lists under a parent
 * transform.
 */
#include "menus/shell/DebugUIPanelRow.h"

namespace DebugUI {

void DebugUIPanelRow::Load(const std::string& text, const std::string& caption,
                           std::function<void()> action) {
    if (engine::Label* target = label.Get()) target->SetText(text);
    if (engine::Label* target = buttonLabel.Get()) target->SetText(caption);
    if (engine::Button* target = button.Get()) {
        // A row can be loaded again, so the earlier listener goes first; otherwise one tap would
        // run both actions.
        target->onClick.RemoveAllListeners();
        // A row without an action, such as a shop category header, hides its button.
        target->gameObject()->SetActive(static_cast<bool>(action));
        if (action) target->onClick.AddListener(std::move(action));
    }
}

void DebugUIPanelRow::Clear(engine::Transform* parent) {
    if (parent == nullptr) return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the parent
    // at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i)->gameObject());
}

DebugUIPanelRow* DebugUIPanelRow::Add(const std::string& rowTemplate, engine::Transform* parent) {
    engine::GameObject* go = parent ? engine::Templates::Instantiate(rowTemplate, parent) : nullptr;
    return go ? go->GetComponent<DebugUIPanelRow>() : nullptr;
}

}  // namespace DebugUI
