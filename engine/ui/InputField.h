#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A one-line text entry. A tap focuses it (it becomes the selected object); typed characters (the
// input's typed text) go in at the end, Backspace takes the last one out, Return or KeypadEnter submits,
// Escape cancels (the text goes back to what it was when the field was focused). Losing focus in any way
// ends the edit. The text is shown through the text label with rich text switched off, so what a player
// types never becomes markup.
//
// Content types: Standard takes any printable character; IntegerNumber digits and one leading '-';
// Alphanumeric ASCII letters and digits; Name letters, spaces and one apostrophe, with each word starting
// upper case and the rest lower case, no leading or double spaces (letters beyond ASCII are taken as they
// come). characterLimit (0: none) counts characters, not bytes. Text set by code is filtered and cut the
// same way.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;  // focus lost, submitted or cancelled
    UiEvent<const std::string&> onSubmit;   // Return or KeypadEnter

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { SetTextInternal(text, true); }
    void SetTextWithoutNotify(const std::string& text) { SetTextInternal(text, false); }
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);

    Label* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Label* label);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetTextInternal(const std::string& text, bool notify);
    // The text as the content type and the limit allow it.
    std::string Filtered(const std::string& text) const;
    // Appends one character when the rules allow it (possibly changed, for Name); false when refused.
    bool Append(std::string& text, char32_t character) const;
    void UpdateLabel();
    void Submit();
    void Cancel();

    std::string text_;
    std::string originalText_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Label> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    bool cancelled_ = false;
};

}  // namespace engine
