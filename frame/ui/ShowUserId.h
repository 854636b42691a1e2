#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

// Shows the player's account id on the label it sits on (support asks players for it). The device id is a
// login credential and never appears on screen; the session owner, built after the frame, provides the
// account id.
class ShowUserId : public engine::Behaviour {
public:
    static void SetTextSource(std::function<std::string()> source);

protected:
    void Start() override;
};
