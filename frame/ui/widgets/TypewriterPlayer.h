#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvent.h"

// Types a label's rich text out character by character (as the label counts them, markup left out). It
// runs on the real frame time, so a message keeps typing while the game is paused.
class TypewriterPlayer : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> label;   // the element's own when absent
    float waitForNormalChars = 0.035f;  // seconds per character; 0 or less shows the text at once

    engine::UiEvent<> onTypewriterStart;
    // Once the whole text shows, typed out or skipped.
    engine::UiEvent<> onTextShowed;

    // Puts the text on the label and types it out from the start.
    void ShowText(std::string text);
    // Types the label's current text out from the start.
    void StartShowingText();
    // Shows the rest of the text at once.
    void SkipTypewriter();
    bool isShowingText() const { return typing_; }

protected:
    void Update() override;

private:
    engine::Label* TextLabel();
    void Finish();

    bool typing_ = false;
    int visible_ = 0;
    float elapsed_ = 0.0f;
};
