#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// One state container of the tournament footer: a plain action, an action with a coin cost or an action with
// a ticket cost, and the container's timer.
class ActiveTournamentFooterAction : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> timer;
    engine::Ref<engine::GameObject> noSubContainer;
    engine::Ref<engine::Label> actionTextNoSub;
    engine::Ref<engine::GameObject> withSubContainer;
    engine::Ref<engine::Label> actionTextWithSub;
    engine::Ref<engine::Label> feeText;
    engine::Ref<engine::GameObject> withTicketContainer;
    engine::Ref<engine::Label> actionTextWitTicket;
    engine::Ref<engine::Label> ticketText;

    // No text: the template's own stays.
    void InitText(const std::optional<std::string>& text);
    void InitTextWithCoins(std::int64_t fee, const std::optional<std::string>& text);
    void InitTextWitTicket(std::int64_t tickets, const std::optional<std::string>& text);
    // Bound to a button: back to the character menu with every other panel closed.
    void ShowBottomBar();
};
