/*
 * Keeps the score, the turn and the round of a free-kick match and decides when it ends. The
 * constructor enters the local player, match-making adds the opponent and the first turn, and then
 * RegisterResult drives the match: it appends the outcome to the kicker's list, passes the turn,
 * and outside the intro match also closes the round and records statistics. Scores and kick counts
 * are not stored but counted from the result lists, so whatever edits those lists changes the
 * score and the end of the match too. The intro match uses this by removing kicks and writing in
 * rounds nobody played.
 */
#include "match/model/FreeKicksGameModeData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "match/MatchMetaLinks.h"
#include "match/field/ShotPositionIdentifierHelper.h"
#include "match/model/GameModeDataHelper.h"
#include "match/model/KickEventData.h"
#include "match/model/ShotResultData.h"
#include "online/IOnlineSession.h"

namespace {

namespace Models = Online::Server::Models;

std::string Who(const std::shared_ptr<PlayerData>& player) {
    return player ? player->name + "(" + player->azureId + ")" : std::string("()");
}

// first must not exceed the list's size, since the end iterator is computed without a check.
int Goals(const FreeKicksGameModeData::ResultList& list, std::size_t first) {
    return static_cast<int>(std::count_if(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(first),
                                          [](const ShootoutResultData& kick) { return kick.score; }));
}

// "characterId-Power-Accuracy-Curvature"; a stat not set yet (the intro player before his attacker binds
// him) shows as "?", so a log line never fails.
std::string Describe(const std::shared_ptr<PlayerData>& player) {
    if (!player) return "none";
    std::string text = player->characterId;
    for (const Models::CharacterStatEnum stat :
         {Models::CharacterStatEnum::Power, Models::CharacterStatEnum::Accuracy,
          Models::CharacterStatEnum::Curvature}) {
        const auto it = player->stats.find(stat);
        text += "-" + (it == player->stats.end() ? std::string("?") : std::to_string(it->second));
    }
    return text;
}

}  // namespace

FreeKicksGameModeData::FreeKicksGameModeData(GameModeType gameMode, std::optional<std::string> leagueId)
    : GameModeData(gameMode), LeagueId(std::move(leagueId)) {
    // The leading :: is needed because the member function IntroGameType hides the enum inside
    // this class.
    introType = gameMode == GameModeType::IntroMatch ? ::IntroGameType::OnlyShoot : ::IntroGameType::None;
    // During construction this call resolves to this class's version, so an override in a derived
    // class would not run here.
    LoadLocalPlayer();
}

void FreeKicksGameModeData::LoadLocalPlayer() {
    GameModeData::LoadLocalPlayer();
    AddPlayerToResults(localPlayer);
}

std::shared_ptr<const FreeKicksGameModeData::CharacterPlaystyleProfile>
FreeKicksGameModeData::OpponentPlaystyle() const {
    return opponentPlaystyle ? opponentPlaystyle : std::make_shared<const CharacterPlaystyleProfile>();
}

void FreeKicksGameModeData::LoadOpponentFromServerResponse(const FindMatchResponse* response) {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto configuration = session ? session->GameConfig() : nullptr;
    // Built before the old opponent is removed, so an exception here leaves the model unchanged.
    std::shared_ptr<PlayerData> loaded =
        GameModeDataHelper::GetPlayerModelFromAzureSdkResponse(response, configuration.get());
    // A retried search answers again: the new opponent takes the old one's place, so the match keeps two
    // result lists and the report two entries.
    if (opponent) {
        results.erase(opponent);
        // The turn holds its own pointer to the opponent; left on the old one, it would name a
        // player who no longer has a result list.
        if (currentPlayerTurn == opponent) currentPlayerTurn = loaded;
    }
    opponent = std::move(loaded);
    AddPlayerToResults(opponent);
    opponentPlaystyle = response->characterPlaystyleProfile;
    ServerMatchId = response->matchId;
}

void FreeKicksGameModeData::SetRandomFirstPlayer() {
    currentPlayerTurn = localPlayer;
}

std::string FreeKicksGameModeData::ToString() const {
    return "GameplayMatch " + GameModeName(gameMode) + "(" + std::to_string(roundCount) + ")\n" +
           "localPlayer=" + Describe(localPlayer) + "\n" + "opponent=" + Describe(opponent);
}

bool FreeKicksGameModeData::IsLocalPlayerTurn() const {
    // Compares the objects, not their ids: another PlayerData with the same id is not the local
    // player. The null check keeps an unset turn from matching an unset local player.
    return currentPlayerTurn != nullptr && currentPlayerTurn == localPlayer;
}

FreeKicksGameModeData::ResultList& FreeKicksGameModeData::ResultsOf(
    const std::shared_ptr<PlayerData>& player) {
    const auto it = results.find(player);
    if (it == results.end()) throw std::out_of_range(Who(player) + " not part of this match");
    return it->second;
}

const FreeKicksGameModeData::ResultList& FreeKicksGameModeData::ResultsOf(
    const std::shared_ptr<PlayerData>& player) const {
    const auto it = results.find(player);
    if (it == results.end()) throw std::out_of_range(Who(player) + " not part of this match");
    return it->second;
}

// The zero for a null player lets the counting queries run before an opponent is loaded. A player
// who is set but not entered in the match still throws.
int FreeKicksGameModeData::KickCount(const std::shared_ptr<PlayerData>& player) const {
    return player ? static_cast<int>(ResultsOf(player).size()) : 0;
}

int FreeKicksGameModeData::GetGoals(const std::shared_ptr<PlayerData>& player) const {
    if (!player) return 0;
    const ResultList& list = ResultsOf(player);
    return Goals(list, list.size());
}

int FreeKicksGameModeData::GetFirst5Score(const std::shared_ptr<PlayerData>& player) const {
    if (!player) return 0;
    const ResultList& list = ResultsOf(player);
    // In sudden death the list grows past five; before that it may be shorter, hence the minimum.
    return Goals(list, std::min<std::size_t>(5, list.size()));
}

int FreeKicksGameModeData::GetShotsLeft(const std::shared_ptr<PlayerData>& player) const {
    return roundCount - KickCount(player);
}

bool FreeKicksGameModeData::IsRoundCompleted(int roundIndex) const {
    (void)roundIndex;
    // Also true at 0 to 0, before anyone has kicked, so it marks the end of a round only when
    // asked right after a kick was appended.
    return KickCount(localPlayer) == KickCount(opponent);
}

bool FreeKicksGameModeData::ShootoutsAreEqual() const {
    return IsRoundCompleted(currentRoundIndex);
}

std::vector<bool> FreeKicksGameModeData::GetResults(const std::shared_ptr<PlayerData>& player) const {
    std::vector<bool> scores;
    for (const ShootoutResultData& kick : ResultsOf(player)) scores.push_back(kick.score);
    return scores;
}

FreeKicksGameModeData::AccuracyData FreeKicksGameModeData::GetLocalPlayerAccuracyData(
    const std::shared_ptr<PlayerData>& player) const {
    const auto it = shotsAccuracyData.find(player);
    return it != shotsAccuracyData.end() ? it->second : AccuracyData{};
}

std::shared_ptr<FreeKicksGameModeData::MatchStatistics> FreeKicksGameModeData::GetMatchStatisticsObjectAlloc()
    const {
    auto statistics = std::make_shared<MatchStatistics>();
    statistics->arenaId = "N/A";
    statistics->goalkeeperId = "N/A";
    statistics->playerCharacterId = localPlayer ? localPlayer->characterId : std::string();
    statistics->opponentCharacterId = opponent ? opponent->characterId : std::string();
    statistics->playerTurns = playerTurns;
    statistics->opponentTurns = opponentTurns;
    return statistics;
}

void FreeKicksGameModeData::RegisterResult(const ShotResultData& shot) {
    ResultList& list = ResultsOf(shot.player);
    // Checked before anything changes. In round index 0 a kicker's list must be empty; with one
    // kick in it, 1 > 0 and the second kick is refused.
    if (static_cast<int>(list.size()) > currentRoundIndex)
        throw std::logic_error(Who(shot.player) + " already shot in round " +
                               std::to_string(currentRoundIndex + 1));
    const bool goal = Models::ShotResultExtensions::IsGoal(shot.shotResult);
    list.emplace_back(goal);
    // In the intro match this can empty the results, after which list refers to an entry that is
    // gone, so nothing below may use it.
    AdvanceTurn(goal, list);
    if (gameMode == GameModeType::IntroMatch) return;
    // The first kick of a round leaves the counts at 1 and 0 and the index stays; the second makes
    // them 1 and 1 and the index rises.
    if (IsRoundCompleted(currentRoundIndex)) ++currentRoundIndex;
    AddTurnToStatistic(shot);
}

void FreeKicksGameModeData::AdvanceTurn(bool goal, ResultList& kicked) {
    if (gameMode == GameModeType::IntroMatch) {
        AdvanceIntroTurn(goal, kicked);
        return;
    }
    // Without an opponent the local player keeps the turn, and an unset turn also goes to him.
    currentPlayerTurn = currentPlayerTurn == localPlayer && opponent ? opponent : localPlayer;
}

// Moves through three stages: the local player shoots until he has three goals, then defends until
// he has three saves, then takes a last kick from a prepared score. A kick that does not count is
// removed from the list, so the list's length stays equal to the round index and RegisterResult
// accepts the retry. Each removal comes before ResetScore, which destroys the list that kicked
// refers to.
void FreeKicksGameModeData::AdvanceIntroTurn(bool goal, ResultList& kicked) {
    // Counted after the outcome was appended, before the script takes a kick back.
    const int a = GetGoals(localPlayer);
    const int b = GetGoals(opponent);
    switch (introType) {
        case ::IntroGameType::OnlyShoot: {
            // Only goals count: a miss is taken again in the same round.
            currentPlayerTurn = localPlayer;
            if (goal)
                ++currentRoundIndex;
            else
                kicked.pop_back();
            // Misses are removed, so the third goal gives 3 whatever number of tries it took.
            if (a == initial_ftue_turns) {
                currentPlayerTurn = opponent;
                currentRoundIndex = 0;
                introType = ::IntroGameType::OnlyDefend;
                ResetScore();
            }
            break;
        }
        case ::IntroGameType::OnlyDefend: {
            // Only saves count: a bot goal is kicked again in the same round.
            currentPlayerTurn = opponent;
            if (!goal)
                ++currentRoundIndex;
            else
                kicked.pop_back();
            // After the third save the index is 3 and b is 0, since earlier goals were removed. A
            // goal just conceded is still in b, so with two saves it gives 2 - 1 = 1 and the stage
            // goes on.
            if (currentRoundIndex - b == initial_ftue_turns) {
                currentPlayerTurn = localPlayer;
                introType = ::IntroGameType::None;
                ResetScore();
                // The last regulation round: with index 4 RegisterResult accepts a fourth kick,
                // and IsGameFinished still takes its regulation path instead of the sudden-death
                // one.
                currentRoundIndex = roundCount - 1;
                // Three rounds written as played: 3-0, so the next local kick decides the match.
                for (int round = 0; round < initial_ftue_turns; ++round) {
                    ResultsOf(localPlayer).emplace_back(true);
                    if (opponent) ResultsOf(opponent).emplace_back(false);
                }
            }
            break;
        }
        case ::IntroGameType::None:
            break;
    }
}

bool FreeKicksGameModeData::IsGameFinished() const {
    if (isForfeit) return true;
    const int a = GetGoals(localPlayer);
    const int b = GetGoals(opponent);
    // Past regulation a lead counts only once both sides have kicked equally often, so the second
    // kicker can still answer a goal.
    if (currentRoundIndex + 1 > roundCount) return a != b && IsRoundCompleted(currentRoundIndex);
    // The intro script ends on 3-0 with three kicks each, which the early decision below would call finished
    // at once; the script hands the turn to the local player for one more kick, so the match waits for it.
    if (gameMode == GameModeType::IntroMatch && introType == ::IntroGameType::None &&
        KickCount(localPlayer) <= KickCount(opponent))
        return false;
    // Only the trailing side's remaining kicks matter: can it still draw level?
    if (a - b >= 1) return GetShotsLeft(opponent) < a - b;
    if (a - b <= -1) return GetShotsLeft(localPlayer) < b - a;
    return false;
}

void FreeKicksGameModeData::Forfeit() {
    isForfeit = true;
}

MatchResultType FreeKicksGameModeData::GetMatchResultType() const {
    // Comes before the scores, so a forfeit hides any lead.
    if (isForfeit) return MatchResultType::Forfeit;
    const int a = LocalPlayerScore();
    const int b = OpponentScore();
    if (a > b) return MatchResultType::LocalPlayer;
    if (a < b) return MatchResultType::Opponent;
    return MatchResultType::Draw;
}

void FreeKicksGameModeData::FinishGame() const {
    MatchMetaLinks::Current().SetRateUsLastGameWin(LocalPlayerScore() > OpponentScore());
}

// For 25 m/s this is 25.5 x 3.6 = 91.8, recorded as 91.
int FreeKicksGameModeData::ShotPowerKmH(float powerMetresPerSecond) {
    // The backend reads the integer part of (Power + 0.5) x 3.6: the half is added in metres per second.
    const double kmh = std::trunc(static_cast<double>((powerMetresPerSecond + 0.5f) * 3.6f));
    // NaN would pass through the clamp, and converting it or an out-of-range value to int is
    // undefined, so both are dealt with before the cast.
    if (std::isnan(kmh)) return 0;
    return static_cast<int>(std::clamp(kmh, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The side comes from the shot itself, because RegisterResult has already passed the turn when it
// calls this.
void FreeKicksGameModeData::AddTurnToStatistic(const ShotResultData& shot) {
    TurnStatistic turn;
    turn.roundId = shot.round;
    turn.isWallRound = shot.kickEventData != nullptr && shot.kickEventData->kickWallCount > 0;
    turn.shotPowerKmH = ShotPowerKmH(shot.kickEventData ? shot.kickEventData->Power : 0.0f);
    turn.shotResult = shot.shotResult;
    (shot.IsLocalPlayer() ? playerTurns : opponentTurns).push_back(turn);
}

// The kicker is not checked here, so the caller must pass only the local player's kicks. Without
// an anchor, row and column keep the record's defaults.
void FreeKicksGameModeData::RecordKickData(const KickEventData& kick) {
    ShotClientData data;
    if (kick.initialTargetAnchorIndex) {
        data.Row = kick.initialTargetAnchorIndex->y;
        data.Column = kick.initialTargetAnchorIndex->x;
    }
    data.swipeSpeed = kick.swipeSpeed;
    data.swipeCurvetureFactor = kick.curveWidth.value_or(0.0f);
    data.positionIdentifier = ShotPositionIdentifierHelper::CreateShotIdentifier(kick);
    shotClientDataList.push_back(data);
}

void FreeKicksGameModeData::UpdateGoalkeeperMinigameValues(float result) {
    // The result has to arrive before RegisterResult passes the turn back to the local player, or
    // it is dropped. Results of 0.6, 0.3 and 0.8 leave a minimum of 0.3 and a maximum of 0.8.
    if (IsLocalPlayerTurn()) return;
    // The backend reads a minimum of 0 as "no result yet", so a first result always replaces it.
    if (gkMinigameResultMinValue == 0.0f || result < gkMinigameResultMinValue)
        gkMinigameResultMinValue = result;
    if (result > gkMinigameResultMaxValue) gkMinigameResultMaxValue = result;
}

// The round index is left alone, so the intro script sets it to fit the new lists. References to
// the old lists become invalid.
void FreeKicksGameModeData::ResetScore() {
    results.clear();
    AddPlayerToResults(localPlayer);
    if (opponent) AddPlayerToResults(opponent);
}

// Refusing null keeps a list that belongs to nobody out of the results, which is why ResetScore
// tests the opponent first.
void FreeKicksGameModeData::AddPlayerToResults(const std::shared_ptr<PlayerData>& player) {
    if (!player) throw std::invalid_argument("no participant to enter in the match");
    if (!results.insert({player, ResultList{}}).second)
        throw std::invalid_argument(Who(player) + " is already part of this match");
}
