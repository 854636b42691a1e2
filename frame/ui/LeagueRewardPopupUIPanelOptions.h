#pragma once

#include <functional>

#include "frame/ui/UIPanelOptions.h"
#include "online/models/InboxRecords.h"

// Opens the league reward popup on one inbox message; the claim callback claims that message.
class LeagueRewardPopupUIPanelOptions : public UIPanelOptions {
public:
    Online::Server::Models::Message message;
    std::function<void(const Online::Server::Models::Message&)> claimCallback;
};
