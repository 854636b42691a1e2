// Tutorial and daily-challenge minigame routes. Rules:
// - ftue-update-step marks a known tutorial step discovered and completed (InvalidPayload for others);
// - ftue-update-minigame-step records a minigame mode's tutorial as done (only minigame modes);
// - ftue-reset-steps forgets the completed steps, their records and the minigame tutorials; the intro match
//   stays played;
// - track-gameplay-ftue-step keeps the in-match tutorial step reached (0 or more);
// - start-minigame starts a play of a configured challenge's tier (InvalidPayload for unknown ones) while the
//   challenge's window is open and no other play runs (GameLogicError), for players whose highest career
//   points reach dailyChallengeRequiredCareerRating (CareerScoreNotHighEnough). Each payment has its limit in
//   the window (free, rewarded ad, gems: PurchaseCapReached); a gem play costs the tier's gems
//   (NotEnoughCurrency). A new window starts the challenge's counts afresh. Our own setting, which no rule
//   of the backend states: a free play is open again once every payment is used while the wins stay below
//   the three limits' sum (kFreePlayWhilePaymentsUsedUp), so the play the challenge screen then offers can
//   be played;
// - end-minigame ends the running play (GameLogicError without one). The play's score is the one of its
//   mode's field (accuracy for targets, power, curve); the other two must be 0 (InvalidPayload), and the
//   win flag must be what that score says against the tier's target: a positive target reached
//   (GameLogicError, logged). A win gives the tier's reward bundle.
#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "standin/Recurrence.h"
#include "standin/Server.h"
#include "standin/Wallet.h"
#include "standin/routes/MissionProgress.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;
using DailyChallenges::DcPlayState;
using DailyChallenges::PaymentType;

// The steps of the tutorial (StepNone and StepInvalid are no steps).
// See the rules above: the stand-in's own answer to a play the screen offers past every payment's limit.
constexpr bool kFreePlayWhilePaymentsUsedUp = true;

constexpr std::int32_t kFtueSteps[] = {1,   2,   3,   11,  12,  13,  21,  31,  32,  33,  35,  36,  37,  38,
                                       41,  42,  43,  44,  45,  46,  47,  48,  61,  71,  81,  91,  101, 111,
                                       112, 113, 114, 115, 116, 121, 122, 123, 124, 125, 126, 127, 128};

bool IsMinigame(GameModeType mode) {
    return mode == GameModeType::Minigame_Targets || mode == GameModeType::Minigame_Power ||
           mode == GameModeType::Minigame_GoalSize || mode == GameModeType::Minigame_JustShooting ||
           mode == GameModeType::Minigame_JustSaving;
}

ApiReply CompleteStep(Turn& turn, FtueStepRequest& body) {
    const auto number = static_cast<std::int32_t>(body.step);
    if (std::find(std::begin(kFtueSteps), std::end(kFtueSteps), number) == std::end(kFtueSteps))
        return Refuse(CustomResultCode::InvalidPayload, "Not a tutorial step");
    FtueProfile& ftue = turn.player.game().ftueProfile;
    if (std::find(ftue.completedSteps.begin(), ftue.completedSteps.end(), body.step) ==
        ftue.completedSteps.end())
        ftue.completedSteps.push_back(body.step);
    auto record = std::find_if(ftue.steps.begin(), ftue.steps.end(),
                               [&](const FtueStepProfile& step) { return step.id == number; });
    if (record == ftue.steps.end()) {
        ftue.steps.push_back(FtueStepProfile{number, true, true});
    } else {
        record->discovered = record->completed = true;
    }
    ftue.lastCompletedStep = body.step;
    std::vector<std::int32_t>& done = turn.player.game().statisticsProfile.ftueStepsCompleted;
    if (std::find(done.begin(), done.end(), number) == done.end()) done.push_back(number);
    turn.player.game().statisticsProfile.metaFtueStep = number;
    return Reply(turn.player.profile);
}

const DailyChallengeModel* Challenge(const Turn& turn, const std::string& id) {
    if (!turn.config.dailyChallengesConfig) return nullptr;
    auto challenge = turn.config.dailyChallengesConfig->dailyChallenges.find(id);
    return challenge == turn.config.dailyChallengesConfig->dailyChallenges.end() ? nullptr
                                                                                 : challenge->second.get();
}

const TierModel* Tier(const DailyChallengeModel& challenge, MinigameTier tier, GameModeType mode) {
    for (const TierModel& candidate : challenge.Tiers)
        if (candidate.tier == tier && candidate.minigameType == mode) return &candidate;
    return nullptr;
}

ApiReply StartMinigame(Turn& turn, StartMinigameRequest& body) {
    const DailyChallengeModel* challenge = Challenge(turn, body.ChallengeId);
    if (!challenge) return Refuse(CustomResultCode::InvalidPayload, "No daily challenge has that id");
    const TierModel* tier = Tier(*challenge, body.Tier, body.GameType);
    if (!tier)
        return Refuse(CustomResultCode::InvalidPayload, "The challenge has no such tier for that minigame");
    GameProfile& game = turn.player.game();
    DailyChallengesProfile& profile = game.dailyChallengesProfile;
    if (profile.GameInProgress())
        return Refuse(CustomResultCode::GameLogicError, "A minigame is being played");
    if (game.arenaProfile.maxCareerPoints < turn.config.generalConfig.dailyChallengeRequiredCareerRating)
        return Refuse(CustomResultCode::CareerScoreNotHighEnough, "Daily challenges need more career points");
    auto schedule = turn.config.recurrentDataConfig.recurrentDataModels.find(challenge->recurrentDataId);
    std::optional<Recurrence::Window> window;
    if (schedule != turn.config.recurrentDataConfig.recurrentDataModels.end() && schedule->second)
        window = Recurrence::At(*schedule->second, turn.now);
    if (!window || !window->Contains(turn.now))
        return Refuse(CustomResultCode::GameLogicError, "The challenge is not open now");

    ChallengePlays& plays = profile.Plays[challenge->id];
    if (plays.ChallengeStartDt != window->start) plays = ChallengePlays{};
    std::int32_t* count = nullptr;
    std::int32_t limit = 0;
    switch (body.PaymentType) {
        case PaymentType::Free:
            count = &plays.FreeCount;
            limit = tier->freePlayLimit;
            break;
        case PaymentType::RewardedAd:
            count = &plays.RewardedAdCount;
            limit = tier->rewardedAdPlayLimit;
            break;
        case PaymentType::Gems:
            count = &plays.GemCount;
            limit = tier->gemsPlayLimit;
            break;
    }
    if (!count) return Refuse(CustomResultCode::InvalidPayload, "Unknown payment");
    const bool paymentsUsed = plays.FreeCount >= tier->freePlayLimit &&
                              plays.RewardedAdCount >= tier->rewardedAdPlayLimit &&
                              plays.GemCount >= tier->gemsPlayLimit;
    const std::int64_t winLimit =
        std::int64_t{tier->freePlayLimit} + tier->rewardedAdPlayLimit + tier->gemsPlayLimit;
    const bool freeAgain = kFreePlayWhilePaymentsUsedUp && body.PaymentType == PaymentType::Free &&
                           paymentsUsed && plays.WinCount < winLimit;
    if (*count >= limit && !freeAgain)
        return Refuse(CustomResultCode::PurchaseCapReached, "No plays of that kind are left");
    if (body.PaymentType == PaymentType::Gems &&
        !Wallet::Spend(game.inventoryProfile, CurrencyValue{Wallet::Gems, tier->gemsPlayCost}))
        return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough gems for the play");
    ++*count;
    plays.LastTier = tier->tier;
    plays.LastStartDt = turn.now;
    plays.LastPaymentType = body.PaymentType;
    plays.ChallengeStartDt = window->start;
    plays.ChallengeEndDt = window->end;
    ++profile.PlayCount;
    if (body.PaymentType == PaymentType::RewardedAd) {
        ++profile.RewardedAdCount;
        ++profile.AdsCount;
        ++game.shopProfile.adsWatched;
    }
    profile.PlayState = DcPlayState::Playing;
    profile.LastChallengeId = challenge->id;
    profile.CurrentChallengeType = challenge->DailyChallengeType;
    profile.CurrentGameType = tier->minigameType;
    profile.CurrentPaymentType = body.PaymentType;
    profile.CurrentGameStartTime = turn.now;
    profile.CurrentTier = tier->tier;
    return Reply(turn.player.profile);
}

// The score of the play's mode, and whether the other two fields are empty as they must be.
struct PlayScore {
    double score = 0.0;
    bool othersEmpty = true;
};

PlayScore ScoreOf(GameModeType mode, const EndMinigameRequest& body) {
    const double accuracy = body.ScoreAccuracy;
    const double curve = body.ScoreCurve;
    switch (mode) {
        case GameModeType::Minigame_Targets:
            return {accuracy, curve == 0.0 && body.ScorePower == 0.0};
        case GameModeType::Minigame_Power:
            return {body.ScorePower, accuracy == 0.0 && curve == 0.0};
        case GameModeType::Minigame_GoalSize:
            return {curve, accuracy == 0.0 && body.ScorePower == 0.0};
        default:
            return {0.0, accuracy == 0.0 && curve == 0.0 && body.ScorePower == 0.0};
    }
}

std::optional<ApiReply> JudgeEnd(const Turn& turn, const DailyChallengesProfile& profile,
                                 const EndMinigameRequest& body) {
    const DailyChallengeModel* challenge = Challenge(turn, profile.LastChallengeId);
    const TierModel* tier =
        challenge ? Tier(*challenge, profile.CurrentTier, profile.CurrentGameType) : nullptr;
    if (!tier) return std::nullopt;
    const PlayScore play = ScoreOf(profile.CurrentGameType, body);
    std::string problem;
    CustomResultCode code = CustomResultCode::GameLogicError;
    if (!play.othersEmpty) {
        code = CustomResultCode::InvalidPayload;
        problem = "the play scored in another mode's field";
    } else if (body.Win != (tier->targetScore > 0 && play.score >= tier->targetScore)) {
        problem = std::string(body.Win ? "a win" : "a loss") + " with " + std::to_string(play.score) +
                  " points for a target of " + std::to_string(tier->targetScore);
    }
    if (problem.empty()) return std::nullopt;
    engine::Log::Warning("Stand-in: refused the end of a minigame: " + problem);
    return Refuse(code, "The end does not agree with its score: " + problem);
}

ApiReply EndMinigame(Turn& turn, EndMinigameRequest& body) {
    GameProfile& game = turn.player.game();
    DailyChallengesProfile& profile = game.dailyChallengesProfile;
    if (!profile.GameInProgress())
        return Refuse(CustomResultCode::GameLogicError, "No minigame is being played");
    if (std::optional<ApiReply> refused = JudgeEnd(turn, profile, body)) return *refused;
    profile.PlayState = body.Win ? DcPlayState::EndedWin : DcPlayState::EndedLose;
    profile.ScoreAccuracy = body.ScoreAccuracy;
    profile.ScoreCurve = body.ScoreCurve;
    profile.ScorePower = body.ScorePower;
    ChallengePlays& plays = profile.Plays[profile.LastChallengeId];
    plays.LastEndDt = turn.now;
    EndMinigameResponse response;
    if (body.Win) {
        ++plays.WinCount;
        MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Win_X_DailyChallenge_Matches, 1);
        const DailyChallengeModel* challenge = Challenge(turn, profile.LastChallengeId);
        const TierModel* tier =
            challenge ? Tier(*challenge, profile.CurrentTier, profile.CurrentGameType) : nullptr;
        if (tier) {
            if (auto items = turn.rewards.Grant(game, tier->bundleRewardId)) {
                response.Rewards = std::make_shared<CurrencyRewards>();
                Rewards::Append(*response.Rewards, *items);
            }
        }
    }
    response.UserProfile = ProfileCopy(turn.player);
    return Reply(response);
}

}  // namespace

void RegisterFtue(Server& server) {
    server.Handle("POST", "/game/ftue-update-step", [&server](const ApiRequest& request) {
        return WithPlayer<FtueStepRequest>(server, request, CompleteStep);
    });
    server.Handle("POST", "/game/ftue-update-minigame-step", [&server](const ApiRequest& request) {
        return WithPlayer<FtueMinigameStepRequest>(
            server, request, [](Turn& turn, FtueMinigameStepRequest& body) {
                if (!IsMinigame(body.minigame))
                    return Refuse(CustomResultCode::InvalidPayload, "Not a minigame mode");
                std::vector<GameModeType>& done = turn.player.game().ftueProfile.minigames;
                if (std::find(done.begin(), done.end(), body.minigame) == done.end())
                    done.push_back(body.minigame);
                return Reply(turn.player.profile);
            });
    });
    server.Handle("POST", "/game/ftue-reset-steps", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request, [](Turn& turn, EmptyRequest&) {
            FtueProfile& ftue = turn.player.game().ftueProfile;
            ftue.steps.clear();
            ftue.completedSteps.clear();
            ftue.lastCompletedStep.reset();
            ftue.minigames.clear();
            turn.player.game().statisticsProfile.ftueStepsCompleted.clear();
            turn.player.game().statisticsProfile.metaFtueStep = 0;
            return Reply(turn.player.profile);
        });
    });
    server.Handle("POST", "/game/track-gameplay-ftue-step", [&server](const ApiRequest& request) {
        return WithPlayer<GameplayFtueStepRequest>(
            server, request, [](Turn& turn, GameplayFtueStepRequest& body) {
                if (body.step < 0) return Refuse(CustomResultCode::InvalidPayload, "A step is 0 or more");
                turn.player.game().statisticsProfile.gameplayFtueStep = body.step;
                return Reply(EmptyResultCommon{});
            });
    });
    server.Handle("POST", "/game/start-minigame", [&server](const ApiRequest& request) {
        return WithPlayer<StartMinigameRequest>(server, request, StartMinigame);
    });
    server.Handle("POST", "/game/end-minigame", [&server](const ApiRequest& request) {
        return WithPlayer<EndMinigameRequest>(server, request, EndMinigame);
    });
}

}  // namespace standin::routes
