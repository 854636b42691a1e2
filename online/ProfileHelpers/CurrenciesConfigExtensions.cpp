/*
 * Supplies currency ids in two ways: gold, gems and tickets come from constants, while the None id
 * is searched for by type in the configuration's table.
 */
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"

#include <stdexcept>

using Online::Server::Models::CurrenciesConfig;
using Online::Server::Models::CurrencyType;

std::string CurrenciesConfigExtensions::GetGoldCurrencyId(const CurrenciesConfig*) {
    return std::string(GoldCurrencyId);
}

std::string CurrenciesConfigExtensions::GetGemCurrencyId(const CurrenciesConfig*) {
    return std::string(GemCurrencyId);
}

std::string CurrenciesConfigExtensions::GetTournamentTicketId(const CurrenciesConfig*) {
    return std::string(TournamentTicketId);
}

std::string CurrenciesConfigExtensions::GetCurrencyNoneId(const CurrenciesConfig* config) {
    std::string id;
    // For callers that cannot go on without the id; others use the Try form and handle false.
    if (!TryGetCurrencyNoneId(config, id)) throw std::runtime_error("Could not get id for CurrencyType.None");
    return id;
}

bool CurrenciesConfigExtensions::TryGetCurrencyNoneId(const CurrenciesConfig* config, std::string& id) {
    // Cleared up front, so after a false result `id` is empty rather than stale.
    id.clear();
    if (config == nullptr) return false;
    for (const auto& [currencyId, type] : config->dict) {
        if (type == CurrencyType::None) {
            id = currencyId;
            return true;
        }
    }
    return false;
}
