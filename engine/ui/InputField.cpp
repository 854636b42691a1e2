/*
 * Edits a line of text while focused and filters what goes into it. Text set by code passes
 * through SetTextInternal and Filtered, typed text through LateUpdate, and both rely on Append for
 * the character rules. Clicks and selection lead to ActivateInputField, while submit, cancel,
 * deselection and disabling lead to DeactivateInputField. Both change focused_ before they touch
 * the selection, so a call that comes back through OnSelect or OnDeselect returns at once.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
namespace {

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Decodes from the front, as UTF-8 characters differ in length. 0 stands for "no character yet",
// which Append treats as the start of a word.
char32_t LastOf(const std::string& text) {
    if (text.empty()) return 0;
    std::size_t i = 0;
    char32_t last = 0;
    while (i < text.size()) last = Utf8::Decode(text, i);
    return last;
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Runs the present text through the filter again: a new limit of 3 cuts "hello" to "hel" and
    // raises onValueChanged.
    SetTextInternal(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    SetTextInternal(text_, true);
}

void InputField::SetTextComponent(Label* label) {
    textComponent_ = label;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

bool InputField::Append(std::string& text, char32_t c) const {
    // Control characters are refused for every content type, which also keeps line breaks out.
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit_ > 0 && Utf8::Count(text) >= static_cast<std::size_t>(characterLimit_)) return false;
    switch (contentType_) {
        case ContentType::Standard:
            break;
        case ContentType::IntegerNumber:
            // The minus sign is taken only while the text is empty, so "1-2" becomes "12".
            if (!(IsDigit(c) || (c == U'-' && text.empty()))) return false;
            break;
        case ContentType::Alphanumeric:
            if (!(IsDigit(c) || IsAsciiLetter(c))) return false;
            break;
        // Case depends on the character before: "jOHN o'NEIL" becomes "John O'Neil". After an
        // apostrophe a letter keeps the case it came in.
        case ContentType::Name: {
            const char32_t prev = LastOf(text);
            if (IsAsciiLetter(c) || c >= 0x80) {
                const bool lower = c >= U'a' && c <= U'z';
                const bool upper = c >= U'A' && c <= U'Z';
                if (lower && (prev == 0 || prev == U' '))
                    c = c - U'a' + U'A';
                else if (upper && prev != 0 && prev != U' ' && prev != U'\'')
                    c = c - U'A' + U'a';
            } else if (c == U'\'') {
                if (prev == 0 || prev == U' ' || prev == U'\'' || text.find('\'') != std::string::npos)
                    return false;
            } else if (c == U' ') {
                if (prev == 0 || prev == U' ' || prev == U'\'') return false;
            } else {
                return false;
            }
            break;
        }
    }
    Utf8::Append(text, c);
    return true;
}

std::string InputField::Filtered(const std::string& text) const {
    std::string out;
    // Each character is judged against the output so far, not the input. For a Name, " ann" loses
    // its space and the "a" still counts as a word start, giving "Ann".
    for (std::size_t i = 0; i < text.size();) Append(out, Utf8::Decode(text, i));
    return out;
}

void InputField::SetTextInternal(const std::string& text, bool notify) {
    std::string filtered = Filtered(text);
    if (filtered == text_) {
        // Text that filters down to the old value raises no event, even with notify set.
        UpdateLabel();
        return;
    }
    text_ = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Label* label = textComponent_.Get()) {
        label->SetRichText(false);
        label->SetText(text_);
    }
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    cancelled_ = false;
    originalText_ = text_;
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    // The old text is restored before onEndEdit, so its listeners see the final value. Cancelling
    // "new" typed over "old" raises onValueChanged and then onEndEdit, both with "old".
    if (cancelled_) SetTextInternal(originalText_, true);
    cancelled_ = false;
    onEndEdit.Invoke(text_);
    // The selection is cleared only while it is still this object, so one that has moved elsewhere
    // is left alone.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::Submit() {
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::Cancel() {
    cancelled_ = true;
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Cancel();
        return;
    }
    // Works on a copy, so a Backspace and several typed characters in one frame raise a single
    // onValueChanged. Backspace acts first, on the text from before this frame.
    std::string edited = text_;
    if (Input::GetKeyDown(KeyCode::Backspace)) Utf8::PopBack(edited);
    const std::string& typed = Input::inputString();
    for (std::size_t i = 0; i < typed.size();) Append(edited, Utf8::Decode(typed, i));
    if (edited != text_) {
        text_ = std::move(edited);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    // focused_ is checked again because an onValueChanged listener may have ended the edit.
    // Characters typed in the same frame are already in the submitted text.
    if (focused_ && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))) Submit();
}

}  // namespace engine
