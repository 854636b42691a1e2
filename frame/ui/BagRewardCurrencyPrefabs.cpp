/*
 * Finds the template or icon for a reward amount in two steps: BracketOf turns the amount into an
 * index, and Pick turns the index into a list entry.
 */
#include "frame/ui/BagRewardCurrencyPrefabs.h"

#include <cstddef>

namespace {

// Entry i of the list, or its last entry for i = -1 or past the end; none for an empty list.
template <class T>
T Pick(const std::vector<T>& list, int index) {
    if (list.empty()) return T{};
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return list.back();
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

int BagRewardCurrencyPrefabs::BracketOf(const std::vector<int>& thresholds, int amount) {
    // Comparing i + 1 avoids size() - 1, which would wrap round for an empty list. With thresholds
    // 0, 100, 500, an amount of 100 gives 1 and 500 gives -1.
    for (std::size_t i = 0; i + 1 < thresholds.size(); ++i)
        if (thresholds[i] <= amount && amount < thresholds[i + 1]) return static_cast<int>(i);
    return -1;
}

std::string BagRewardCurrencyPrefabs::GetGemsPrefab(int amount) const {
    return Pick(gemsPiles, BracketOf(gemAmounts, amount));
}

std::string BagRewardCurrencyPrefabs::GetCoinsPrefab(int amount) const {
    return Pick(coinsPiles, BracketOf(coinAmounts, amount));
}

std::string BagRewardCurrencyPrefabs::GetTicketPrefab(int amount) const {
    // With only one template, index 1 is past the end and Pick still returns that one.
    return Pick(ticketObjects, amount < 2 ? 0 : 1);
}

engine::Sprite BagRewardCurrencyPrefabs::GetGemSprite(int amount) const {
    return Pick(gemIcons, BracketOf(gemAmounts, amount));
}

engine::Sprite BagRewardCurrencyPrefabs::GetCoinSprite(int amount) const {
    return Pick(coinIcons, BracketOf(coinAmounts, amount));
}
