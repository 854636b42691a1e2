#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "match/model/GameModeData.h"
#include "match/model/IntroGameType.h"
#include "match/model/MatchResultType.h"
#include "match/model/PlayerData.h"
#include "match/model/ShootoutResultData.h"
#include "online/models/MatchRecords.h"

class KickEventData;

// The league, tournament and intro match: the local player against one opponent, five kicks each, decided
// early when the trailing side cannot draw level, then sudden death one round at a time; the intro match
// runs a fixed script first. The match-making completes the model with the opponent, the free-kick
// controller registers every shot, the screens and the result report read it.
//
// Broken invariants (an unknown participant, a second kick in one round, a missing stat) raise exceptions
// with fixed messages and leave the model as it was.
class FreeKicksGameModeData : public GameModeData {
public:
    using FindMatchResponse = Online::Server::Models::FindMatchResponse;
    using CharacterPlaystyleProfile = Online::Server::Models::CharacterPlaystyleProfile;
    using TurnStatistic = Online::Server::Models::TurnStatistic;
    using ShotClientData = Online::Server::Models::ShotClientData;
    using AccuracyData = Online::Server::Models::AccuracyData;
    using MatchStatistics = Online::Server::Models::MatchStatistics;
    using ResultList = std::vector<ShootoutResultData>;

    static constexpr int defaultRoundCount = 5;
    static constexpr int initial_ftue_turns = 3;

    // Loads the local player (the intro player in the intro match) and enters him in the results. Callers:
    // the league carousel (FreeKicks with a league), the tournament screen and the splash (the intro match),
    // both without a league.
    FreeKicksGameModeData(GameModeType gameMode, std::optional<std::string> leagueId);

    // ---- Settable state ----
    std::optional<std::string> LeagueId;       // none for the intro match and tournaments
    std::optional<std::string> ServerMatchId;  // from the find-match reply
    // Lowest and highest save-minigame result of the match; 0 until the first one.
    float gkMinigameResultMinValue = 0.0f;
    float gkMinigameResultMaxValue = 0.0f;
    // Per-turn statistics of each side, in kick order.
    std::vector<TurnStatistic> playerTurns;
    std::vector<TurnStatistic> opponentTurns;

    // ---- Reads ----
    ::IntroGameType IntroGameType() const { return introType; }
    const std::shared_ptr<PlayerData>& Opponent() const { return opponent; }
    int RoundCount() const { return roundCount; }
    int CurrentRoundIndex() const { return currentRoundIndex; }
    int CurrentRound() const { return currentRoundIndex + 1; }
    // Whose kick is next; none until the first player is set.
    const std::shared_ptr<PlayerData>& CurrentPlayerTurn() const { return currentPlayerTurn; }
    // Aim records of the local player's shots, in kick order.
    const std::vector<ShotClientData>& ShotClientDataList() const { return shotClientDataList; }
    bool IsForfeit() const { return isForfeit; }
    // The opponent's recorded playstyle; an empty profile when the reply carried none.
    std::shared_ptr<const CharacterPlaystyleProfile> OpponentPlaystyle() const;

    // ---- Opponent and first player (match-making) ----
    // The reply's opponent, playstyle and match id. A second reply (a retried search) replaces the first
    // opponent, his result entry included. No reply throws.
    void LoadOpponentFromServerResponse(const FindMatchResponse* response);
    // The local player always takes the first kick: the opponent kicks from the spot the local player used in
    // the round, so he must kick second.
    void SetRandomFirstPlayer();

    // ---- Queries ----
    std::string ToString() const override;
    bool IsLocalPlayerTurn() const override;
    // Goals in the participant's whole result list (regulation and sudden death). No participant (the
    // opponent before match-making) has none.
    int GetGoals(const std::shared_ptr<PlayerData>& player) const;
    int LocalPlayerScore() const { return GetGoals(localPlayer); }
    int OpponentScore() const { return GetGoals(opponent); }
    // Goals among the first five kicks: the regulation score shown after a sudden death.
    int GetFirst5Score(const std::shared_ptr<PlayerData>& player) const;
    int LocalPlayerInitialScore() const { return GetFirst5Score(localPlayer); }
    int OpponentInitialScore() const { return GetFirst5Score(opponent); }
    // Regulation kicks left; negative in sudden death.
    int GetShotsLeft(const std::shared_ptr<PlayerData>& player) const;
    // Both sides have kicked equally often (the round index is not used).
    bool IsRoundCompleted(int roundIndex) const;
    bool ShootoutsAreEqual() const;
    bool IsInShootOuts() const { return currentRoundIndex >= roundCount; }
    int ShootoutRoundCount() const { return IsInShootOuts() ? currentRoundIndex - roundCount : 0; }
    // The participant's kicks in order, true for a goal. A participant outside the match throws.
    std::vector<bool> GetResults(const std::shared_ptr<PlayerData>& player) const;
    // Nothing in the match records aim data per participant, so this is an empty record in every match.
    AccuracyData GetLocalPlayerAccuracyData(const std::shared_ptr<PlayerData>& player) const;
    // The statistics block of the match report: "N/A" for the arena and keeper, both characters, the turn
    // statistics (copies of the model's lists as they stand).
    std::shared_ptr<MatchStatistics> GetMatchStatisticsObjectAlloc() const;

    // ---- Rules ----
    // Appends the outcome to the kicker's list, passes the turn, completes rounds and records the turn's
    // statistics; the intro match runs its script instead of the last two.
    void RegisterResult(const ShotResultData& shot) override;
    bool IsGameFinished() const override;
    // From now on the match is finished and its result is Forfeit.
    virtual void Forfeit();
    MatchResultType GetMatchResultType() const;
    // Tells the rating prompt whether the local player won.
    void FinishGame() const;

    // ---- Statistics writers ----
    void AddTurnToStatistic(const ShotResultData& shot);
    // The local player's aim record of a shot.
    void RecordKickData(const KickEventData& kick);
    // A save-minigame result, counted only while the opponent kicks. A minimum of 0 counts as unset.
    void UpdateGoalkeeperMinigameValues(float result);
    // Empties both lists (the intro script).
    void ResetScore();
    // Enters a participant with an empty list; a participant already entered throws.
    void AddPlayerToResults(const std::shared_ptr<PlayerData>& player);

    // The speed of a turn statistic: the integer part of (power + 0.5) x 3.6, power in metres per second.
    static int ShotPowerKmH(float powerMetresPerSecond);

    // The local player as in the base, entered in the results.
    void LoadLocalPlayer() override;

private:
    // The participant's list; an unknown participant throws "{name}({id}) not part of this match".
    ResultList& ResultsOf(const std::shared_ptr<PlayerData>& player);
    const ResultList& ResultsOf(const std::shared_ptr<PlayerData>& player) const;
    // Kicks of a participant; 0 for no participant.
    int KickCount(const std::shared_ptr<PlayerData>& player) const;
    // `kicked` is the kicker's list, which already holds this kick's outcome.
    void AdvanceTurn(bool goal, ResultList& kicked);
    void AdvanceIntroTurn(bool goal, ResultList& kicked);

    ::IntroGameType introType = ::IntroGameType::None;
    std::shared_ptr<PlayerData> opponent;
    int roundCount = defaultRoundCount;
    int currentRoundIndex = 0;
    std::shared_ptr<PlayerData> currentPlayerTurn;
    std::vector<ShotClientData> shotClientDataList;
    engine::OrderedMap<std::shared_ptr<PlayerData>, ResultList> results;
    engine::OrderedMap<std::shared_ptr<PlayerData>, AccuracyData> shotsAccuracyData;
    bool isForfeit = false;
    std::shared_ptr<const CharacterPlaystyleProfile> opponentPlaystyle;
};
