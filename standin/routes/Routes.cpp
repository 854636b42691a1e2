#include "standin/routes/Routes.h"

namespace standin::routes {

void RegisterAll(Server& server) {
    RegisterLogin(server);
    RegisterGameConfig(server);
}

}  // namespace standin::routes
