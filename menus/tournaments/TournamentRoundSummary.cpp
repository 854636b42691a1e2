/*
 * Fills one line of the round list with its heading, its dates and its marks.
 */
#include "menus/tournaments/TournamentRoundSummary.h"

#include "menus/leaderboards/BoardSupport.h"
#include "menus/tournaments/TournamentStateLooks.h"

void TournamentRoundSummary::Init(const Online::Server::Models::TournamentRound& round, bool isFinal,
                                  bool checkmark, bool notQualified) {
    if (engine::Label* label = name.Get())
        label->SetText(board_support::Localized(isFinal ? "TOURNAMENT_FINALS" : "TOURNAMENT_QUALIFYING"));
    if (engine::Label* label = duration.Get()) label->SetText(TournamentStateLooks::RoundDuration(round));
    // A false flag leaves the mark as it is, so a line is meant to be filled once, from a fresh
    // template.
    if (checkmark) board_support::SetActive(checkmarkIcon, true);
    // The tag and its background go together.
    if (notQualified) {
        board_support::SetActive(notQualifiedTag, true);
        board_support::SetActive(notQualifiedBg, true);
    }
}
