#pragma once

#include "frame/ui/UIPanelOptions.h"
#include "online/models/TournamentRecords.h"

// What the tournament rules popup (panel EventInfoPopup) is opened with.
class TournamentInfoPopupOptions : public UIPanelOptions {
public:
    Online::Server::Models::Tournament tournament;
};
