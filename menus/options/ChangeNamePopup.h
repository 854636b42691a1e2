#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"

// The popup in which the player picks the name others see: the typed text is cleaned as it is typed,
// checked against the name rules (a localised error under the field) and a valid name goes to the backend;
// success closes the popup. One change at a time: a submit while one is under way is ignored, with the
// confirm button off until the reply. The backend's message is shown as written, never as markup.
class ChangeNamePopup : public BaseUIPanel {
public:
    static constexpr int minNameLength = 4;
    static constexpr int maxNameLength = 15;
    static constexpr const char* fallbackError = "Could not change name!";

    // Scene data.
    engine::Ref<engine::Label> previewLabel;
    engine::Ref<engine::Label> errorLabel;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> changeNameButton;
    std::vector<char> invalidCharacters = {'{', '}', '\'', '.', '+', '-'};

    void OnAwake() override;
    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override;

    void InputFieldValueChanged(const std::string& text);
    void InputFieldSubmit(const std::string& text);
    void ChangeName();

    static std::string SanitizeInput(const std::string& text);
    // Nothing when valid, else the error's text id (the invalid-characters one still to be formatted).
    std::optional<std::string> ValidateInput(const std::string& name) const {
        return ValidateInput(name, invalidCharacters);
    }
    static std::optional<std::string> ValidateInput(const std::string& name,
                                                    const std::vector<char>& invalid);
    // The error as shown: localised, the invalid characters filled in.
    std::string ErrorText(const std::string& errorId) const;
    bool IsChanging() const { return changing_; }

protected:
    void OnDestroy() override;

private:
    void Subscribe();
    void ValidateName(const std::string& name, bool submit);
    engine::Routine ChangeNameAsync(std::string name);
    void ChangeNameCallback(bool success, const std::string& message);
    void SetButton(bool on);

    bool changing_ = false;
    bool subscribed_ = false;
};
