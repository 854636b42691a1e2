#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "frame/sound/SoundType.h"

// Gives the button on the same object a click sound. The sound plays only once the sound manager exists
// and its sounds are loaded (and, as every effect, only with the sound switch on).
class ButtonSound : public engine::Behaviour {
public:
    SoundType soundType = SoundType::NeutralClick;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    engine::Ref<engine::Button> myButton;
    std::uint64_t listener_ = 0;
};
