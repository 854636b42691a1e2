#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/text/DateTime.h"
#include "meta/competition/TournamentManager.h"
#include "online/models/ProfileRecords.h"

// What the tournament screen shows for each tournament state of the player, as plain values: which footer
// container, which cost, which text and which time the header and the footer count to. The components apply
// it; keeping it here makes the whole table one place to read and to test.
class TournamentStateLooks {
public:
    using EventState = TournamentManager::EventState;
    using Tournament = Online::Server::Models::Tournament;
    using TournamentRound = Online::Server::Models::TournamentRound;
    using UserTournamentRoundInfo = Online::Server::UserTournamentRoundInfo;

    // The footer's state containers, one per state; None hides them all.
    enum class FooterSlot : std::int32_t {
        None = 0,
        Join,
        Play,
        MaxMatches,
        PendingJoin,
        PendingRound,
        PendingFinish,
        Finished,
        MissedJoin,
        LostRound,
        Nothing,
        LevelTooLow,
    };
    enum class CostKind : std::int32_t { None = 0, Coins, Ticket };

    // What the footer and header read, taken from the tournament manager (or set by tests).
    struct Input {
        EventState state = EventState::Undefined;
        // The manager's current tournament, or null.
        const Tournament* tournament = nullptr;
        // The current round's info, or null.
        const UserTournamentRoundInfo* roundInfo = nullptr;
        // The first tournament not started yet, or null.
        const Tournament* firstNotStarted = nullptr;
    };

    struct Footer {
        FooterSlot slot = FooterSlot::None;
        CostKind cost = CostKind::None;
        std::int64_t costAmount = 0;
        // A text id shown as the plain action text ("EVENT_JOIN_SOON", "EVENT_STARTS_SOON"); empty: the
        // template's own text.
        std::string plainTextId;
        // The play text with the matches played and allowed in the round.
        bool playText = false;
        std::int64_t played = 0;
        std::int64_t allowed = 0;
        bool portrait = false;
        // Unix seconds the timer counts to; none: no timer.
        std::optional<std::int64_t> timerTarget;
        bool levelText = false;
    };

    struct Header {
        bool startsIn = false;
        bool endsIn = false;
        // Unix seconds (padding included) the header counts to; none: the timer label is emptied.
        std::optional<std::int64_t> timerTarget;
    };

    // Copies of what the manager holds, so a screen can keep them across frames.
    struct Snapshot {
        EventState state = EventState::Undefined;
        std::optional<Tournament> tournament;
        std::optional<UserTournamentRoundInfo> roundInfo;
        std::optional<Tournament> firstNotStarted;

        // The manager's state, current tournament, round info and first not-started tournament; Undefined
        // and nothing without a manager.
        static Snapshot Of(const TournamentManager* manager);
        Input View() const;
    };

    static Footer FooterFor(const Input& input);
    static Header HeaderFor(const Input& input);
    // The states with a standing show the leaderboard and the rewards tabs; the others the rewards only.
    static bool HasBothTabs(EventState state);
    // The localised play text: {0} and {1} put in, or, for rounds of 9999 matches or more, the text cut
    // before its count part and trailing blanks trimmed (unformatted when it has no count part).
    static std::string PlayText(const std::string& localizedTemplate, std::int64_t played,
                                std::int64_t allowed);
    // The round's name at the tournament's current index; empty for an index outside the rounds.
    static std::string CurrentRoundName(const Tournament* tournament);
    // A server's Unix seconds as a UTC date-time; none for a value outside the calendar.
    static std::optional<engine::DateTime> SafeDate(std::int64_t unixSeconds);
    // "dd MMM HH:mm" in the device's local time with invariant month names ("05 Mar 10:03"); empty outside
    // the calendar.
    static std::string RoundDate(std::int64_t unixSeconds);
    // The round line's dates: start + the padding, " - ", end - the padding.
    static std::string RoundDuration(const TournamentRound& round);
    // The round at an index, or null outside the rounds.
    static const TournamentRound* RoundAt(const Tournament* tournament, std::int64_t index);
};
