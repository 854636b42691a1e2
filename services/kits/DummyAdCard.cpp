/*
 * Show builds the card and its labels, and Update then counts down and reports the reward once.
 * Closing works at any time: before the countdown ends it gives onClosed alone, afterwards
 * onClosed follows onRewarded. Both the button and the destruction of the card lead to
 * NotifyClosed, which lets the closing be reported only once.
 */
#include "services/kits/DummyAdCard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/ScreenDeclarations.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* Node(const char* name, engine::Transform* parent, Vector2 size, Vector2 position) {
    GameObject* go = GameObject::Create(name, parent);
    engine::RectTransform* rect = engine::RectTransform::Ensure(go);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

engine::Label* Text(engine::Transform* parent, const char* name, const std::string& text, Vector2 size,
                    Vector2 position, float fontSize) {
    auto* label = Node(name, parent, size, position)->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::Label::Alignment::Center);
    // Labels take no taps, so a tap on the caption reaches the button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

DummyAdCard* DummyAdCard::Show(engine::Transform* parent, float countdownSeconds, Answers answers) {
    GameObject* root = GameObject::Create("DummyRewardedAd", parent);
    engine::RectTransform::Ensure(root)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The backdrop takes every tap, as a full-screen ad does.
    root->AddComponent<engine::Image>()->SetColor(Color{0.02f, 0.02f, 0.05f, 0.96f});
    ScreenDeclarations::PlainShape(root);
    auto* card = root->AddComponent<DummyAdCard>();
    // A negative countdown counts as 0, which earns the reward on the first Update.
    card->remaining_ = std::max(0.0f, countdownSeconds);
    card->answers_ = std::move(answers);

    Text(root->transform(), "Title", "Rewarded ad", {900.0f, 140.0f}, {0.0f, 300.0f}, 80.0f);
    card->countdown_ = Text(root->transform(), "Countdown", "", {900.0f, 100.0f}, {0.0f, 100.0f}, 56.0f);

    GameObject* close = Node("Close", root->transform(), {400.0f, 120.0f}, {0.0f, -300.0f});
    auto* background = close->AddComponent<engine::Image>();
    background->SetColor(Color{0.35f, 0.35f, 0.4f, 1.0f});
    auto* button = close->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    // The listener holds a Ref and checks it at each click, so it does not rely on a raw pointer
    // to a card that may be gone.
    const engine::Ref<DummyAdCard> self(card);
    button->onClick.AddListener([self] {
        if (DummyAdCard* shown = self.Get()) shown->Close();
    });
    Text(close->transform(), "Caption", "Close", {400.0f, 120.0f}, {}, 48.0f);
    card->closeButton_ = button;
    // Fills the countdown label, created empty, before the first Update.
    card->ShowRemaining();
    return card;
}

void DummyAdCard::Update() {
    if (rewarded_ || closed_) return;
    remaining_ = std::max(0.0f, remaining_ - engine::Time::unscaledDeltaTime());
    ShowRemaining();
    if (remaining_ > 0.0f) return;
    // Set before the label is refreshed, so it reads "Reward earned", and before the callback, so
    // the reward cannot be given twice. The callback comes last because it may close the card.
    rewarded_ = true;
    ShowRemaining();
    if (answers_.onRewarded) answers_.onRewarded();
}

void DummyAdCard::ShowRemaining() {
    engine::Label* label = countdown_.Get();
    if (label == nullptr) return;
    // Rounded up, so 4.2 seconds left reads "5 s" and 0.3 still reads "1 s", not 0 while there is
    // time to wait.
    label->SetText(rewarded_ ? std::string("Reward earned")
                             : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s");
}

void DummyAdCard::Close() {
    if (closed_) return;
    // The listener hears of the closing before the object is destroyed; the later OnDestroy then
    // finds closed_ set and stays silent.
    NotifyClosed();
    engine::Destroy(gameObject());
}

void DummyAdCard::OnDestroy() {
    // Gone without the button (a scene clear, the canvas going): the ad ends all the same.
    NotifyClosed();
}

void DummyAdCard::NotifyClosed() {
    if (closed_) return;
    // Set before the callback, so a Close from inside it returns at once.
    closed_ = true;
    // The callback is moved into a local, which keeps it alive while it runs and leaves the card
    // without it.
    if (std::function<void()> onClosed = std::exchange(answers_.onClosed, nullptr)) onClosed();
}
