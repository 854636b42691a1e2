#pragma once

#include <string>
#include <string_view>

#include "online/models/CommonRecords.h"

// The fixed currency ids, and the configuration's placeholder for "no currency".
class CurrenciesConfigExtensions {
public:
    static constexpr std::string_view GoldCurrencyId = "Currency_Gold";
    static constexpr std::string_view GemCurrencyId = "Currency_Gems";
    static constexpr std::string_view TournamentTicketId = "Currency_Tournament_Ticket";
    static constexpr std::string_view CurrencyNoneId = "Currency_None";

    // The fixed ids, whatever the configuration holds.
    static std::string GetGoldCurrencyId(const Online::Server::Models::CurrenciesConfig* config = nullptr);
    static std::string GetGemCurrencyId(const Online::Server::Models::CurrenciesConfig* config = nullptr);
    static std::string GetTournamentTicketId(
        const Online::Server::Models::CurrenciesConfig* config = nullptr);

    // The first id of the table (in its order) whose type is None. A configuration without one (or none at
    // all) is broken: throws std::runtime_error "Could not get id for CurrencyType.None".
    static std::string GetCurrencyNoneId(const Online::Server::Models::CurrenciesConfig* config);
    // The same without the throw: false when the configuration names no None currency.
    static bool TryGetCurrencyNoneId(const Online::Server::Models::CurrenciesConfig* config, std::string& id);
};
