#pragma once

#include "online/models/LeaderboardRecords.h"

class LeaderboardEntriesResultExtensions {
public:
    // Sort the entries in place by score; entries of equal score keep their order. Nothing for a missing
    // result or fewer than two entries.
    static void SortByScoreDescending(Online::Server::Models::LeaderboardEntriesResult* result);
    static void SortByScoreAscending(Online::Server::Models::LeaderboardEntriesResult* result);
};
