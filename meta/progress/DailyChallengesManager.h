#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "frame/spine/PersistentSingleton.h"
#include "minigames/EndMinigameOptions.h"
#include "online/AsyncResponse.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/RequestRecords.h"

// Colours of the challenge screens.
struct DailyChallengesConstants {
    static constexpr const char* RedColor = "#ff677a";
    static constexpr const char* GreenColor = "#9dffb1";
};

// The daily challenges: built from the configuration with their current windows (on the device clock), the
// play the player chose, its start and end on the server, and the rewards of the last end until the
// challenge screen shows them. The server's play state and counts decide what is allowed; the local counts
// only start again when a window passes. Main thread only.
//
// A play whose end never reached the server (the game was killed during the minigame) would lock every later
// start; a start therefore ends such a play as lost first. An end whose reply was lost is kept and sent again
// as the very same request, so the server answers it once and its rewards are still shown.
class DailyChallengesManager : public PersistentSingleton<DailyChallengesManager> {
public:
    using DailyChallengeInstance = Online::Server::Models::DailyChallengeInstance;
    using ChallengePlays = Online::Server::Models::ChallengePlays;
    using CurrencyRewardItem = Online::Server::Models::CurrencyRewardItem;
    using EndMinigameResponse = Online::Server::Models::EndMinigameResponse;
    using EndMinigameRequest = Online::Server::Models::EndMinigameRequest;
    using GameModeType = Online::Server::Models::GameModeType;
    using MinigameTier = Online::Server::Models::MinigameTier;
    using PaymentType = DailyChallenges::PaymentType;
    using EndCallback = std::function<void(std::shared_ptr<EndMinigameResponse>)>;

    bool IsLoaded = false;
    static constexpr const char* LogTag = "[DailyChallengesManager] ";
    // Ends of minigames reported in this run of the game.
    std::int32_t PlayCount = 0;
    std::shared_ptr<DailyChallengeInstance> CurrentChallenge;
    GameModeType CurrentGameType{};
    PaymentType CurrentPaymentType = PaymentType::Free;
    engine::DateTime CurrentGameStartTime;
    MinigameTier CurrentTier = MinigameTier::Tier1;
    std::vector<std::shared_ptr<DailyChallengeInstance>> Challenges;
    std::vector<CurrencyRewardItem> PendingRewards;

    void LoadChallenges();
    std::vector<std::shared_ptr<DailyChallengeInstance>> GetActiveChallenges() const;
    bool AreChallengesActive() const { return !GetActiveChallenges().empty(); }
    std::shared_ptr<DailyChallengeInstance> GetChallengeForMoment(engine::DateTime moment) const;
    std::shared_ptr<DailyChallengeInstance> GetChallenge(const std::string& challengeId) const;
    bool SetCurrentChallengeById(const std::string& challengeId);
    // The profile's counts of the challenge, or empty ones.
    ChallengePlays GetPlays(const std::string& challengeId) const;
    bool HasEnoughCareerRating() const;

    // True once the server started the play. False without a call when no challenge is chosen; a play still
    // running on the server is ended as lost first. Errors go to the default handler.
    engine::Task<bool> StartMinigameAsync(GameModeType gameType, PaymentType paymentType, MinigameTier tier);
    // Reports the play's end; endCallback (required) gets the reply, or null when no play runs or the end
    // failed (errors to the default handler).
    void EndMinigame(EndMinigameOptions options, EndCallback endCallback);
    // Flies the pending currencies to their counters; rewards holding a shard currency stay pending.
    void ShowPendingCurrencyRewards();
    // The navigation intent ("open", "daily_challenge_single"): the events screen on that challenge.
    static void ShowDailyChallengeSingle(const std::string& challengeId);
    void CheckExpiredChallenges();
    // The challenge's next window, with its local counts at zero.
    void RefreshChallenge(const std::string& challengeId);

    // An end whose reply has not arrived yet, kept for the retry.
    bool HasUnansweredEnd() const { return pendingEnd_ != nullptr; }

protected:
    void OnAwake() override {}
    void Start() override;
    void ResetInstance() override;

private:
    engine::Routine Initialize();
    engine::Routine EndMinigameRoutine(EndMinigameOptions options, EndCallback endCallback);
    // The end under way, else the kept one sent again, else a new one built from the options; the payload or
    // null. The reply's rewards become the pending ones.
    engine::Task<std::shared_ptr<EndMinigameResponse>> SendEndAsync(EndMinigameOptions options);
    engine::Task<std::shared_ptr<EndMinigameResponse>> SendEndRun(EndMinigameOptions options);
    bool GameInProgress() const;

    std::shared_ptr<EndMinigameRequest> pendingEnd_;
    engine::Task<std::shared_ptr<EndMinigameResponse>> endTask_;
};
