#pragma once

#include <functional>
#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "online/models/InboxRecords.h"

// The league reward popup (66): the reward message it shows and what its claim button does.
class LeagueRewardPopupUIPanelOptions : public UIPanelOptions {
public:
    std::shared_ptr<Online::Server::Models::Message> message;
    std::function<void(const Online::Server::Models::Message&)> claimCallback;
};
