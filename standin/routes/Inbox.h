#pragma once

#include <string>
#include <vector>

#include "online/models/InboxRecords.h"
#include "standin/PlayerData.h"
#include "standin/routes/RouteSupport.h"

namespace standin::routes {

// The player's inbox, kept in the account's "inbox" part as the game's own message records. A new inbox
// starts with a welcome announcement and a gift whose attachments are bundle ids; a message shows from its
// delivery time on, newest first.
class Inbox {
public:
    static std::vector<Online::Server::Models::Message> Messages(Turn& turn);
    // A message with a new id and the current time, to an account, from an account or a sender's name.
    static Online::Server::Models::Message NewMessage(Turn& turn, std::string to, std::string from);
    static void Store(Turn& turn, const std::vector<Online::Server::Models::Message>& messages);
    // Adds a message to an account's inbox (the player's own or another account's document).
    static void Deliver(PlayerData& player, Online::Server::Models::Message message);
    static void Deliver(nlohmann::json& account, const Online::Server::Models::Message& message);
};

}  // namespace standin::routes
