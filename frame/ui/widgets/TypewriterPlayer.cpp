/*
 * Reveals text by raising the label's visible-character limit as real time accumulates. ShowText
 * sets the text and leaves the reset to StartShowingText; Update then advances the count, and
 * Finish lifts the limit and raises the closing event, whether typing ran out or was skipped.
 */
#include "frame/ui/widgets/TypewriterPlayer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

engine::Label* TypewriterPlayer::TextLabel() {
    if (!label) label = GetComponent<engine::Label>();
    return label.Get();
}

void TypewriterPlayer::ShowText(std::string text) {
    engine::Label* target = TextLabel();
    if (target == nullptr) {
        engine::Log::Error("TypewriterPlayer: no label to type on");
        return;
    }
    target->SetText(std::move(text));
    StartShowingText();
}

void TypewriterPlayer::StartShowingText() {
    engine::Label* target = TextLabel();
    if (target == nullptr) {
        engine::Log::Error("TypewriterPlayer: no label to type on");
        return;
    }
    typing_ = true;
    visible_ = 0;
    elapsed_ = 0.0f;
    target->SetMaxVisibleCharacters(0);
    onTypewriterStart.Invoke();
    // typing_ is tested again because a start listener may have skipped already, and a second
    // Finish would repeat onTextShowed.
    if (typing_ && (!(waitForNormalChars > 0.0f) || target->characterCount() == 0)) Finish();
}

void TypewriterPlayer::SkipTypewriter() {
    if (typing_) Finish();
}

void TypewriterPlayer::Update() {
    if (!typing_) return;
    engine::Label* target = TextLabel();
    if (target == nullptr) {
        // With the label gone, typing ends without onTextShowed.
        typing_ = false;
        return;
    }
    elapsed_ += engine::Time::unscaledDeltaTime();
    const int count = target->characterCount();
    // At 0.035 s per character, a 0.1 s frame reveals two and carries 0.03 s over.
    while (visible_ < count && elapsed_ >= waitForNormalChars) {
        elapsed_ -= waitForNormalChars;
        ++visible_;
    }
    if (visible_ >= count) {
        Finish();
        return;
    }
    target->SetMaxVisibleCharacters(visible_);
}

void TypewriterPlayer::Finish() {
    // Cleared before the event, so a listener can start the next text.
    typing_ = false;
    if (engine::Label* target = TextLabel()) target->SetMaxVisibleCharacters(engine::Label::kAllCharacters);
    onTextShowed.Invoke();
}
