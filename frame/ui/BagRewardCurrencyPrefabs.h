#pragma once

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

// Configuration asset: the pile template and icon that show an amount of coins, gems or tickets. Coins and
// gems each have ascending amount thresholds with parallel piles and icons: an amount takes the entry i of
// the first pair with threshold[i] <= amount < threshold[i + 1]; an amount that fits no pair (at or above the
// last threshold, or below the first) takes the last entry. Tickets: the first template below 2, the second
// otherwise. Templates are registered names; empty (or an empty sprite) is none.
class BagRewardCurrencyPrefabs {
public:
    std::vector<int> coinAmounts;
    std::vector<int> gemAmounts;
    std::vector<std::string> gemsPiles;
    std::vector<std::string> coinsPiles;
    std::vector<std::string> ticketObjects;
    std::vector<engine::Sprite> coinIcons;
    std::vector<engine::Sprite> gemIcons;
    std::vector<engine::Sprite> ticketIcons;

    std::string GetGemsPrefab(int amount) const;
    std::string GetCoinsPrefab(int amount) const;
    std::string GetTicketPrefab(int amount) const;
    engine::Sprite GetGemSprite(int amount) const;
    engine::Sprite GetCoinSprite(int amount) const;

    // The bracket index of an amount for these thresholds, or -1 for "the last entry".
    static int BracketOf(const std::vector<int>& thresholds, int amount);
};
