#pragma once

#include <memory>
#include <utility>

#include "online/models/TournamentRecords.h"

// Stand-in until the tournament manager lands; it replaces this file with the real manager of the hub.
// The tournaments: here only the one the player currently plays.
class TournamentManager {
public:
    using Tournament = Online::Server::Models::Tournament;

    // The tournament the player currently plays, or null; its arenaId picks the arena of its matches.
    const Tournament* CurrentTournament() const { return currentTournament_.get(); }
    void SetCurrentTournament(std::shared_ptr<const Tournament> tournament) {
        currentTournament_ = std::move(tournament);
    }

private:
    std::shared_ptr<const Tournament> currentTournament_;
};
