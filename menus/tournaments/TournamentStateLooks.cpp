/*
 * Turns a player's tournament state into plain values for the header and footer: a container slot,
 * a cost, texts, and timer targets in Unix seconds. Snapshot::Of copies the manager's data, View
 * lends pointers into that copy as an Input, and FooterFor and HeaderFor each switch on the
 * Input's state. Data that is absent leaves the matching fields at their defaults, so a slot can
 * be chosen without a cost or a timer. The text helpers format the match count and the round
 * dates, and nothing here keeps state between calls.
 */
#include "menus/tournaments/TournamentStateLooks.h"

#include <array>
#include <string_view>

#include "engine/text/CompositeFormat.h"
#include "frame/spine/TimerUtility.h"

namespace {

using EventState = TournamentStateLooks::EventState;
using FooterSlot = TournamentStateLooks::FooterSlot;
using CostKind = TournamentStateLooks::CostKind;
// Added to round starts and taken from round ends, so both move inward. If it were 60, a round
// from 1000 to 5000 would show as 1060 to 4940. The end of a whole tournament gets it added
// instead.
constexpr std::int64_t padding = TournamentManager::paddingSeconds;
// The first allowed count shown without numbers: 9998 is still formatted, 9999 is cut.
constexpr std::int64_t unlimitedMatches = 9999;

// Gives no value for a null tournament or one without rounds, since RoundAt answers null for both;
// the timer then stays unset.
std::optional<std::int64_t> FirstRoundStart(const TournamentStateLooks::Tournament* tournament) {
    const auto* round = TournamentStateLooks::RoundAt(tournament, 0);
    if (round == nullptr) return std::nullopt;
    return round->startDate + padding;
}

}  // namespace

// The pointer leads into the tournament's own vector, so it lasts only while that tournament lives
// and its rounds are not changed.
const TournamentStateLooks::TournamentRound* TournamentStateLooks::RoundAt(const Tournament* tournament,
                                                                           std::int64_t index) {
    // The index is tested as a signed number before the cast below, which would turn -1 into a
    // huge position. With 3 rounds, 0 to 2 pass while -1 and 3 give null.
    if (tournament == nullptr || index < 0 || index >= static_cast<std::int64_t>(tournament->rounds.size()))
        return nullptr;
    return &tournament->rounds[static_cast<std::size_t>(index)];
}

std::string TournamentStateLooks::CurrentRoundName(const Tournament* tournament) {
    const TournamentRound* round = tournament ? RoundAt(tournament, tournament->currentRound) : nullptr;
    return round ? round->userFriendlyName : std::string();
}

// A state not listed here, Undefined included, falls to the default and has no leaderboard tab.
bool TournamentStateLooks::HasBothTabs(EventState state) {
    switch (state) {
        case EventState::StateInRound:
        case EventState::StateInRoundMax:
        case EventState::StatePendingRound:
        case EventState::StatePendingFinish:
        case EventState::StateFinishedPlayed:
        case EventState::StateNotPromoted:
            return true;
        default:
            return false;
    }
}

// Starts from an empty Footer and fills in just what the state needs. The slot depends on the
// state alone; costs, counts and timers also need the matching pointer.
TournamentStateLooks::Footer TournamentStateLooks::FooterFor(const Input& input) {
    Footer footer;
    const Tournament* t = input.tournament;
    // Can be null even with a tournament, when its current index lies outside the rounds, so the
    // cases below test t and current separately.
    const TournamentRound* current = t ? RoundAt(t, t->currentRound) : nullptr;
    switch (input.state) {
        case EventState::StateCanJoin:
            footer.slot = FooterSlot::Join;
            if (t != nullptr) {
                // A positive ticket price wins over the coin fee: joinTicket 2 with joinFee 500
                // costs 2 tickets, joinTicket 0 costs 500 coins. Both lines must use the same
                // test, or the amount would not fit the kind.
                footer.cost = t->joinTicket > 0 ? CostKind::Ticket : CostKind::Coins;
                footer.costAmount = t->joinTicket > 0 ? t->joinTicket : t->joinFee;
                // Joining counts down to the end of the first round, not to its start.
                if (const TournamentRound* first = RoundAt(t, 0))
                    footer.timerTarget = first->endDate - padding;
            }
            break;
        case EventState::StateInRound:
            footer.slot = FooterSlot::Play;
            footer.playText = true;
            footer.portrait = true;
            if (input.roundInfo != nullptr) {
                footer.played = input.roundInfo->matchesCount;
                // The round inside the info may be absent as well; the allowed count is then 0
                // while the played count is kept.
                footer.allowed = input.roundInfo->round ? input.roundInfo->round->matches : 0;
            }
            if (t != nullptr) {
                // Playing is priced in coins alone, from entryFee; the ticket choice belongs to
                // joining.
                footer.cost = CostKind::Coins;
                footer.costAmount = t->entryFee;
            }
            if (current != nullptr) footer.timerTarget = current->endDate - padding;
            break;
        case EventState::StateInRoundMax:
            footer.slot = FooterSlot::MaxMatches;
            if (current != nullptr) footer.timerTarget = current->endDate - padding;
            break;
        case EventState::StatePendingJoin:
            footer.slot = FooterSlot::PendingJoin;
            // Either the plain text or the timer is set, not both. A tournament without rounds
            // gets neither.
            if (t == nullptr)
                footer.plainTextId = "EVENT_JOIN_SOON";
            else
                footer.timerTarget = FirstRoundStart(t);
            break;
        case EventState::StatePendingRound: {
            footer.slot = FooterSlot::PendingRound;
            if (current != nullptr) {
                // A non-null current implies a non-null t. With 3 rounds, index 1 counts to the
                // start of round 2; index 2 has no next round and takes its own start.
                const TournamentRound* next = RoundAt(t, t->currentRound + 1);
                footer.timerTarget = (next ? next : current)->startDate + padding;
            }
            break;
        }
        case EventState::StatePendingFinish:
            footer.slot = FooterSlot::PendingFinish;
            if (t != nullptr) footer.timerTarget = t->endDate + padding;
            break;
        case EventState::StateFinishedPlayed:
            footer.slot = FooterSlot::Finished;
            break;
        case EventState::StateCannotJoin:
            footer.slot = FooterSlot::MissedJoin;
            // The timer here follows the first tournament not started yet, not input.tournament.
            if (input.firstNotStarted == nullptr)
                footer.plainTextId = "EVENT_STARTS_SOON";
            else
                footer.timerTarget = FirstRoundStart(input.firstNotStarted);
            break;
        case EventState::StateNotPromoted:
            footer.slot = FooterSlot::LostRound;
            break;
        case EventState::StateNoTournament:
            footer.slot = FooterSlot::Nothing;
            break;
        case EventState::StateLevelTooLow:
            footer.slot = FooterSlot::LevelTooLow;
            footer.levelText = true;
            break;
        // Keeps the default slot None, which hides all the containers.
        case EventState::Undefined:
            break;
    }
    return footer;
}

// Sets at most one of startsIn and endsIn; a finished or absent tournament sets neither.
TournamentStateLooks::Header TournamentStateLooks::HeaderFor(const Input& input) {
    Header header;
    switch (input.state) {
        case EventState::StatePendingJoin:
            header.startsIn = true;
            // startsIn is already on at this point, so a tournament without rounds keeps the label
            // but has no time to count to.
            if (const TournamentRound* first = RoundAt(input.tournament, 0))
                header.timerTarget = first->startDate + padding;
            break;
        case EventState::StateFinishedPlayed:
        case EventState::StateNoTournament:
            break;
        case EventState::StateCannotJoin:
            if (input.firstNotStarted != nullptr) {
                header.startsIn = true;
                header.timerTarget = FirstRoundStart(input.firstNotStarted);
            }
            break;
        // The remaining states, Undefined among them, count to the tournament's end. endsIn is set
        // even with no tournament, again without a time.
        default:
            header.endsIn = true;
            if (input.tournament != nullptr) header.timerTarget = input.tournament->endDate + padding;
            break;
    }
    return header;
}

std::string TournamentStateLooks::PlayText(const std::string& localizedTemplate, std::int64_t played,
                                           std::int64_t allowed) {
    if (allowed < unlimitedMatches) return engine::Format(localizedTemplate, played, allowed);
    // The spacings a translation may use around the slash. They are tried in this order and the
    // first one found decides the cut.
    static constexpr std::array<std::string_view, 4> countParts{"{0} / {1}", "{0}/ {1}", "{0} /{1}",
                                                                "{0}/{1}"};
    for (std::string_view part : countParts) {
        const std::size_t at = localizedTemplate.find(part);
        if (at == std::string::npos) continue;
        // "Play {0} / {1}" becomes "Play". Text after the count goes too, and a template that
        // starts with the count gives an empty string, which is why the trimming tests empty()
        // before back().
        std::string cut = localizedTemplate.substr(0, at);
        while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.pop_back();
        return cut;
    }
    return localizedTemplate;
}

// Copies each record the manager has, so later changes in the manager show only after another
// call.
TournamentStateLooks::Snapshot TournamentStateLooks::Snapshot::Of(const TournamentManager* manager) {
    Snapshot snapshot;
    if (manager == nullptr) return snapshot;
    snapshot.state = manager->CurrentState();
    if (const Tournament* current = manager->CurrentTournament()) snapshot.tournament = *current;
    if (const UserTournamentRoundInfo* info = manager->CurrentRoundInfo()) snapshot.roundInfo = *info;
    if (const Tournament* next = manager->GetFirstNotStartedTournament()) snapshot.firstNotStarted = *next;
    return snapshot;
}

// The pointers lead into this snapshot's own optionals. The Input must not outlive the snapshot,
// nor be used after the snapshot is assigned anew.
TournamentStateLooks::Input TournamentStateLooks::Snapshot::View() const {
    Input input;
    input.state = state;
    input.tournament = tournament ? &*tournament : nullptr;
    input.roundInfo = roundInfo ? &*roundInfo : nullptr;
    input.firstNotStarted = firstNotStarted ? &*firstNotStarted : nullptr;
    return input;
}

std::optional<engine::DateTime> TournamentStateLooks::SafeDate(std::int64_t unixSeconds) {
    // Far outside any tournament's dates the conversion cannot be done; such a date shows nothing.
    // Year 1 and year 9999 (a day short of each end, so the local offset cannot cross them).
    constexpr std::int64_t first = -62135596800LL + 86400;
    constexpr std::int64_t last = 253402300799LL - 86400;
    // Both bounds are still accepted. The test has to come before the conversion, which cannot
    // handle values beyond them.
    if (unixSeconds < first || unixSeconds > last) return std::nullopt;
    return TimerUtility::ConvertToDateTime(unixSeconds);
}

std::string TournamentStateLooks::RoundDate(std::int64_t unixSeconds) {
    static constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::optional<engine::DateTime> date = SafeDate(unixSeconds);
    if (!date) return {};
    // Day, month and hour are read after the shift to local time, so the date can differ from UTC:
    // 23:30 on 5 March becomes "06 Mar 01:30" two hours east.
    const engine::DateTime local = date->ToLocalTime();
    return engine::Format("{0:D2} {1} {2:D2}:{3:D2}", local.Day(),
                          months[static_cast<std::size_t>(local.Month() - 1)], local.Hour(), local.Minute());
}

// Each half is formatted alone, so a date outside the calendar leaves its side empty while the " -
// " stays.
std::string TournamentStateLooks::RoundDuration(const TournamentRound& round) {
    return RoundDate(round.startDate + padding) + " - " + RoundDate(round.endDate - padding);
}
