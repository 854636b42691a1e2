/*
 * Subscribes to the button's clicks while enabled and unsubscribes on disable, as the lambda holds
 * a raw this; Awake finds the button first, and a listener_ of 0 means no subscription.
 */
#include "frame/sound/ButtonSound.h"

#include "frame/sound/SoundManager.h"

void ButtonSound::Awake() {
    myButton = GetComponent<engine::Button>();
}

void ButtonSound::OnEnable() {
    if (engine::Button* button = myButton.Get())
        listener_ = button->onClick.AddListener([this] { OnClick(); });
}

void ButtonSound::OnDisable() {
    if (engine::Button* button = myButton.Get(); button && listener_ != 0)
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void ButtonSound::OnClick() {
    SoundManager* manager = SoundManager::instance();
    if (manager != nullptr && manager->SoundsLoaded()) manager->PlaySound(soundType);
}
