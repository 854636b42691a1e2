/*
 * Orders leaderboard entries in place by score, in either direction, without writing to the
 * entries' fields. The comparisons are strict because std::stable_sort requires it: with >= or <=,
 * equal scores would each claim to precede the other.
 */
#include "online/ProfileHelpers/LeaderboardEntriesResultExtensions.h"

#include <algorithm>

using Online::Server::Models::LeaderboardEntriesResult;
using Online::Server::Models::LeaderboardEntry;

void LeaderboardEntriesResultExtensions::SortByScoreDescending(LeaderboardEntriesResult* result) {
    if (result == nullptr || result->entries.size() < 2) return;
    std::stable_sort(result->entries.begin(), result->entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
}

void LeaderboardEntriesResultExtensions::SortByScoreAscending(LeaderboardEntriesResult* result) {
    if (result == nullptr || result->entries.size() < 2) return;
    std::stable_sort(result->entries.begin(), result->entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score < b.score; });
}
