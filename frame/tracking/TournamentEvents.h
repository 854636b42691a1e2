/*
 * Serialises joining a tournament and finishing a match in one. Both events take the shared event
 * fields from one base and the tournament and round fields from another, and write the two groups
 * in that order. The match event then appends its counters, result and score, so in the ordered
 * output those keys come last.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// The tournament and round an event is about; the round is null when there is no current round.
struct TournamentRoundFields {
    NullableText tournament_id;
    NullableText tournament_name;
    NullableText round_id;
    NullableText round_name;

    // There is no check for a missing round here: the four keys go through PutText whether or not
    // the texts are set.
    void WriteTournamentRoundFields(nlohmann::ordered_json& out) const {
        event_json::PutText(out, "tournament_id", tournament_id);
        event_json::PutText(out, "tournament_name", tournament_name);
        event_json::PutText(out, "round_id", round_id);
        event_json::PutText(out, "round_name", round_name);
    }
};

class JoinTournamentEvent : public EventObject, public TournamentRoundFields {
public:
    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        WriteTournamentRoundFields(out);
    }
};

class EndTournamentMatchEvent : public EventObject, public TournamentRoundFields {
public:
    std::int64_t match_number = 0;
    std::int64_t round_match_count = 0;
    NullableText end_state;  // "win", "draw", "lose", "abandoned" or "unknown"
    std::int32_t score = 0;
    bool is_tournament_retry = false;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        WriteTournamentRoundFields(out);
        out["match_number"] = match_number;
        out["round_match_count"] = round_match_count;
        event_json::PutText(out, "end_state", end_state);
        out["score"] = score;
        out["is_tournament_retry"] = is_tournament_retry;
    }
};
