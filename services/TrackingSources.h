#pragma once

#include <optional>

#include "services/TrackingInputs.h"

// Reads the running match and tournament for the tracking manager.
namespace tracking_sources {

// The match scene's match; none without a match scene or a match.
std::optional<TrackedMatch> CurrentMatch();
// The tournament the player plays now; none without the manager hub or a current tournament.
std::optional<TrackedTournament> CurrentTournament();

}  // namespace tracking_sources
