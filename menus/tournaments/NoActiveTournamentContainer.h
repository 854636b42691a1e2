#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// The tournament screen's body when there is no tournament: one of its two texts is shown.
class NoActiveTournamentContainer : public engine::Behaviour {
public:
    engine::Ref<engine::Label> noEventText;
    engine::Ref<engine::Label> clientVersionText;

    void ShowClientVersionTooLow(bool tooLow) {
        if (engine::Label* text = clientVersionText.Get()) text->gameObject()->SetActive(tooLow);
        if (engine::Label* text = noEventText.Get()) text->gameObject()->SetActive(!tooLow);
    }
};
