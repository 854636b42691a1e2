/*
 * Switches a footer action between three sub-containers: plain text, text with a coin fee, and
 * text with a ticket price. Each Init method sets all three, directly or through InitText, so
 * nothing from an earlier call stays visible.
 */
#include "menus/tournaments/ActiveTournamentFooterAction.h"

#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"

namespace {

// An absent text keeps what the label already shows, whereas an empty string would blank it.
void SetIfGiven(const engine::Ref<engine::Label>& label, const std::optional<std::string>& text) {
    if (!text) return;
    if (engine::Label* target = label.Get()) target->SetText(*text);
}

void SetNumber(const engine::Ref<engine::Label>& label, std::int64_t value) {
    if (engine::Label* target = label.Get()) target->SetText(std::to_string(value));
}

}  // namespace

void ActiveTournamentFooterAction::InitText(const std::optional<std::string>& text) {
    board_support::SetActive(noSubContainer, true);
    board_support::SetActive(withSubContainer, false);
    board_support::SetActive(withTicketContainer, false);
    SetIfGiven(actionTextNoSub, text);
}

void ActiveTournamentFooterAction::InitTextWithCoins(std::int64_t fee,
                                                     const std::optional<std::string>& text) {
    board_support::SetActive(withTicketContainer, false);
    // A fee of 0 or less falls back to the plain form, so no "0" price appears; a fee of 50 writes
    // "50" and shows withSubContainer.
    if (fee <= 0) {
        InitText(text);
        return;
    }
    SetNumber(feeText, fee);
    board_support::SetActive(noSubContainer, false);
    board_support::SetActive(withSubContainer, true);
    SetIfGiven(actionTextWithSub, text);
}

void ActiveTournamentFooterAction::InitTextWitTicket(std::int64_t tickets,
                                                     const std::optional<std::string>& text) {
    board_support::SetActive(withSubContainer, false);
    // Applies the same rule as for coins: without a positive price, the text goes to the plain
    // label.
    if (tickets <= 0) {
        board_support::SetActive(noSubContainer, true);
        board_support::SetActive(withTicketContainer, false);
        SetIfGiven(actionTextNoSub, text);
        return;
    }
    SetNumber(ticketText, tickets);
    board_support::SetActive(noSubContainer, false);
    board_support::SetActive(withTicketContainer, true);
    SetIfGiven(actionTextWitTicket, text);
}

void ActiveTournamentFooterAction::ShowBottomBar() {
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr) return;
    // Closing comes first, since the reverse order would also close the panel just opened.
    menu->CloseAll();
    menu->ShowPanel(UIPanel::CharacterMenu_Main);
}
