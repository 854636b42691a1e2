#pragma once

#include "frame/spine/PersistentSingleton.h"

// Keeps the scene's audio listener (an engine::AudioListener on the same object) alive across scene loads;
// the singleton base does all the work.
class GlobalAudioListener : public PersistentSingleton<GlobalAudioListener> {
protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
