#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "online/models/CharacterRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/ResultCodes.h"

class FreeKicksGameModeData;  // the free-kick match model (match/model/)

// What the match needs of the meta game: the manager hub, the loadout, the tutorial and rating-prompt
// managers. The meta managers are built on top of the match, so the manager hub installs an implementation
// while it lives; until it does (and in tests that want none) every question answers "nothing there" and
// every report is dropped. Later match features add the members they read. Main thread only.
class MatchMetaLinks {
public:
    using LoadoutModel = Online::Server::Models::LoadoutModel;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;
    using FtueStep = Online::Server::Models::FtueStep;

    virtual ~MatchMetaLinks() = default;

    // ---- The manager hub ----
    // The hub exists (its managers may still be loading).
    virtual bool HubExists() const { return false; }

    // ---- The loadout (the hub's loadout manager) ----
    // The current loadout (the first of the profile); null without a hub, manager or profile.
    virtual std::shared_ptr<const LoadoutModel> CurrentLoadout() const { return nullptr; }
    // The character's stats plus those of the equipped gear; empty without a loadout manager.
    virtual std::map<CharacterStatEnum, std::int32_t> GetTotalStats() const { return {}; }

    // The callback hears every change of the loadout manager's loadout (its change event) while the
    // subscription lives; an empty subscription without a loadout manager. A subscription may outlive the
    // manager (and these links): ending it then must do nothing.
    virtual engine::Subscription SubscribeLoadoutChanged(std::function<void()> callback) {
        (void)callback;
        return {};
    }

    // ---- The tutorial manager ----
    virtual bool ShouldPlayIntroMatch() const { return false; }
    // The tutorial manager exists.
    virtual bool TutorialManagerExists() const { return false; }
    // Whether the player has completed the step; false without a tutorial manager.
    virtual bool IsStepCompleted(FtueStep step) const {
        (void)step;
        return false;
    }
    // The callback hears each step the tutorial manager completes (its step-completed event) while the
    // subscription lives; the same lifetime rule as above.
    virtual engine::Subscription SubscribeStepCompleted(std::function<void(FtueStep)> callback) {
        (void)callback;
        return {};
    }

    // Reports a step of the intro match's coach that has ended (the tutorial manager turns it into an
    // analytics event).
    virtual void GameplayFtueStepEvent(std::int32_t step) { (void)step; }

    // ---- The tournament manager ----
    // A finished tournament match's score (the tournament's minimum after a forfeit); none without the meta
    // game.
    virtual std::optional<std::int32_t> TournamentFinalScore(const FreeKicksGameModeData& match) const {
        (void)match;
        return std::nullopt;
    }

    // ---- The rating prompt ----
    // Whether the match just finished was won; kept by the rating-prompt manager when it exists.
    virtual void SetRateUsLastGameWin(bool isLastGameWin) { (void)isLastGameWin; }

    // ---- Results (fire and forget: none waits for the server) ----
    virtual void OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) { (void)match; }
    virtual void ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) { (void)match; }
    virtual void OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) { (void)match; }
    virtual void ForfeitTournamentMatch() {}

    // ---- The match's screens (pre-match loading, end of match) ----
    using LeagueMatchFinishedResponse = Online::Server::Models::LeagueMatchFinishedResponse;
    using EndpointError = Online::Server::Models::EndpointError;
    // The hub's find-match status: NotStarted 0, Started 1, Completed 2, Failed 3.
    enum class FindMatchStatus : std::int32_t { NotStarted = 0, Started = 1, Completed = 2, Failed = 3 };
    // The league post (result or forfeit) of one match: ended once it has succeeded or failed, with the
    // server's reply when it succeeded. Without a leaderboard manager nothing will ever be posted: ended.
    struct LeaguePost {
        bool ended = true;
        std::shared_ptr<const LeagueMatchFinishedResponse> response;
    };
    virtual LeaguePost LeaguePostOf(const std::optional<std::string>& matchId) const {
        (void)matchId;
        return {};
    }
    // The tutorial manager's end of a match (clears its intro-match mark); nothing without one.
    virtual void FtueMatchFinished() {}
    virtual FindMatchStatus GetFindMatchStatus() const { return FindMatchStatus::NotStarted; }
    virtual void SetFindMatchStatus(FindMatchStatus status) { (void)status; }
    // The tournament manager's last error; null without one.
    virtual std::shared_ptr<const EndpointError> LastTournamentError() const { return nullptr; }

    // The installed links; the empty ones when nothing is installed.
    static MatchMetaLinks& Current();
    // Replaces the installed links; null puts the empty ones back.
    static void Install(std::shared_ptr<MatchMetaLinks> links);
};
