#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace DebugUI {

// A row of a developer list: a text and up to two buttons with their captions. Every list of the panel
// fills its rows from the one- or the two-button template.
class DebugUIPanelRow : public engine::Behaviour {
public:
    // One button of a row: no caption hides it; a shown button without an action does nothing.
    struct Control {
        std::string caption;
        std::function<void()> action;
        bool usable = true;
    };

    // Scene data.
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> buttonLabel;        // may be absent
    engine::Ref<engine::Button> button;            // may be absent
    engine::Ref<engine::Label> secondButtonLabel;  // may be absent
    engine::Ref<engine::Button> secondButton;      // may be absent

    // Sets the texts (already escaped where they come from the server) and the button's action; no action
    // hides the button.
    void Load(const std::string& text, const std::string& caption, std::function<void()> action);
    // Sets the text and both buttons.
    void Load(const std::string& text, Control first, Control second);

    // Destroys every row under the parent.
    static void Clear(engine::Transform* parent);
    // A new row from the template, or null.
    static DebugUIPanelRow* Add(const std::string& rowTemplate, engine::Transform* parent);
};

}  // namespace DebugUI
