/*
 * Takes a player name from the input field to the backend. Typed or submitted text goes through
 * SanitizeInput, back into the field, then to ValidateName, which sets the error label and the
 * button and, on a submit, starts ChangeNameAsync. The confirm button joins at ValidateName with
 * the field's text as it stands. The flag changing_ links the two halves: the routine raises it
 * while a request runs, and ValidateName and SetButton read it to hold back a second one.
 */
#include "menus/options/ChangeNamePopup.h"

#include <algorithm>
#include <memory>

#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/services/IUniqueEvents.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "online/session/AzureOnlineManager.h"

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool Allowed(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Length in 16-bit text units: one per code point, two above the basic plane.
int Utf16Length(const std::string& text) {
    // Counts UTF-8 lead bytes, so the length limits apply to characters as 16-bit text counts
    // them, not to bytes. The two bytes C3 A9 give 1, and a four-byte sequence starting with F0
    // gives 2.
    int units = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a code point whose lead byte was already counted.
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

void ChangeNamePopup::OnAwake() {
    Subscribe();
}

// Called from both OnAwake and Init; subscribed_ keeps the second call from adding the listeners
// twice, which would run the handlers twice per keystroke.
void ChangeNamePopup::Subscribe() {
    engine::InputField* field = inputField.Get();
    // The template sets the field after the panel is made: the first Init subscribes then.
    if (field && !subscribed_) {
        subscribed_ = true;
        // The listeners hold a Ref and look the popup up on each call, so one that fires after the
        // popup has gone does nothing.
        const engine::Ref<ChangeNamePopup> self(this);
        field->onValueChanged.AddListener([self](const std::string& text) {
            if (ChangeNamePopup* popup = self.Get()) popup->InputFieldValueChanged(text);
        });
        field->onSubmit.AddListener([self](const std::string& text) {
            if (ChangeNamePopup* popup = self.Get()) popup->InputFieldSubmit(text);
        });
    }
}

void ChangeNamePopup::OnDestroy() {
    if (engine::InputField* field = inputField.Get()) {
        field->onValueChanged.RemoveAllListeners();
        field->onSubmit.RemoveAllListeners();
    }
    BaseUIPanel::OnDestroy();
}

void ChangeNamePopup::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    Subscribe();
    // Without a session or game profile the name is empty, which fails validation and leaves the
    // button off.
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const std::string name = game ? game->playerProfile.name : std::string();
    if (engine::Label* label = previewLabel.Get()) label->SetText(engine::RichText::Escape(name));
    // Set without notifying, or the change handler would run and could show an error before the
    // player has typed.
    if (engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify(name);
    // The shown name is checked too, so the button is on only for a name the rules take; the error line
    // stays empty until the player types.
    if (engine::Label* label = errorLabel.Get()) label->SetText("");
    SetButton(!ValidateInput(name).has_value());
}

void ChangeNamePopup::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    if (engine::InputField* field = inputField.Get()) field->ActivateInputField();
}

void ChangeNamePopup::InputFieldValueChanged(const std::string& text) {
    if (text.empty())
        if (engine::Label* label = previewLabel.Get()) label->SetText("");
    const std::string clean = SanitizeInput(text);
    // Writing the cleaned text back with a notification would call this handler again from inside
    // itself.
    if (engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify(clean);
    ValidateName(clean, false);
}

void ChangeNamePopup::InputFieldSubmit(const std::string& text) {
    const std::string clean = SanitizeInput(text);
    if (engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify(clean);
    ValidateName(clean, true);
}

// Reads the field directly and does not clean it again. With no field the name is empty, so
// ValidateName shows the empty-name error and nothing is sent.
void ChangeNamePopup::ChangeName() {
    const engine::InputField* field = inputField.Get();
    ValidateName(field ? field->text() : std::string(), true);
}

// Trims whitespace at both ends, then keeps only ASCII letters, digits and underscores: " Jo hn-7
// " becomes "John7". Text with none of these comes back empty.
std::string ChangeNamePopup::SanitizeInput(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string clean;
    for (std::size_t i = begin; i < end; ++i)
        if (Allowed(static_cast<unsigned char>(text[i]))) clean += text[i];
    return clean;
}

// The first failing rule decides the error, so the order matters: "Bob" has 3 units and is short,
// "a b c" has 5 and passes the length rules but fails on its spaces, and "Jo-hn" fails on the
// default invalid characters.
std::optional<std::string> ChangeNamePopup::ValidateInput(const std::string& name,
                                                          const std::vector<char>& invalidCharacters) {
    if (name.empty()) return "ERROR_NAME_EMPTY";
    const int length = Utf16Length(name);
    if (length < minNameLength) return "ERROR_NAME_SHORT";
    if (length > maxNameLength) return "ERROR_NAME_LONG";
    if (name.find(' ') != std::string::npos) return "ERROR_NAME_SPACES";
    const bool invalid = std::any_of(name.begin(), name.end(), [&](char c) {
        return std::find(invalidCharacters.begin(), invalidCharacters.end(), c) != invalidCharacters.end();
    });
    if (invalid) return "ERROR_NAME_INVALID";
    return std::nullopt;
}

std::string ChangeNamePopup::ErrorText(const std::string& errorId) const {
    const std::string text = LocalizationManager::Text(errorId);
    // Only this text takes an argument, the list of forbidden characters; the others are returned
    // as localised.
    if (errorId != "ERROR_NAME_INVALID") return text;
    const std::string characters(invalidCharacters.begin(), invalidCharacters.end());
    return engine::Format(text, {engine::FormatArg(engine::RichText::Escape(characters))});
}

void ChangeNamePopup::ValidateName(const std::string& name, bool submit) {
    const std::optional<std::string> error = ValidateInput(name);
    if (error) {
        if (engine::Label* label = errorLabel.Get()) label->SetText(ErrorText(*error));
        SetButton(false);
        return;
    }
    if (engine::Label* label = errorLabel.Get()) label->SetText("");
    // While a change is under way the button stays off and a second submit does nothing.
    if (changing_) return;
    SetButton(true);
    if (submit) StartRoutine(ChangeNameAsync(name));
}

// The changing_ test sits here so that no caller can turn the button on during a request.
void ChangeNamePopup::SetButton(bool on) {
    if (engine::Button* button = changeNameButton.Get()) button->SetInteractable(on && !changing_);
}

// The name is taken by value because the routine outlives the caller's string once it suspends.
engine::Routine ChangeNamePopup::ChangeNameAsync(std::string name) {
    AzureOnlineManager* online = AzureOnlineManager::instance();
    if (!online) co_return;
    // Clears the flag however the routine ends, also when it is destroyed while waiting. It uses a
    // Ref since the popup may be gone by then.
    struct Changing {
        engine::Ref<ChangeNamePopup> popup;
        ~Changing() {
            if (ChangeNamePopup* p = popup.Get()) {
                // Cleared before SetButton, which would otherwise still see a change under way and
                // keep the button off.
                p->changing_ = false;
                p->SetButton(true);
            }
        }
    } const changing{engine::Ref<ChangeNamePopup>(this)};
    changing_ = true;
    SetButton(false);
    const engine::Ref<ChangeNamePopup> self(this);
    // The answer lands in a record of its own: the callbacks may outlive this routine.
    struct Outcome {
        bool succeeded = false;
        bool rejected = false;
        std::string message;
    };
    const auto outcome = std::make_shared<Outcome>();
    engine::Task<> sending = online->ChangeNameAsync(
        name, [outcome] { outcome->succeeded = true; },
        [outcome](const Online::Server::Models::EndpointError& error) {
            outcome->rejected = true;
            outcome->message = error.message;
        });
    co_await sending;
    IUniqueEvents::Track(IUniqueEvents::Events::FTUE_completed_changename);
    // The popup may have been destroyed during the wait, so members are touched only after this
    // test.
    if (!self) co_return;
    // If neither callback ran, no message is shown and the popup stays open, with the button
    // turned back on by the guard.
    if (outcome->succeeded)
        ChangeNameCallback(true, "");
    else if (outcome->rejected)
        ChangeNameCallback(false, outcome->message);
}

void ChangeNamePopup::ChangeNameCallback(bool success, const std::string& message) {
    if (success) {
        OnCloseButtonClick();
        return;
    }
    if (engine::Label* label = errorLabel.Get())
        label->SetText(message.empty() ? std::string(fallbackError) : engine::RichText::Escape(message));
}
