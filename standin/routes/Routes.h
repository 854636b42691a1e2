#pragma once

namespace standin {
class Server;
}

namespace standin::routes {

// Registers every endpoint the stand-in serves; each endpoint lives in its own file beside this one.
void RegisterAll(Server& server);

void RegisterLogin(Server& server);       // "/core/login"
void RegisterGameConfig(Server& server);  // static "/{cohort}/{timestamp}/config"

}  // namespace standin::routes
