#pragma once

namespace standin {
class Server;
}

namespace standin::routes {

// Registers every endpoint the stand-in serves; each family of endpoints lives in its own file beside this
// one, with its rules in the comment at its top.
void RegisterAll(Server& server);

void RegisterLogin(Server& server);        // "/core/login"
void RegisterGameConfig(Server& server);   // static "/{cohort}/{timestamp}/config"
void RegisterAccount(Server& server);      // profile, name, language, sign-in link, properties, tracking
void RegisterBags(Server& server);         // the six bag endpoints
void RegisterCharacters(Server& server);   // upgrades, loadout, arena and league rewards
void RegisterMatches(Server& server);      // find-match, match-finished, forfeit-match
void RegisterFtue(Server& server);         // tutorial steps, daily-challenge minigames
void RegisterDivisions(Server& server);    // divisions and the global rank
void RegisterInbox(Server& server);        // messages
void RegisterMissions(Server& server);     // mission claims and refresh
void RegisterShop(Server& server);         // shop list, purchases, conversion
void RegisterTournaments(Server& server);  // tournaments
void RegisterAnalytics(Server& server);    // the analytics collectors and the event-analytics web API

}  // namespace standin::routes
