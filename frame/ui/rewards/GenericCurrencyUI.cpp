/*
 * Switches each pile on only for its own exact currency id, so at most one shows.
 */
#include "frame/ui/rewards/GenericCurrencyUI.h"

void GenericCurrencyUI::LoadCurrency(const std::string& currencyId) {
    if (engine::GameObject* gems = gemsPile.Get()) gems->SetActive(currencyId == "Currency_Gems");
    if (engine::GameObject* gold = goldPile.Get()) gold->SetActive(currencyId == "Currency_Gold");
}
