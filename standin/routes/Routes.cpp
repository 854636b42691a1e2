/*
 * Hands one server to each endpoint family's registration function in turn; RegisterContent comes
 * from ContentRoute.h, the others from Routes.h, and a new family needs its call added here.
 */
#include "standin/routes/Routes.h"

#include "standin/routes/ContentRoute.h"

namespace standin::routes {

void RegisterAll(Server& server) {
    RegisterLogin(server);
    RegisterGameConfig(server);
    RegisterContent(server);
    RegisterAccount(server);
    RegisterBags(server);
    RegisterCharacters(server);
    RegisterMatches(server);
    RegisterFtue(server);
    RegisterDivisions(server);
    RegisterInbox(server);
    RegisterMissions(server);
    RegisterShop(server);
    RegisterTournaments(server);
    RegisterAnalytics(server);
}

}  // namespace standin::routes
