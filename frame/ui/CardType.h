#pragma once

// The kinds of reward card. The reward cards' base class offers it as BaseCardUI::CardType; it lives here so
// that the template registry can pick card templates without knowing the cards.
enum class CardType {
    Currency = 0,
    Character = 1,
    Gear = 2,
    Bag = 3,
    Rarity = 4,
};
