#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

class KickEventData;

// Turns its object to face each new kick spot.
class LookAtSelectedPosition : public engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPositionSelected(std::shared_ptr<KickEventData> kickEventData);
};
